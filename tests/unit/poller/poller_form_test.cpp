// The poller and the instrument change on the main window: one poller however often trading is
// started, the new contract applied whole with the window's boxes brought into its scale, and
// quotes of one contract never shown or traded as another's.

#include <gtest/gtest.h>

#include <string>

#include "unit/hotkeys/trading_form.h"

namespace velkor::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kRizItem = 0;
constexpr int kLkzItem = 1;
constexpr int kEdzItem = 3;

class PollerFormTest : public ::testing::Test, public TradingForm {};

TEST_F(PollerFormTest, FirstQuotesAtOnceAndOnePollerHoweverOftenTradingStarts) {
  StartTrading();
  EXPECT_EQ(c().Label2.Caption(), "150000");
  EXPECT_EQ(c().Label1.Caption(), "150010");
  EXPECT_EQ(c().Label5.Caption(), "1");
  // The position's lot has no trade: it counts from the bid once its reference is taken, which
  // is a change the poller publishes.
  EXPECT_TRUE(WaitFor([this] { return c().Label6.Caption() == "150000"; }));
  // A second poller would publish its first reading at once and overwrite this.
  c().Label2.SetCaption("x");
  for (int i = 0; i < 3; ++i) {
    c().Button1.UserClick();
    c().Button1.UserClick();
  }
  window().RunFor(300ms);
  window().RunFor(300ms);
  EXPECT_EQ(c().Label2.Caption(), "x");
  // The one poller goes on: a change reaches the window.
  terminal->image.SetIntegerCell(kRiz, kBidColumn, 149990);
  EXPECT_TRUE(WaitFor([this] { return c().Label2.Caption() == "149990"; }));
}

TEST_F(PollerFormTest, AChangeOfContractAppliesItWholeAndRescalesTheBoxes) {
  terminal->image.AddTrade({kEdz, 0, 11690, 3});  // explains 3 lots of the EDZ1 position
  Start();
  ASSERT_FALSE(c().Timer1.Enabled());
  c().ComboBox1.UserSelect(kEdzItem);
  auto instrument = form->State().Instrument.Snapshot();
  EXPECT_EQ(instrument->SecCode, "EDZ1");
  EXPECT_EQ(instrument->BaseContract, "ED");
  EXPECT_EQ(instrument->MaxLots, 5);
  EXPECT_EQ(instrument->ClassIndex, 0);
  EXPECT_EQ(instrument->SecIndex, kEdz);
  EXPECT_EQ(instrument->PriceStep, 1);
  EXPECT_EQ(instrument->PriceScale, 10000);
  EXPECT_EQ(instrument->PositionBase, -5);  // -2 held, +3 traded
  EXPECT_EQ(c().UpDown1.Max(), 5);
  for (const platform::UpDown* updown : c().PriceUpDowns)
    EXPECT_EQ(updown->Increment(), 1);
  EXPECT_EQ(c().Edit2.Text(), "0,005");  // the take-profit's 50 units in the new scale
  EXPECT_EQ(c().UpDown2.Position(), 50);
  EXPECT_FALSE(c().Timer1.Enabled());  // off before, off after

  // Trading: the caption timer is on before and after; the new contract's quotes follow.
  c().Button1.UserClick();
  ASSERT_TRUE(c().Timer1.Enabled());
  EXPECT_TRUE(WaitFor([this] { return c().Label2.Caption() == "1,17"; }));
  c().ComboBox1.UserSelect(kLkzItem);  // not in the terminal: nothing found, scale 1
  instrument = form->State().Instrument.Snapshot();
  EXPECT_EQ(instrument->SecCode, "LKZ1");
  EXPECT_EQ(instrument->SecIndex, -1);
  EXPECT_EQ(instrument->PriceScale, 1);
  EXPECT_TRUE(c().Timer1.Enabled());
  c().ComboBox1.UserSelect(kRizItem);
  EXPECT_EQ(c().UpDown1.Max(), 3);
  EXPECT_EQ(c().Edit2.Text(), "50");
  EXPECT_TRUE(WaitFor([this] { return c().Label2.Caption() == "150000"; }));
  EXPECT_EQ(c().Label5.Caption(), "1");
}

TEST_F(PollerFormTest, AReadingOfTheReplacedContractIsNeverShown) {
  StartTrading();
  // The poller reads a new RIZ1 bid and waits for the window to show it ...
  terminal->image.SetIntegerCell(kRiz, kBidColumn, 149990);
  ASSERT_TRUE(WaitFor([this] { return window().Pending() > 0; }, false));
  // ... while the window thread switches to EDZ1 first: 149990 must not appear as 14,999.
  c().ComboBox1.UserSelect(kEdzItem);
  backend.RunUntilIdle();
  EXPECT_EQ(c().Label2.Caption(), "------");
  EXPECT_EQ(c().Label1.Caption(), "------");
  EXPECT_TRUE(WaitFor([this] { return c().Label2.Caption() == "1,17"; }));
}

// The poller, the readers, the window's synchronous calls, the hotkeys and repeated changes of
// contract together, for the thread sanitizer; and at every moment the quote labels show the
// selected contract's quotes or none, so no press trades one contract at another's prices.
TEST_F(PollerFormTest, QuotesShownAreAlwaysTheSelectedContractsWhileContractsChange) {
  StartTrading();
  for (int i = 0; i < 40; ++i) {
    const bool edz = i % 2 == 0;
    c().ComboBox1.UserSelect(edz ? kEdzItem : kRizItem);
    window().RunFor(std::chrono::milliseconds(i % 7 * 20));
    const std::string bid = c().Label2.Caption();
    EXPECT_TRUE(bid == "------" || bid == (edz ? "1,17" : "150000")) << i << ": " << bid;
    Press(kBuyAtOfferHotkey);
  }
  // Each order at its own contract's offer plus 5 units, on the contract's grid (RIZ1 steps by
  // 10, so its buy stays at the offer): EDZ1 buys back its short of 2.
  const std::string edz_order = "SECCODE=EDZ1;ACCOUNT=ACC1;OPERATION=B;PRICE=1,171;QUANTITY=2;";
  const std::string riz_order = "SECCODE=RIZ1;ACCOUNT=ACC1;OPERATION=B;PRICE=150010;QUANTITY=2;";
  const auto sent = HotkeyTexts();
  EXPECT_FALSE(sent.empty());
  for (const std::string& text : sent) {
    EXPECT_TRUE(text.find(edz_order) != std::string::npos ||
                text.find(riz_order) != std::string::npos)
        << text;
  }
  EXPECT_TRUE(WaitFor([this] { return c().Label1.Caption() == "150010"; }));
}

}  // namespace
}  // namespace velkor::testing
