/*
 * Drives the platform controls without a window: tests build them with a null parent, or a parent
 * that is itself a test object, and act either through code setters or through the User and Click
 * calls that stand in for a person. Counters and recorded text captured by the event handlers show
 * which of the two paths raises an event, and how often. The later tests check the layout of price
 * strips as plain numbers, then when a strip asks its peer to redraw.
 */
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(Edit, RaisesChangeOnlyForADifferentText) {
  Edit edit("Edit", nullptr, Rect{}, "1");
  int changes = 0;
  edit.OnChange = [&] { ++changes; };
  edit.SetText("1");
  edit.SetText("2");
  edit.SetText("2");
  // Of the three calls only the middle one alters the text, from "1" to "2", so repeated values
  // must stay silent.
  EXPECT_EQ(changes, 1);
}

TEST(Edit, BoxThatCommitsOnLeaveHoldsTypingUntilCommitted) {
  Edit edit("Edit", nullptr, Rect{}, "1");
  // With this flag set, typed text is visible through Text() at once, but OnChange stays quiet;
  // UserCommit is what raises OnCommit.
  edit.commit_on_leave = true;
  int changes = 0, commits = 0;
  edit.OnChange = [&] { ++changes; };
  edit.OnCommit = [&] { ++commits; };
  edit.UserType("0,");
  edit.UserType("0,5");
  EXPECT_EQ(edit.Text(), "0,5");
  EXPECT_EQ(changes, 0);
  edit.UserCommit();
  EXPECT_EQ(commits, 1);
}

TEST(UpDown, ClickMovesByTheIncrementWithinTheRangeAndWritesTheAssociate) {
  Edit box("Edit5", nullptr, Rect{}, "1");
  UpDown updown("UpDown5", nullptr, Rect{}, box, 1, 12, 5, 5);
  std::vector<std::string> seen;  // the associate's text as each event sees it
  box.OnChange = [&] { seen.push_back("change " + box.Text()); };
  updown.OnClick = [&] { seen.push_back("click " + std::to_string(updown.Position())); };
  updown.ClickUp();
  updown.ClickUp();
  updown.ClickUp();  // held at the maximum: the text stays, no change event
  updown.ClickDown();
  // Starting at 5 with a step of 5: 10, then 15 cut to 12, then held at 12, then 7. The
  // associate's text is written before OnClick runs, so a click handler can already read the new
  // value from the box.
  EXPECT_EQ(seen, (std::vector<std::string>{"change 10", "click 10", "change 12", "click 12",
                                            "click 12", "change 7", "click 7"}));
}

TEST(UpDown, PositionFromCodeWritesTheAssociateWithoutClickAndIsSixteenBits) {
  Edit box("Edit6", nullptr, Rect{}, "1");
  UpDown updown("UpDown6", nullptr, Rect{}, box, -500, 500, 1, 1);
  int clicks = 0;
  updown.OnClick = [&] { ++clicks; };
  updown.SetPosition(-2);
  EXPECT_EQ(box.Text(), "-2");
  // 65543 keeps just its low sixteen bits, which leaves 7, inside the range of -500 to 500.
  updown.SetPosition(65536 + 7);
  EXPECT_EQ(updown.Position(), 7);
  EXPECT_EQ(clicks, 0);
  // Typing into the box never moves the up-down.
  box.UserType("300");
  EXPECT_EQ(updown.Position(), 7);
}

TEST(UpDown, OutOfRangePositionIsBroughtBackByTheNextClick) {
  Edit box("Edit4", nullptr, Rect{}, "1");
  UpDown updown("UpDown1", nullptr, Rect{}, box, 1, 5, 1, 5);
  // Lowering the maximum leaves the position at 5; the next click computes 6 and clamps it to 3,
  // so even an up click can lower the value.
  updown.SetMax(3);
  EXPECT_EQ(updown.Position(), 5);
  updown.ClickUp();
  EXPECT_EQ(updown.Position(), 3);
}

TEST(RadioButton, CheckingClearsTheOthersOfItsGroupAndRaisesClick) {
  GroupBox group("Group", nullptr, Rect{}, "g");
  GroupBox other_group("Other", nullptr, Rect{}, "o");
  // The parent decides the group: a and b share one and exclude each other, while elsewhere keeps
  // its check.
  RadioButton a("A", &group, Rect{}, "a"), b("B", &group, Rect{}, "b");
  RadioButton elsewhere("C", &other_group, Rect{}, "c");
  int clicks_b = 0;
  b.OnClick = [&] { ++clicks_b; };
  elsewhere.SetChecked(true);
  a.SetChecked(true);
  b.UserClick();
  EXPECT_FALSE(a.Checked());
  EXPECT_TRUE(b.Checked());
  EXPECT_TRUE(elsewhere.Checked());
  b.UserClick();  // already checked: nothing new
  EXPECT_EQ(clicks_b, 1);
}

TEST(ComboBox, SelectionFromCodeRaisesNothingAndFromTheUserRaisesChange) {
  ComboBox box("ComboBox1", nullptr, Rect{}, {"RIZ1", "LKZ1"});
  int changes = 0;
  box.OnChange = [&] { ++changes; };
  box.SetItemIndex(1);
  // Index 7 is past the two items, so the selection becomes empty (-1) rather than staying at 1.
  box.SetItemIndex(7);
  EXPECT_EQ(box.ItemIndex(), -1);
  box.UserSelect(0);
  EXPECT_EQ(box.ItemIndex(), 0);
  EXPECT_EQ(changes, 1);
}

TEST(CheckBoxAndButton, CodeChangesClickLikeTheUserAndDisabledButtonsDoNothing) {
  CheckBox check("CheckBox1", nullptr, Rect{}, "Включить");
  int clicks = 0;
  check.OnClick = [&] { ++clicks; };
  check.SetChecked(true);
  check.SetChecked(true);
  check.UserClick();
  EXPECT_FALSE(check.Checked());
  // One click comes from the first SetChecked and one from UserClick; setting the same state again
  // adds none.
  EXPECT_EQ(clicks, 2);

  Button button("Button1", nullptr, Rect{}, "Запуск");
  int presses = 0;
  button.OnClick = [&] { ++presses; };
  button.SetEnabled(false);
  button.UserClick();
  EXPECT_EQ(presses, 0);
}

// Price strips: every label inside the strip, none over another, the higher price above, and a
// label on its own tick wherever there is room for it.
struct StripCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
  // only letters and digits.
  const char* name;
  std::vector<std::int64_t> prices;
  int height;
  std::vector<int> ticks;  // expected, in the marks' order
};

class PriceStripRowsTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(PriceStripRowsTest, SpreadsTicksAndKeepsLabelsApart) {
  constexpr int kLine = 10;
  const StripCase& param = GetParam();
  std::vector<PriceMark> marks;
  for (const std::int64_t price : param.prices)
    marks.push_back({price, "", PriceMark::Role::kBid});
  const std::vector<PriceStripRow> rows = PriceStripRows(marks, param.height, kLine);
  // Rows are matched to marks by index, so a size mismatch has to stop the test before the loop
  // reads either vector.
  ASSERT_EQ(rows.size(), marks.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].tick, param.ticks[i]) << "tick " << i;
    EXPECT_GE(rows[i].label, 0) << "label " << i;
    // A label is stored as its top row, so its bottom edge is label + kLine; both edges must stay
    // within the strip.
    EXPECT_LE(rows[i].label + kLine, param.height) << "label " << i;
    for (std::size_t j = 0; j < rows.size(); ++j) {
      // The comparison is strict, so equal prices may be stacked in either order and need only the
      // spacing checked below.
      if (marks[i].price > marks[j].price) {
        EXPECT_LE(rows[i].label + kLine, rows[j].label);
      }
      if (i != j) {
        EXPECT_GE(std::abs(rows[i].label - rows[j].label), kLine);
      }
    }
  }
  // Alone, a label sits centred on its tick.
  if (rows.size() == 1) {
    // For a tick at 50 and a line of 10 the label starts at 45.
    EXPECT_EQ(rows[0].label, rows[0].tick - kLine / 2);
  }
}

// Ticks run linearly from half a line below the top to half a line above the bottom: at height 110
// that is 5 to 105, and 150050, midway between its neighbours, lands on 55. A single price or
// equal prices span no range and take the middle row, 50 of 100 or 20 of 40.
INSTANTIATE_TEST_SUITE_P(
    Table, PriceStripRowsTest,
    ::testing::Values(StripCase{"One", {150000}, 100, {50}},
                      StripCase{"TwoFarApart", {150100, 150000}, 110, {5, 105}},
                      StripCase{"Between", {150100, 150050, 150000}, 110, {5, 55, 105}},
                      // 150010 and 150000 tick two rows apart: their labels are pushed apart,
                      // the lower one down, the top one never off the strip.
                      StripCase{"Crowded", {150000, 150010, 151000}, 110, {105, 104, 5}},
                      StripCase{"EqualPrices", {150000, 150000}, 40, {20, 20}}),
    [](const auto& info) { return info.param.name; });

TEST(PriceStrip, NewMarksRefreshThePeerAndTheSameOnesDoNot) {
  struct CountingPeer : ControlPeer {
    int refreshes = 0;
    void Refresh() override { ++refreshes; }
  } peer;
  PriceStrip strip("PriceStrip1", nullptr, Rect{0, 0, 90, 170});
  // The peer is declared before the strip, so it is destroyed after it and outlives the strip's
  // use of it.
  strip.AttachPeer(&peer);
  const std::vector<PriceMark> marks{{150980, "150980 оффер", PriceMark::Role::kOffer}};
  strip.SetMarks(marks);
  strip.SetMarks(marks);
  EXPECT_EQ(peer.refreshes, 1);
  // Clearing counts as a change too, so the peer is told to redraw and old marks do not linger.
  strip.SetMarks({});
  EXPECT_EQ(peer.refreshes, 2);
  EXPECT_TRUE(strip.Marks().empty());
}

}  // namespace
}  // namespace platform
