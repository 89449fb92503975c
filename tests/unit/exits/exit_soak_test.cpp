// Thousands of random steps against the practice terminal, reproducible by their seed: the
// market moves and jumps (filling exits whole and in part), the trader trades, fills and cancels
// by hand, switches the sides, sets breakeven and trailing and changes the contract, and the
// terminal refuses, holds its answers, loses them, drops its link or its server, or cannot be
// read; the market gaps through the trigger, distances lie off the price grid, the stop goes at
// the market or as a limit, notifications arrive while the engine reads, sends are lost while
// other orders rest, and positions are carried over or changed elsewhere. After every step that
// leaves the engine able to act, the terminal's exit orders fit the positions, and every exit's
// fill took its position towards flat and no further.
#include <random>

#include "unit/exits/exit_scenario.h"

namespace velkor::testing {
namespace {

struct Listing {
  const char* code;
  std::int64_t first_bid;
  std::int64_t step;
  std::int64_t walk;  // how far the market strays, in steps
};
constexpr Listing kListings[] = {{"RIZ1", 150000, 10, 14}, {"LKZ1", 6500, 1, 140}};

class Soak : public ExitScenario {
 public:
  explicit Soak(std::uint64_t seed) : random_(seed) {
    for (const Listing& listing : kListings)
      terminal.Quotes(listing.code, listing.first_bid, listing.first_bid + listing.step);
    BothOn();
    MoveTheTrigger();
    // The program's own stop, at the market, until a step sets it otherwise.
    engine.SetStopFill({true, 50});
    engine.SetAfterReading([this] {
      // Now and then the terminal reports what happened while the engine was reading.
      if (Below(4) == 0) terminal.Deliver(engine);
    });
  }

  // One random step; true when it left no fault active.
  bool Run() {
    Act();
    Step();
    return Recover();
  }

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  const Listing& AnyListing() { return kListings[Below(2)]; }

  void Act() {
    const Listing& listing = AnyListing();
    switch (Below(25)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4: {
        const std::int64_t bid =
            listing.first_bid +
            (Below(2 * static_cast<int>(listing.walk) + 1) - listing.walk) * listing.step;
        const std::int64_t lots[] = {1, 2, 1000};
        terminal.Quotes(listing.code, bid, bid + listing.step, lots[Below(3)]);
        break;
      }
      case 5:
      case 6:
        // Not while Velkor can neither read nor send: an exit the trader's own trade left larger
        // than the position could fill past flat before anything can bring it down.
        if (Blind()) break;
        Below(2) == 0 ? terminal.TraderBuys(listing.code, 1 + Below(3))
                      : terminal.TraderSells(listing.code, 1 + Below(3));
        break;
      case 7:
        if (const auto orders = terminal.ExitOrders(); !orders.empty())
          terminal.Fill(
              orders[static_cast<std::size_t>(Below(static_cast<int>(orders.size())))].number);
        break;
      case 8:
        if (const auto orders = terminal.ExitOrders(); !orders.empty())
          terminal.Cancel(
              orders[static_cast<std::size_t>(Below(static_cast<int>(orders.size())))].number);
        break;
      case 9: {
        const ExitKind kind = Below(2) == 0 ? ExitKind::Stop : ExitKind::Take;
        const ExitEngineView view = engine.View();
        const bool on = kind == ExitKind::Stop ? view.Stop.Enabled : view.Take.Enabled;
        on ? engine.SwitchOff(kind) : On(kind);
        break;
      }
      case 10:
        terminal.Select(listing.code);
        break;
      case 11:
        Fault(held_);
        terminal.HoldAnswers(true);
        break;
      case 12:
        terminal.RefuseNext(1 + Below(3));
        break;
      case 13:
        Fault(link_down_);
        terminal.DropLink(true);
        break;
      case 14:
        Fault(server_down_);
        terminal.DropServer(true);
        break;
      case 15:
        Fault(unreadable_);
        terminal.SetReadable(false);
        break;
      case 16:
        // The link breaks while answers are held back: they are lost.
        if (held_ > 0) {
          terminal.LoseHeldAnswers();
          Fault(link_down_);
          terminal.DropLink(true);
        }
        break;
      case 17:
        MoveTheTrigger();
        break;
      case 18: {
        // A gap: the market jumps many steps at once, through any trigger.
        const std::int64_t jump = (Below(2) == 0 ? -1 : 1) * listing.walk * listing.step;
        const std::int64_t bid = listing.first_bid + jump;
        terminal.Quotes(listing.code, bid, bid + listing.step, 1 + Below(3));
        break;
      }
      case 19: {
        // Distances that may lie off the grid, and the stop at the market or as a limit.
        const std::int32_t distances[] = {35, 55, 70, 105};
        const ExitKind kind = Below(2) == 0 ? ExitKind::Stop : ExitKind::Take;
        engine.SwitchOn(kind, {distances[Below(4)], distances[Below(4)], distances[Below(4)]},
                        Below(2) == 0);
        engine.SetStopFill({Below(2) == 0, 10 * Below(8)});
        break;
      }
      case 20:
        terminal.SwallowNext(1);
        break;
      case 21:
        // A resting order of the trader's in another contract.
        terminal.TraderRests(listing.code, Below(2) == 0, listing.first_bid / 2, 1, 5);
        break;
      case 22: {
        // The position changed elsewhere, or carried over: the table alone moves (as the
        // trader's trades, only while Velkor can act on it).
        if (Blind()) break;
        const std::int64_t net = terminal.Position(listing.code) + Below(5) - 2;
        terminal.SetPosition(listing.code, net);
        break;
      }
      case 23:
        terminal.State().CarriedEntries.Set(
            listing.code, {1, static_cast<std::int32_t>(listing.first_bid), true});
        break;
      default:
        now.second = (now.second + 1) % 60;
        break;
    }
  }

  // Breakeven and trailing, each on or off, at distances of a few price steps.
  void MoveTheTrigger() {
    const std::int32_t after[] = {0, 30, 100};
    const std::int32_t offset[] = {-20, 0, 20};
    const std::int32_t distance[] = {20, 60, 150};
    const std::int32_t step[] = {1, 10, 50};
    engine.SetStopTrigger(
        {after[Below(3)], offset[Below(3)], Below(2) == 0, distance[Below(3)], step[Below(3)]});
  }

  void Fault(int& steps) { steps = std::max(steps, 1 + Below(4)); }
  bool Blind() const { return unreadable_ > 0 || link_down_ > 0 || server_down_ > 0; }

  bool Recover() {
    const auto tick = [](int& steps) { return steps > 0 && --steps == 0; };
    if (tick(held_)) terminal.HoldAnswers(false);
    if (tick(link_down_)) terminal.DropLink(false);
    if (tick(server_down_)) terminal.DropServer(false);
    if (tick(unreadable_)) terminal.SetReadable(true);
    return held_ == 0 && link_down_ == 0 && server_down_ == 0 && unreadable_ == 0;
  }

  std::mt19937_64 random_;
  int held_ = 0;
  int link_down_ = 0;
  int server_down_ = 0;
  int unreadable_ = 0;
};

class ExitSoak : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(ExitSoak, ExitOrdersFitThePositionsAfterEveryStep) {
  constexpr int kSteps = 2000;
  Soak soak(GetParam());
  int checked = 0;
  for (int step = 0; step < kSteps; ++step) {
    if (!soak.Run()) continue;
    soak.Settle();
    ++checked;
    const std::vector<std::string> misfits = soak.terminal.Misfits();
    ASSERT_TRUE(misfits.empty()) << "seed " << GetParam() << ", step " << step << ": "
                                 << ::testing::PrintToString(misfits);
  }
  EXPECT_GT(checked, kSteps / 2);
  EXPECT_THAT(soak.errors, ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, ExitSoak, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace velkor::testing
