// Velkor restarted while its exit orders live in the terminal: the new run takes over what its
// file names and the library's first report proves live under the same identifiers, places no
// second set beside them, and looks after them whatever its switches say. Each case plays the
// first run against the practice terminal, ends it without a word (killed), starts another over
// the same terminal and file, and ends with the terminal's exit orders fitting the position.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "trading/exit_orders_file.h"
#include "trading/exit_reconcile.h"
#include "unit/exits/exit_scenario.h"

namespace velkor::testing {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TakeOverFixture : public ExitScenario {
 protected:
  TakeOverFixture() {
    std::filesystem::create_directories(folder_);
    std::filesystem::remove(path_);
    engine.TakeOverFrom(&first_file_);
  }
  ~TakeOverFixture() { std::filesystem::remove_all(folder_); }

  // The first run ended without a word; the next one starts with these sides over the same
  // terminal and file, and the library reports the day (broken off after `first_report` orders
  // by a dropped link, then told again whole).
  void Restart(bool take, bool stop, std::size_t first_report = SIZE_MAX) {
    StartNext(take, stop);
    terminal.ReportDay(first_report);
    if (first_report == SIZE_MAX) return;
    EXPECT_THAT(StepNext(5), IsEmpty());  // nothing placed beside what is still claimed
    terminal.ReportDay();
  }
  // The next run started with these sides, before the library has reported anything.
  void StartNext(bool take, bool stop) {
    next_ = std::make_unique<TTaketread>(
        terminal.State(), view, terminal, journal, [this] { return now; }, '.');
    next_->SetStopFill({false, 50});
    next_file_ = std::make_unique<ExitOrdersFile>(path_);
    next_->TakeOverFrom(next_file_.get());
    if (take) next_->SwitchOn(ExitKind::Take, kDistances, stop);
    if (stop) next_->SwitchOn(ExitKind::Stop, kDistances, take);
  }
  std::vector<std::string> StepNext(int cycles = 1) {
    const std::size_t before = terminal.Received().size();
    for (int i = 0; i < cycles; ++i) {
      next_->Cycle();
      for (std::string& error : terminal.Deliver(*next_))
        errors.push_back(std::move(error));
    }
    return SentSince(before);
  }
  std::vector<std::string> SettleNext() {
    std::vector<std::string> sent;
    int quiet = 0;
    for (int i = 0; i < 200 && quiet < 2; ++i) {
      const std::vector<std::string> now_sent = StepNext();
      sent.insert(sent.end(), now_sent.begin(), now_sent.end());
      bool waiting = false;
      for (const ExitOrder& order : next_->View().Orders)
        waiting = waiting || order.Outstanding() || order.backoff.Holding();
      quiet = !now_sent.empty() || waiting ? 0 : quiet + 1;
    }
    return sent;
  }
  std::vector<std::string> Words() const {
    std::vector<std::string> words;
    for (const JournalEvent& event : journal.Events())
      words.push_back(event.words);
    return words;
  }
  void Check() {
    EXPECT_THAT(terminal.Misfits(), IsEmpty());
    EXPECT_THAT(errors, IsEmpty());
    if (!::testing::Test::HasFailure()) return;
    for (const std::string& words : Words())
      std::cout << "  journal: " << words << "\n";
    for (const std::string& text : terminal.Received())
      std::cout << "  sent: " << Summary(text) << "\n";
  }

  const std::string folder_ = ::testing::TempDir() + "velkor_take_over_" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
  const std::string path_ = folder_ + kExitOrdersFileName;
  ExitOrdersFile first_file_{path_};
  std::unique_ptr<ExitOrdersFile> next_file_;
  std::unique_ptr<TTaketread> next_;
};

// Long 2 bought at the offer 150010 with its take-profit selling at 150110.
void TakeProfitLive(ExitScenario& s) {
  s.On(ExitKind::Take);
  s.terminal.TraderBuys("RIZ1", 2);
  s.Settle();
}

// The same position's stop resting at 149960 once the bid fell to 149940.
void StopResting(ExitScenario& s) {
  s.BothOn();
  s.terminal.TraderBuys("RIZ1", 2);
  s.Settle();
  s.terminal.Quotes("RIZ1", 149930, 149940);
  s.Settle();
}

struct TakeOverCase {
  const char* name;
  void (*first_run)(ExitScenario&);
  void (*meanwhile)(ExitScenario&);  // while no Velkor runs
  bool take = false;                 // the next run's switches
  bool stop = false;
  std::size_t first_report = SIZE_MAX;
  std::vector<std::string> live;  // after the take-over
  void (*trader)(ExitScenario&);  // what the trader does next
  std::vector<std::string> live_after;
};

void PrintTo(const TakeOverCase& c, std::ostream* out) {
  *out << c.name;
}

class TakeOver : public ::testing::Test,
                 public TakeOverFixture,
                 public ::testing::WithParamInterface<TakeOverCase> {};

void Nothing(ExitScenario&) {}
void SellsTwo(ExitScenario& s) {
  s.terminal.TraderSells("RIZ1", 2);
}

TEST_P(TakeOver, OneSetOfExitsWatchedAndFlatLeavesNothing) {
  const TakeOverCase& c = GetParam();
  c.first_run(*this);
  ASSERT_EQ(LiveExits().size(), 1u);
  c.meanwhile(*this);
  const std::size_t first_run = terminal.Received().size();
  Restart(c.take, c.stop, c.first_report);
  EXPECT_THAT(SettleNext(), Each(Not(StartsWith("place"))));
  EXPECT_EQ(LiveExits(), c.live);
  c.trader(*this);
  SettleNext();
  EXPECT_EQ(LiveExits(), c.live_after);
  // Started again within the same second, the next run repeats none of the first's identifiers.
  const std::vector<std::string> received = terminal.Received();
  std::uint64_t first_highest = 0;
  for (std::size_t i = 0; i < received.size(); ++i) {
    const std::uint64_t id = std::stoull(Pairs(received[i])["TRANS_ID"]);
    if (i < first_run) first_highest = std::max(first_highest, id);
    if (i >= first_run && id > 1000) {
      EXPECT_GT(id, first_highest) << received[i];
    }
  }
  Check();
}

INSTANTIATE_TEST_SUITE_P(
    Table, TakeOver,
    ::testing::Values(
        TakeOverCase{"TakeProfit",
                     TakeProfitLive,
                     Nothing,
                     true,
                     true,
                     SIZE_MAX,
                     {"RIZ1 S 2 at 150110"},
                     SellsTwo,
                     {}},
        TakeOverCase{"RestingStop",
                     StopResting,
                     Nothing,
                     true,
                     true,
                     SIZE_MAX,
                     {"RIZ1 S 2 at 149960"},
                     SellsTwo,
                     {}},
        TakeOverCase{"SideNowOff",
                     TakeProfitLive,
                     Nothing,
                     false,
                     false,
                     SIZE_MAX,
                     {"RIZ1 S 2 at 150110"},
                     [](ExitScenario& s) { s.terminal.TraderSells("RIZ1", 1); },
                     {"RIZ1 S 1 at 150110"}},
        TakeOverCase{"ContractNotChosen",
                     TakeProfitLive,
                     [](ExitScenario& s) { s.terminal.Select("LKZ1"); },
                     true,
                     false,
                     SIZE_MAX,
                     {"RIZ1 S 2 at 150110"},
                     SellsTwo,
                     {}},
        TakeOverCase{
            "FitsNoPosition", TakeProfitLive, SellsTwo, true, false, SIZE_MAX, {}, Nothing, {}},
        TakeOverCase{"FilledMeanwhile",
                     TakeProfitLive,
                     [](ExitScenario& s) { s.terminal.Quotes("RIZ1", 150200, 150210); },
                     true,
                     false,
                     SIZE_MAX,
                     {},
                     Nothing,
                     {}},
        TakeOverCase{"ReportBrokenOffByALinkDrop",
                     TakeProfitLive,
                     Nothing,
                     true,
                     true,
                     1,
                     {"RIZ1 S 2 at 150110"},
                     SellsTwo,
                     {}}),
    [](const auto& info) { return info.param.name; });

class TakeOverCases : public ::testing::Test, public TakeOverFixture {};

TEST_F(TakeOverCases, AnOrderReportedTwiceIsTakenOverOnce) {
  TakeProfitLive(*this);
  Restart(true, false);
  terminal.ReportDay();
  terminal.DropLink(true);
  terminal.DropLink(false);  // the library tells the live orders again
  EXPECT_THAT(SettleNext(), IsEmpty());
  EXPECT_EQ(next_->View().Orders.size(), 1u);
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  Check();
}

TEST_F(TakeOverCases, AClaimWaitsForTheReportWithoutCallingItAnOverdueAnswer) {
  TakeProfitLive(*this);
  // The next run starts while the library's link is down: no report for many cycles.
  StartNext(true, false);
  EXPECT_THAT(StepNext(2 * kReplyWaitCycles), IsEmpty());
  terminal.ReportDay();
  EXPECT_THAT(SettleNext(), IsEmpty());
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  for (const std::string& words : Words())
    EXPECT_EQ(words.find("задерживается"), std::string::npos) << words;
  Check();
}

TEST_F(TakeOverCases, KilledWhileItsCancelWasLost_TakenOverRunAfterRun) {
  On(ExitKind::Take);
  On(ExitKind::Stop);
  terminal.TraderBuys("RIZ1", 2);
  Settle();
  // The stop's trigger reached: the take-profit's cancel goes and never reaches the terminal.
  terminal.SwallowNext(1);
  terminal.Quotes("RIZ1", 149930, 149940);
  ASSERT_THAT(Step(), ElementsAre(StartsWith("cancel RIZ1")));
  for (int run = 0; run < 2; ++run) {
    Restart(false, false);
    EXPECT_THAT(SettleNext(), IsEmpty());
    ASSERT_EQ(next_->View().Orders.size(), 1u) << "run " << run;
    EXPECT_EQ(next_->View().Orders[0].state, OrderState::kLive);
  }
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  Check();
}

TEST_F(TakeOverCases, TheTradersOwnOrdersAreNeverTakenOver) {
  // The hotkeys' resting sell and an order typed in the terminal, both named in a file that
  // claims them as take-profits of Velkor's.
  const std::uint64_t hotkey = terminal.TraderRests("RIZ1", true, 151000, 1, kHotkeyOrderTransId);
  const std::uint64_t typed = terminal.TraderRests("RIZ1", true, 152000, 1, 0);
  std::vector<ExitOrder> claimed;
  for (const std::uint64_t number : {hotkey, typed}) {
    ExitOrder order;
    order.class_code = "SPBFUT";
    order.contract = std::make_shared<const Instrument>(terminal.InstrumentOf("RIZ1"));
    order.kind = ExitKind::Take;
    order.number = static_cast<double>(number);
    order.made_by = 1200005;
    order.price = 151000;
    order.lots = 1;
    claimed.push_back(order);
  }
  std::ofstream(path_, std::ios::binary) << FormatExitOrders(claimed);
  Restart(true, true);
  EXPECT_THAT(SettleNext(), IsEmpty());
  EXPECT_EQ(terminal.LiveOrders().size(), 2u);
  EXPECT_TRUE(next_->View().Orders.empty());
  EXPECT_THAT(Words(), Contains(HasSubstr("выставлена не им")));
  EXPECT_FALSE(std::filesystem::exists(path_));
  Check();
}

TEST_F(TakeOverCases, ADamagedFileGivesWhatStillReadsAndIsKeptForTheTrader) {
  TakeProfitLive(*this);
  const std::string whole = ReadAll(path_);
  ASSERT_THAT(whole, HasSubstr("count=1"));
  // Cut short after the order's line.
  std::ofstream(path_, std::ios::binary) << whole.substr(0, whole.find("count="));
  Restart(true, false);
  EXPECT_THAT(SettleNext(), IsEmpty());
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  EXPECT_THAT(Words(), Contains(StartsWith("Файл заявок Velkor повреждён")));
  EXPECT_TRUE(std::filesystem::exists(path_ + ".damaged"));
  EXPECT_THAT(ReadAll(path_), HasSubstr("count=1"));  // written whole again
  Check();
}

TEST_F(TakeOverCases, TheFileNamesEveryOrderUntilItEnds) {
  StopResting(*this);
  EXPECT_EQ(ParseExitOrders(ReadAll(path_)).orders.size(), 1u);
  terminal.TraderSells("RIZ1", 2);
  Settle();
  EXPECT_FALSE(std::filesystem::exists(path_));
}

struct FileText {
  const char* name;
  std::string text;
  std::size_t claims;
  bool damaged;
};

void PrintTo(const FileText& f, std::ostream* out) {
  *out << f.name;
}

class ExitOrdersFileText : public ::testing::TestWithParam<FileText> {};

TEST_P(ExitOrdersFileText, ClaimsWhatReadsAndSaysWhatDoesNot) {
  const ClaimedExitOrders claimed = ParseExitOrders(GetParam().text);
  EXPECT_EQ(claimed.orders.size(), GetParam().claims);
  EXPECT_EQ(!claimed.damage.empty(), GetParam().damaged);
  for (const ExitOrder& order : claimed.orders)
    EXPECT_EQ(order.state, OrderState::kClaimed);
}

const std::string kTake = "order=T;S;SPBFUT;RIZ1;1;10;5000000002;1200005;0;150110;2;150010;0;0;0\n";
const std::string kStop = "order=S;S;SPBFUT;RIZ1;1;10;0;0;1200102;149960;2;150010;0;0;0\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ExitOrdersFileText,
    ::testing::Values(FileText{"Whole", kTake + kStop + "count=2\n", 2, false},
                      FileText{"Empty", "", 0, true},
                      FileText{"CutShort", kTake + kStop.substr(0, 20), 1, true},
                      FileText{"CountDisagrees", kTake + "count=2\n", 1, true},
                      FileText{"NoIdentifier",
                               "order=T;S;SPBFUT;RIZ1;1;10;5000000002;0;0;150110;2;150010;0;0;0\n"
                               "count=1\n",
                               0, true},
                      FileText{"NotAFile", std::string("\0\x01garbage", 9), 0, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace velkor::testing
