// The terminal and its library coming and going while the window is open, through the
// terminal's session and the status it reports: a terminal that ends is dropped (at once when a
// reading fails) and found again with its lookups made anew (once), one started after the
// program makes it ready, one of a changed build gives the mismatch, another folder's terminal
// is never read; a lost library link is connected again every second, off the window thread;
// what the library tells again counts once; presses that cannot be sent say why; a refused key
// is named; one copy runs per folder, and per terminal and account; a missing library is named.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/notification_replay.h"
#include "app/single_copy.h"
#include "app/terminal_session.h"
#include "app/window_messages.h"
#include "reader/terminal.h"
#include "trading/take_tread.h"
#include "unit/hotkeys/trading_form.h"

namespace velkor::testing {
namespace {

using std::chrono::milliseconds;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReattachTest : public ::testing::Test, public TradingForm {
 public:
  // One watch of the window: a second goes by.
  void Watch() {
    window().AdvanceTime(milliseconds(TForm1::kWatchIntervalMs));
    backend.RunUntilIdle();
    // A reconnect the watch began ends off the window thread: its outcome is taken here.
    WaitFor([this] { return !form->TerminalLink()->Status().reconnecting; });
  }
  // The terminal's process ends: its window and memory go.
  void EndTerminal() {
    terminal->memory.End();
    system().EndProcess(kTerminalProcess);
  }
  // A terminal process of `version` (its memory holding `text`) starts in `path`.
  std::shared_ptr<Terminal> StartAnother(platform::FileVersion version, const std::string& text,
                                         std::uint32_t pid, platform::WindowHandle window,
                                         const std::string& path = kTerminalExe) {
    auto next = std::make_shared<Terminal>(30);
    next->image.SetVersionText(text);
    const int futures = next->image.AddClass("SPBFUT");
    next->image.AddSecurity(futures, "RIZ1", 10, 0);
    next->image.AddColumn("bid", image::ColumnType::kInteger, 3);
    next->image.AddColumn("offer", image::ColumnType::kDouble, 5);
    next->image.SetIntegerCell(0, 0, 160000);
    next->image.SetDoubleCell(0, 1, 160010);
    next->image.AddPosition("ACC1", "RIZ1", -1);
    system().AddProcess("InfoClass", window, pid,
                        std::shared_ptr<const platform::ProcessMemory>(next, &next->memory), path);
    system().file_versions[path] = version;
    return next;
  }
  std::shared_ptr<const velkor::Terminal> Read() { return form->State().QuikTerminal.Snapshot(); }
};

TEST_F(ReattachTest, ATerminalThatEndsIsDroppedAndFoundAgainWithItsLookupsOnce) {
  StartTrading();
  const auto first = Read();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(form->TerminalLink()->Status().search, SessionStatus::Search::kReady);
  EndTerminal();
  Watch();
  EXPECT_EQ(Read(), nullptr);
  EXPECT_EQ(form->TerminalLink()->Status().search, SessionStatus::Search::kNotRunning);
  EXPECT_TRUE(form->TerminalLink()->Status().lost);
  EXPECT_EQ(c().Label15.Caption(), "Квик потерян, ищу снова…");
  EXPECT_EQ(c().Label1.Caption(), "------");
  // Still started: the button, the keys and the caption timer stay, and a press says why.
  EXPECT_EQ(c().Button1.Caption(), "Остановка");
  EXPECT_TRUE(c().Timer1.Enabled());
  // The terminal's window is gone with it; the program's own is in front.
  system().foreground = form->MainWindow().Handle();
  Press(kBuyAtOfferHotkey);
  EXPECT_TRUE(HotkeyTexts().empty());
  EXPECT_EQ(c().Label15.Caption(), kPressQuikUnread.first);
  EXPECT_EQ(c().Label16.Caption(), kPressQuikUnread.second);
  // The search goes on every second; the press's reason stays until the next press.
  Watch();
  EXPECT_EQ(c().Label15.Caption(), "Квик не читается:");

  StartAnother(kTradingBuild, "5.24.0.58", 5151, 0x7100);
  Watch();
  const auto found = Read();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Window(), 0x7100u);
  EXPECT_EQ(form->TerminalLink()->Status().search, SessionStatus::Search::kReady);
  EXPECT_FALSE(form->TerminalLink()->Status().lost);
  EXPECT_GT(found->Generation(), first->Generation());
  EXPECT_EQ(form->State().Instrument.Snapshot()->TerminalGeneration, found->Generation());
  EXPECT_EQ(c().Label15.Caption(), "");
  WaitFor([this] { return c().Label2.Caption() == "160000"; });
  EXPECT_EQ(c().Label5.Caption(), "-1");
  window().AdvanceTime(milliseconds(150));
  EXPECT_EQ(window().Caption(), "Velkor(52458)(,)");
  system().foreground = 0x7100;
  LetKeysGo();
  Press(kBuyAtOfferHotkey);
  ASSERT_EQ(HotkeyTexts().size(), 1u);
  EXPECT_NE(HotkeyTexts()[0].find("OPERATION=B;PRICE=160010;QUANTITY=1;"), std::string::npos);

  // The lookups were made once: later watches keep the terminal and the instrument found.
  const auto instrument = form->State().Instrument.Snapshot();
  for (int i = 0; i < 3; ++i)
    Watch();
  EXPECT_EQ(Read(), found);
  EXPECT_EQ(form->State().Instrument.Snapshot(), instrument);
}

TEST_F(ReattachTest, ABuildChangedAcrossTheRestartGivesTheMismatch) {
  StartTrading();
  EndTerminal();
  Watch();
  // The executable in the folder is now another build; the memory still says 5.24.0.58.
  StartAnother({5, 18, 0, 141}, "5.24.0.58", 5151, 0x7100);
  Watch();
  EXPECT_EQ(Read(), nullptr);
  EXPECT_EQ(form->TerminalLink()->Status().search, SessionStatus::Search::kVersionMismatch);
  EXPECT_EQ(window().Caption(), "<>");
  EXPECT_EQ(c().Label15.Caption(), "Не совпали версии квика");
  EXPECT_EQ(c().Label16.Caption(), "Проверте какая копия квиа запущена");
  // Started before: the stop button stays, so the keys can be taken away.
  EXPECT_TRUE(c().Button1.Enabled());
  EXPECT_EQ(c().Button1.Caption(), "Остановка");
}

TEST_F(ReattachTest, StartedBeforeTheTerminalTheProgramBecomesReadyWhenItStarts) {
  EndTerminal();
  Start();
  EXPECT_FALSE(c().Button1.Enabled());
  EXPECT_EQ(form->Engine(), nullptr);
  Watch();
  EXPECT_EQ(c().Label15.Caption(), "Не запущен квик.");
  // The trader switches the take-profit on meanwhile: the engine, once made, has it on.
  c().CheckBox1.UserClick();
  StartAnother(kTradingBuild, "5.24.0.58", 5151, 0x7100);
  Watch();
  EXPECT_NE(Read(), nullptr);
  EXPECT_TRUE(c().Button1.Enabled());
  EXPECT_EQ(window().Caption(), "Velkor(52458)");
  ASSERT_NE(form->Engine(), nullptr);
  EXPECT_TRUE(form->Engine()->View().Take.Enabled);
  EXPECT_FALSE(form->Engine()->Paused());
}

TEST_F(ReattachTest, OnlyTheConfiguredFoldersTerminalIsRead) {
  EndTerminal();
  // Another terminal of the same build, in another folder, whose window comes first.
  StartAnother(kTradingBuild, "5.24.0.58", 6000, 0x7200, "C:\\QUIK2\\info.exe");
  Start();
  EXPECT_EQ(Read(), nullptr);
  EXPECT_EQ(form->TerminalLink()->Status().search, SessionStatus::Search::kElsewhere);
  EXPECT_FALSE(form->TerminalLink()->Status().lost);
  // Both red lines say the same: a terminal runs, from another folder.
  EXPECT_EQ(c().Label15.Caption(), kQuikElsewhere.first);
  EXPECT_EQ(c().Label16.Caption(), kQuikElsewhere.second);
  // The folder's own terminal starts, its path written in other letter case.
  StartAnother(kTradingBuild, "5.24.0.58", 5151, 0x7100, "c:\\program files\\quik\\info.exe");
  Watch();
  ASSERT_NE(Read(), nullptr);
  EXPECT_EQ(Read()->Window(), 0x7100u);
  EXPECT_EQ(Read()->ProcessId(), 5151u);
}

TEST_F(ReattachTest, ALostLibraryLinkIsConnectedAgainEverySecondAndSubscribedAgain) {
  system().files.insert(kTerminalExe);
  StartTrading();
  ASSERT_EQ(Fake().connect_calls, 1);
  const std::size_t subscriptions = Fake().order_subscriptions.size();
  Fake().dll_connected_result = kTrans2QuikDllDisconnected;
  Fake().connect_result = 2;  // the terminal refuses the library for now
  Fake().status_callback(11, 0, nullptr);
  backend.RunUntilIdle();
  EXPECT_EQ(c().Label13.GetFont().color, platform::kRed200);
  EXPECT_EQ(c().Button1.Caption(), "Остановка");
  Press(kBuyAtOfferHotkey);
  EXPECT_TRUE(HotkeyTexts().empty());
  EXPECT_EQ(c().Label15.Caption(), kPressNoLink.first);
  EXPECT_EQ(c().Label16.Caption(), kPressNoLink.second);
  Watch();
  Watch();
  EXPECT_EQ(Fake().connect_calls, 3);
  EXPECT_EQ(Fake().order_subscriptions.size(), subscriptions);

  Fake().connect_result = 0;
  Fake().dll_connected_result = kTrans2QuikDllConnected;
  Fake().quik_connected_result = kTrans2QuikQuikConnected;
  Watch();
  EXPECT_EQ(Fake().connect_calls, 3) << "the link was back before the call";
  Fake().status_callback(11, 0, nullptr);
  backend.RunUntilIdle();
  Fake().dll_connected_result = kTrans2QuikDllDisconnected;
  Watch();
  EXPECT_EQ(Fake().connect_calls, 4);
  EXPECT_EQ(Fake().order_subscriptions.size(), subscriptions + 1);
  EXPECT_EQ(Fake().trade_subscriptions.size(), subscriptions + 1);
  Fake().dll_connected_result = kTrans2QuikDllConnected;
  Watch();
  EXPECT_EQ(c().Label13.Caption(), "Квик найден");
  EXPECT_EQ(c().Label13.GetFont().color, platform::kBlack);
  LetKeysGo();
  Press(kBuyAtOfferHotkey);
  EXPECT_EQ(HotkeyTexts().size(), 1u);
}

TEST_F(ReattachTest, ReconnectingRunsOffTheWindowThreadOneTryAtATime) {
  system().files.insert(kTerminalExe);
  StartTrading();
  const std::size_t subscriptions = Fake().order_subscriptions.size();
  Fake().dll_connected_result = kTrans2QuikDllDisconnected;
  Fake().hold_connect = true;
  Fake().status_callback(11, 0, nullptr);
  backend.RunUntilIdle();
  window().AdvanceTime(milliseconds(TForm1::kWatchIntervalMs));
  backend.RunUntilIdle();
  ASSERT_TRUE(WaitFor([] { return Fake().connects_entered.load() == 2; }, false));
  EXPECT_NE(Fake().connect_thread, std::this_thread::get_id());
  EXPECT_TRUE(form->TerminalLink()->Status().reconnecting);

  // While CONNECT waits, the window goes on: a press says why it sends nothing, and the next
  // watches try nothing beside the try under way.
  Press(kBuyAtOfferHotkey);
  EXPECT_EQ(c().Label15.Caption(), "Нет связи с квиком:");
  window().AdvanceTime(milliseconds(2 * TForm1::kWatchIntervalMs));
  backend.RunUntilIdle();
  EXPECT_EQ(Fake().connects_entered.load(), 2);

  // CONNECT returns: subscribed again, and the link is shown back.
  Fake().dll_connected_result = kTrans2QuikDllConnected;
  Fake().hold_connect = false;
  ASSERT_TRUE(WaitFor([this] { return !form->TerminalLink()->Status().reconnecting; }));
  EXPECT_EQ(Fake().order_subscriptions.size(), subscriptions + 1);
  EXPECT_EQ(c().Label13.Caption(), "Квик найден");
  EXPECT_EQ(c().Label13.GetFont().color, platform::kBlack);
  EXPECT_TRUE(JournalShows("Связь с квиком восстановлена"));
  LetKeysGo();
  Press(kBuyAtOfferHotkey);
  EXPECT_EQ(HotkeyTexts().size(), 1u);
}

TEST_F(ReattachTest, ALinkEventNewerThanTheTryIsWhatCounts) {
  // The try read the link as up, but the library said it went while the answer was on its way.
  system().files.insert(kTerminalExe);
  StartTrading();
  Fake().dll_connected_result = kTrans2QuikDllDisconnected;
  Fake().hold_connect = true;
  Fake().status_callback(11, 0, nullptr);
  backend.RunUntilIdle();
  window().AdvanceTime(milliseconds(TForm1::kWatchIntervalMs));
  backend.RunUntilIdle();
  ASSERT_TRUE(WaitFor([] { return Fake().connects_entered.load() == 2; }, false));
  Fake().status_callback(11, 0, nullptr);
  backend.RunUntilIdle();
  Fake().dll_connected_result = kTrans2QuikDllConnected;
  Fake().hold_connect = false;
  ASSERT_TRUE(WaitFor([this] { return !form->TerminalLink()->Status().reconnecting; }));
  EXPECT_FALSE(form->TerminalLink()->Status().library_link);
  EXPECT_EQ(c().Label13.Caption(), "Квик не найден");
  // The next watch tries again.
  Fake().dll_connected_result = kTrans2QuikDllDisconnected;
  Watch();
  EXPECT_EQ(Fake().connects_entered.load(), 3);
}

TEST_F(ReattachTest, WhatTheLibraryTellsAgainCountsOnce) {
  StartTrading();
  LetKeysGo();
  Press(kBuyAtOfferHotkey);
  ASSERT_EQ(HotkeyTexts().size(), 1u);
  const auto pending = [this] { return form->OrdersOfPresses().Pending("RIZ1", Side::Buy); };
  const auto lots = static_cast<std::int32_t>(pending());
  ASSERT_GE(lots, 2);
  // Its reply and its report come, then a trade of 1 lot.
  Fake().reply_callback(0, 0, 3, 1, 5001, "");
  Fake().order_callback(0, 1, 5001, "SPBFUT", "RIZ1", 150015, lots, 0, 0, 1, 0);
  Fake().trade_callback(0, 9001, 5001, "SPBFUT", "RIZ1", 150015, 1, 0, 0, 0);
  backend.RunUntilIdle();
  ASSERT_EQ(pending(), lots - 1);

  const auto report = [lots](bool whole) {
    Fake().order_callback(1, 1, 5001, "SPBFUT", "RIZ1", 150015, lots - 1, 0, 0, 1, 0);
    Fake().order_callback(1, 0, 4000, "SPBFUT", "LKZ1", 100, 1, 0, 1, 2, 0);
    Fake().trade_callback(1, 9001, 5001, "SPBFUT", "RIZ1", 150015, 1, 0, 0, 0);
    if (!whole) return;
    Fake().order_callback(2, 0, 0, "", "", 0, 0, 0, 0, 0, 0);
    Fake().trade_callback(2, 0, 0, "", "", 0, 0, 0, 0, 0);
  };
  // A first report broken off by a lost link, then the whole one after the reconnect: the
  // order's state and the trade, told again, count nothing more.
  report(false);
  backend.RunUntilIdle();
  EXPECT_EQ(pending(), lots - 1);
  report(true);
  backend.RunUntilIdle();
  EXPECT_EQ(pending(), lots - 1);
  EXPECT_TRUE(JournalShows("Квик сообщил заявки дня: 2"));
  EXPECT_TRUE(JournalShows("Квик сообщил сделки дня: 1"));
  // Each new report once, in words.
  for (const char* line : {"Заявка 5001: активна, остаток ", "Заявка 4000: снята, остаток 1",
                           "Сделка по заявке 5001: покупка 1 по 150015"})
    EXPECT_TRUE(JournalShows(line)) << line;
  // What is new goes on as before: the rest trades.
  Fake().trade_callback(0, 9002, 5001, "SPBFUT", "RIZ1", 150015, lots - 1, 0, 0, 0);
  backend.RunUntilIdle();
  EXPECT_EQ(pending(), 0);
}

TEST(NotificationReplay, EachOrderStateAndEachTradeGoesOnOnce) {
  using Verdict = NotificationReplay::Verdict;
  NotificationReplay replay;
  struct Step {
    const char* what;
    bool order;
    std::int32_t mode;
    double number;
    std::int32_t balance;
    std::int32_t status;
    Verdict verdict;
  };
  const Step steps[] = {
      {"an order as it comes", true, 0, 5001, 3, 1, Verdict::kNews},
      {"the same state again", true, 0, 5001, 3, 1, Verdict::kRepeat},
      {"a smaller balance", true, 0, 5001, 2, 1, Verdict::kNews},
      {"that state in a first report", true, 1, 5001, 2, 1, Verdict::kRepeat},
      {"an order first told in a report", true, 1, 5002, 1, 2, Verdict::kNews},
      {"a changed state in a report", true, 1, 5001, 0, 3, Verdict::kNews},
      {"an order without a number", true, 0, 0, 1, 1, Verdict::kNews},
      {"the report's end", true, 2, 0, 0, 0, Verdict::kReportEnd},
      {"a trade", false, 0, 9001, 0, 0, Verdict::kNews},
      {"the trade in a report", false, 1, 9001, 0, 0, Verdict::kRepeat},
      {"another trade", false, 1, 9002, 0, 0, Verdict::kNews},
      {"the trades' end", false, 2, 0, 0, 0, Verdict::kReportEnd},
  };
  for (const Step& step : steps) {
    const Verdict verdict = step.order
                                ? replay.Order(step.mode, 7, step.number, step.balance, step.status)
                                : replay.Trade(step.mode, step.number);
    EXPECT_EQ(verdict, step.verdict) << step.what;
  }
  EXPECT_EQ(replay.ReportedOrders(), 2) << "5001 and 5002, each once";
  EXPECT_EQ(replay.ReportedTrades(), 2);
}

TEST_F(ReattachTest, EveryKeyTheSystemRefusesIsNamed) {
  system().taken_keys = {kF1 + 2, kF1 + 9};
  StartTrading();
  ASSERT_EQ(system().messages.size(), 1u);
  EXPECT_EQ(system().messages[0],
            "Клавиша F3 занята другой программой\nКлавиша F10 занята другой программой");
  EXPECT_EQ(c().Button1.Caption(), "Остановка");
}

TEST_F(ReattachTest, AMissingLibraryIsNamedWithItsFolder) {
  BreakLibrary(Trans2QuikProblem::kMissing);
  StartTrading();
  EXPECT_EQ(c().Label13.Caption(), "Нет TRANS2QUIK.DLL");
  EXPECT_EQ(c().Label15.Caption(), kDllMissing.first);
  EXPECT_EQ(c().Label16.Caption(), system().executable_folder);
  Press(kBuyAtOfferHotkey);
  EXPECT_EQ(c().Label15.Caption(), kPressDllMissing.first);
  EXPECT_EQ(c().Label16.Caption(), kPressDllMissing.second);
}

TEST_F(ReattachTest, ASecondCopyTradingTheSameAccountThroughTheTerminalDoesNotStart) {
  // A copy in another folder holds the settings' account and terminal, written otherwise.
  const std::string ours = system().executable_folder;
  system().executable_folder = "D:\\Velkor\\";
  auto other = ClaimTerminalAccount(system(), "c:/program files/quik", "ACC1");
  ASSERT_NE(other.claim, nullptr);
  system().executable_folder = ours;
  Start();
  EXPECT_EQ(form->StartRefusal(),
            "Этим счётом через этот квик уже торгует Velkor, запущенный из папки:\nD:\\Velkor\\");
  // It touched nothing of the terminal, and leaves the settings alone.
  EXPECT_EQ(Fake().connect_calls, 0);
  EXPECT_EQ(form->Gateway(), nullptr);
  const std::string settings = ReadFile(SettingsPath());
  form.reset();
  EXPECT_EQ(ReadFile(SettingsPath()), settings);

  // Once the other copy has gone, this one starts.
  other.claim.reset();
  Start();
  EXPECT_EQ(form->StartRefusal(), "");
  EXPECT_NE(form->Gateway(), nullptr);
}

TEST_F(ReattachTest, ALostTerminalLooksLostAtOnceAndItsLossGoesOverAnOldRefusal) {
  StartTrading();
  WaitFor([this] { return c().PositionText.Caption() == "1"; });
  // An old refusal on the red lines, from the engine's thread, still to be taken.
  form->TraderJournal().Record({JournalKind::kRefused, "Заявка не отправлена: причина", ""});
  EndTerminal();
  // No watch has come: the poller's failed reading blanks the values and has the terminal
  // looked at at once.
  ASSERT_TRUE(WaitFor([this] { return c().OfferQuote.Caption() == "------"; }));
  EXPECT_EQ(c().BidQuote.Caption(), "------");
  EXPECT_EQ(c().PositionText.Caption(), "");
  EXPECT_EQ(c().AveragePriceText.Caption(), "");
  EXPECT_EQ(Read(), nullptr);
  EXPECT_EQ(c().Label15.Caption(), kQuikLost.first);
  EXPECT_EQ(c().Label16.Caption(), kQuikLost.second);
  Watch();
  EXPECT_EQ(c().Label15.Caption(), "Квик потерян, ищу снова…");
  EXPECT_EQ(c().OfferQuote.Caption(), "------");
}

TEST(SingleCopy, OneCopyRunsFromAFolder) {
  platform::FakeSystem system;
  system.executable_folder = "C:\\Velkor\\";
  auto first = ClaimProgramFolder(system);
  ASSERT_NE(first.claim, nullptr);
  EXPECT_EQ(ClaimProgramFolder(system).claim, nullptr);
  system.executable_folder = "c:\\velkor\\";
  EXPECT_EQ(ClaimProgramFolder(system).claim, nullptr) << "the same folder in other letters";
  system.executable_folder = "C:\\Velkor2\\";
  EXPECT_NE(ClaimProgramFolder(system).claim, nullptr) << "another account's copy";
  first.claim.reset();
  system.executable_folder = "C:\\Velkor\\";
  EXPECT_NE(ClaimProgramFolder(system).claim, nullptr);
}

TEST(SingleCopy, OneCopyTradesAnAccountThroughATerminalFromAnyFolder) {
  platform::FakeSystem system;
  system.executable_folder = "C:\\Velkor\\";
  auto first = ClaimTerminalAccount(system, "C:\\QUIK", "SPBFUT00ABC");
  ASSERT_NE(first.claim, nullptr);

  // Another folder, the same account through the same terminal however its folder is written.
  system.executable_folder = "D:\\Другая папка\\";
  for (const char* terminal : {"C:\\QUIK", "c:/quik/", "C:\\\\QUIK\\"}) {
    const auto second = ClaimTerminalAccount(system, terminal, " spbfut00abc ");
    EXPECT_EQ(second.claim, nullptr) << terminal;
    EXPECT_EQ(second.holder_note, "C:\\Velkor\\") << terminal;
  }
  EXPECT_EQ(AccountTakenMessage("C:\\Velkor\\"),
            "Этим счётом через этот квик уже торгует Velkor, запущенный из папки:\nC:\\Velkor\\");

  // Another account, or another terminal, runs beside it; so does an account of any
  // characters, which may not spell the same name as a folder and an account of others.
  EXPECT_NE(ClaimTerminalAccount(system, "C:\\QUIK", "SPBFUT00XYZ").claim, nullptr);
  EXPECT_NE(ClaimTerminalAccount(system, "C:\\QUIK2", "SPBFUT00ABC").claim, nullptr);
  EXPECT_NE(ClaimTerminalAccount(system, "C:", "QUIK\nSPBFUT00ABC").claim, nullptr);

  first.claim.reset();
  EXPECT_NE(ClaimTerminalAccount(system, "C:\\QUIK", "SPBFUT00ABC").claim, nullptr);
}

}  // namespace
}  // namespace velkor::testing
