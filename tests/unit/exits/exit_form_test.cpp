// The "Автостоп" tab's controls and the gateway's notifications, wired to the engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "support/form_fixture.h"
#include "trading/exit_orders_file.h"
#include "trading/take_tread.h"
#include "unit/exits/exit_scenario.h"

namespace velkor::testing {
namespace {

using namespace std::chrono_literals;

// The build the fake terminal reports. RunTerminal is given the same version as a number and as
// text, so the two spellings must change together.
constexpr platform::FileVersion kBuild52458{5, 24, 0, 58};

class ExitFormTest : public ::testing::Test, public FormFixture {
 protected:
  TTaketread& StartReady() {
    RunTerminal(30, kBuild52458, "5.24.0.58");
    Start();
    EXPECT_NE(form->Engine(), nullptr);
    return *form->Engine();
  }
  // RIZ1 (security 0) chosen, and long 3 at 150010 in it.
  void LongThree() {
    c().ComboBox1.UserSelect(0);
    terminal->image.AddTrade({0, records::kBuy, 150010, 3});
    terminal->image.AddPosition(form->State().Account, "RIZ1", 3);
  }
  // The transactions the fake library has been handed, once there are `count` of them.
  std::vector<std::string> Sent(std::size_t count) {
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard lock(Fake().sent_lock);
        if (Fake().sent.size() >= count) return Fake().sent;
      }
      std::this_thread::sleep_for(10ms);
    }
    ADD_FAILURE() << "fewer than " << count << " transactions sent";
    return {};
  }
  // Runs the window thread until `done` holds, for at most five seconds.
  void Until(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      backend.RunUntilIdle();
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(done());
  }
  platform::HeadlessWindow& GatewayWindow() { return *backend.Windows().at(1); }
};

// A click on the check box, or its hotkey, which sets the box to the other state.
struct Toggle {
  const char* name;
  // Both ways must leave the box in the opposite state, because the test flips the same box on and
  // later off again.
  std::function<void(platform::CheckBox&)> flip;
};

class ExitSwitches : public ExitFormTest, public ::testing::WithParamInterface<Toggle> {};

TEST_P(ExitSwitches, OnCopiesTheDistancesAndRunsTheEngineTheLastOffPausesIt) {
  TTaketread& engine = StartReady();
  EXPECT_FALSE(engine.Started());
  c().UpDown2.SetPosition(30);
  c().UpDown3.SetPosition(40);
  c().UpDown4.SetPosition(60);
  c().Label15.SetCaption("Не запущен квик.");

  GetParam().flip(c().CheckBox2);
  EXPECT_EQ(c().Label15.Caption(), "");
  EXPECT_TRUE(engine.Started());
  EXPECT_FALSE(engine.Paused());
  ExitEngineView view = engine.View();
  EXPECT_TRUE(view.Stop.Enabled);
  EXPECT_FALSE(view.Take.Enabled);
  EXPECT_EQ(view.Distances.Activation, 40);
  EXPECT_EQ(view.Distances.Stop, 60);
  EXPECT_EQ(view.Distances.Take, 30);

  GetParam().flip(c().CheckBox1);
  view = engine.View();
  EXPECT_TRUE(view.Take.Enabled && view.Stop.Enabled);
  GetParam().flip(c().CheckBox1);
  EXPECT_FALSE(engine.View().Take.Enabled);
  EXPECT_FALSE(engine.Paused());
  GetParam().flip(c().CheckBox2);
  EXPECT_FALSE(engine.View().Stop.Enabled);
  EXPECT_TRUE(engine.Paused());  // both off and nothing to watch
  for (const char* line : {"Стоп включён", "Тэйк включён", "Тэйк выключен", "Стоп выключен"})
    EXPECT_TRUE(JournalShows(line)) << line;
  std::lock_guard sent_lock(Fake().sent_lock);
  EXPECT_TRUE(Fake().sent.empty());  // flat: nothing to place, and nothing cancelled
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExitSwitches,
    ::testing::Values(Toggle{"Click", [](platform::CheckBox& box) { box.UserClick(); }},
                      Toggle{"Hotkey",
                             [](platform::CheckBox& box) { box.SetChecked(!box.Checked()); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(ExitFormTest, DistanceClicksReachTheEngine) {
  TTaketread& engine = StartReady();
  c().CheckBox2.UserClick();
  // The clicks come after the side is switched on, so they test that a change reaches a running
  // engine and not just the copy made at switching on. The results are compared with the controls'
  // positions, which keeps the test free of their starting values and steps.
  c().UpDown2.ClickUp();
  c().UpDown3.ClickDown();
  c().UpDown4.ClickUp();
  const ExitDistances distances = engine.View().Distances;
  EXPECT_EQ(distances.Take, c().UpDown2.Position());
  EXPECT_EQ(distances.Activation, c().UpDown3.Position());
  EXPECT_EQ(distances.Stop, c().UpDown4.Position());
}

TEST_F(ExitFormTest, TheFirstTabShowsWhereTheStopGoesOutAndTheCaptionShowsTrailing) {
  StartReady();
  LongThree();
  c().Button1.UserClick();  // started: the caption timer runs
  const auto shows = [this](const std::string& label, const std::string& caption_end) {
    for (int i = 0; i < 500; ++i) {
      const std::string caption = window().Caption();
      if (c().LabelStopExit.Caption() == label && caption.size() >= caption_end.size() &&
          caption.compare(caption.size() - caption_end.size(), caption_end.size(), caption_end) ==
              0)
        return true;
      window().RunFor(10ms);
      window().AdvanceTime(10ms);
    }
    ADD_FAILURE() << "shows «" << c().LabelStopExit.Caption() << "» and «" << window().Caption()
                  << "», not «" << label << "» and «" << caption_end << "»";
    return false;
  };
  EXPECT_TRUE(shows("стоп выключен", "(,)"));
  c().CheckBox2.UserClick();
  EXPECT_TRUE(shows("стоп: ждёт уровня 149960", "(,S)"));  // the activation 50 below 150010
  const platform::PriceMark level{149960, "149960 ур. стопа",
                                  platform::PriceMark::Role::kStopLevel};
  EXPECT_NE(std::find(c().PriceStrip1.Marks().begin(), c().PriceStrip1.Marks().end(), level),
            c().PriceStrip1.Marks().end());
  // Breakeven typed on its tab: after 100 to 10 past the average; the bid 190 up reaches it.
  c().Edit9.UserType("100");
  c().UpDown10.ClickUp();
  terminal->image.SetIntegerCell(0, 0, 150200);
  terminal->image.SetDoubleCell(0, 1, 150210);
  EXPECT_TRUE(shows("стоп: ждёт уровня 150020", "(,S)"));
  c().CheckBox3.UserClick();
  EXPECT_TRUE(shows("стоп: ждёт уровня 150100", "(,S,Тр)"));  // trailing 100 behind the bid
  c().CheckBox2.UserClick();
  EXPECT_TRUE(shows("стоп выключен", "(,,тр)"));  // trailing has no stop to move
}

TEST_F(ExitFormTest, ACarriedPositionShowsTheEntryPriceItCountsFromAndTakesTheTypedOne) {
  // Long 2 without a trade of the session, no exit switched on: started, the poller takes the
  // bid as its entry price, which the average shows too; the trader types the real one.
  StartReady();
  c().ComboBox1.UserSelect(0);
  terminal->image.SetIntegerCell(0, 0, 150000);
  terminal->image.SetDoubleCell(0, 1, 150010);
  const int position = terminal->image.AddPosition(form->State().Account, "RIZ1", 2);
  c().Button1.UserClick();
  const auto shows = [this](const std::string& entry, const std::string& average) {
    Until([&] {
      window().AdvanceTime(10ms);
      return c().LabelEntryPrice.Caption() == entry && c().Label6.Caption() == average;
    });
  };
  shows("цена входа (принята): 150000", "150000");
  EXPECT_TRUE(JournalShows("цены входа 150000 (лучшая цена закрытия)"));
  c().EditEntryPrice.UserType("149870");
  c().ButtonEntryPrice.UserClick();
  shows("цена входа (введена): 149870", "149870");
  EXPECT_TRUE(JournalShows("Цена входа RIZ1 введена: 149870"));
  // Flat, nothing is carried: a typed price has nothing to count for.
  terminal->image.SetPosition(position, 0);
  shows("", "0");
  c().ButtonEntryPrice.UserClick();
  EXPECT_TRUE(JournalShows("Цена входа не нужна: перенесённой позиции нет"));
}

TEST_F(ExitFormTest, WithoutAnEngineSwitchingOnOnlyClearsTheMessages) {
  Start();
  ASSERT_EQ(form->Engine(), nullptr);
  c().CheckBox1.UserClick();
  EXPECT_EQ(c().Label15.Caption(), "");
  EXPECT_EQ(c().Label16.Caption(), "");
  c().CheckBox1.UserClick();
  c().UpDown2.ClickUp();
  Fake().reply_callback(0, 0, 3, 1200002, 12345, "x: 1, y: 2");
  // Lets the window thread handle the reply before the error list is read; otherwise the list
  // could be empty merely because nothing had run yet.
  backend.RunUntilIdle();
  EXPECT_TRUE(GatewayWindow().errors.empty());
}

TEST_F(ExitFormTest, TheGatewaysNotificationsReachTheEnginesOrder) {
  TTaketread& engine = StartReady();
  LongThree();
  c().CheckBox1.UserClick();
  const std::string placing = Sent(1).at(0);
  ASSERT_EQ(Pairs(placing)["ACTION"], "NEW_ORDER");
  const auto id = static_cast<std::uint32_t>(std::stoul(Pairs(placing)["TRANS_ID"]));
  // The notifications wake the engine at once; it waits after its reading until the ledger has
  // been looked at, so that it does not move the order meanwhile.
  const auto hold = std::make_shared<std::atomic<bool>>(true);
  engine.SetAfterReading([hold] {
    while (*hold)
      std::this_thread::yield();
  });
  const struct Release {
    std::shared_ptr<std::atomic<bool>> hold;
    ~Release() { *hold = false; }
  } release{hold};
  Fake().reply_callback(0, 0, 3, id, 12345, "");
  Fake().order_callback(0, id, 12345, "SPBFUT", "RIZ1", 150110, 2, 0, 1, 1, 0);
  Until([&] { return engine.View().Take.Qty == 2; });
  const ExitSideView take = engine.View().Take;
  EXPECT_EQ(take.OrderNum, 12345);
  EXPECT_FALSE(take.Pending);
  Fake().trade_callback(0, 1, 12345, "SPBFUT", "RIZ1", 150110, 1, 0, 1, 0);
  Until([&] { return engine.View().Take.Qty == 1; });
}

TEST_F(ExitFormTest, AnUnreadableReplyIsShownAndTheOrderStillAwaitsItsNumber) {
  TTaketread& engine = StartReady();
  LongThree();
  c().CheckBox1.UserClick();
  const auto id = static_cast<std::uint32_t>(std::stoul(Pairs(Sent(1).at(0))["TRANS_ID"]));
  // The number argument is 0 and the text has a word where a whole number belongs. The 12345 in
  // the same text must not be taken either, so the order stays pending with number 0.
  Fake().reply_callback(0, 0, 3, id, 0, "Order: 12345, rest: none");
  Until([&] { return !GatewayWindow().errors.empty(); });
  EXPECT_EQ(GatewayWindow().errors.at(0), "«none» — не целое число");
  const ExitSideView take = engine.View().Take;
  EXPECT_TRUE(take.Pending);
  EXPECT_EQ(take.OrderNum, 0);
}

// The take-profit an earlier run left, as its file names it, and the library's first report of
// it: taken over whether the report comes after the engine is made or before (the terminal
// found only later).
class ExitTakeOverForm : public ExitFormTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ExitTakeOverForm, TheFirstReportHandsTheEngineTheOrderItsFileNames) {
  const bool engine_first = GetParam();
  ExitOrder left;
  left.class_code = "SPBFUT";
  Instrument riz1;
  riz1.SecCode = "RIZ1";
  riz1.PriceScale = 1;
  riz1.PriceStep = 10;
  left.contract = std::make_shared<const Instrument>(riz1);
  left.kind = ExitKind::Take;
  left.number = 12345;
  left.made_by = 1200005;
  left.price = 150110;
  left.lots = 3;
  std::ofstream(Folder() / kExitOrdersFileName, std::ios::binary) << FormatExitOrders({left});
  const auto report = [this] {
    Fake().order_callback(1, 1200005, 12345, "SPBFUT", "RIZ1", 150110, 3, 0, 1, 1, 0);
    Fake().order_callback(2, 0, 0, "", "", 0, 0, 0, 0, 0, 0);
  };
  if (engine_first) {
    StartReady();
    report();
  } else {
    Start();
    ASSERT_EQ(form->Engine(), nullptr);
    report();
    Until([&] { return JournalShows("Квик сообщил заявки дня: 1"); });
    RunTerminal(30, kBuild52458, "5.24.0.58");
    window().AdvanceTime(1500ms);
    Until([&] { return form->Engine() != nullptr; });
  }
  TTaketread& engine = *form->Engine();
  Until([&] {
    const std::vector<ExitOrder> orders = engine.View().Orders;
    return orders.size() == 1 && orders[0].number == 12345 && orders[0].state == OrderState::kLive;
  });
  EXPECT_TRUE(JournalShows("заявка 12345 (продажа 3), оставленная Velkor до перезапуска, взята"));
}

INSTANTIATE_TEST_SUITE_P(Table, ExitTakeOverForm, ::testing::Bool(), [](const auto& info) {
  return info.param ? "EngineFirst" : "ReportFirst";
});

}  // namespace
}  // namespace velkor::testing
