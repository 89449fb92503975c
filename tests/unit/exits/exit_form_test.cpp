#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "trading/take_tread.h"
#include "unit/app/form_fixture.h"

namespace velkor::testing {
namespace {

constexpr platform::FileVersion kBuild52458{5, 24, 0, 58};

class ExitFormTest : public ::testing::Test, public FormFixture {
 protected:
  TTaketread& StartReady() {
    RunTerminal(30, kBuild52458, "5.24.0.58");
    Start();
    EXPECT_NE(form->Engine(), nullptr);
    return *form->Engine();
  }
  // The fields are read under the lock: the engine may be cycling.
  template <typename Read>
  auto Locked(Read&& read) {
    std::lock_guard lock(form->Lock());
    return read(*form->Engine());
  }
  platform::HeadlessWindow& GatewayWindow() { return *backend.Windows().at(1); }
};

// A click on the check box, or its hotkey, which sets the box to the other state.
struct Toggle {
  const char* name;
  std::function<void(platform::CheckBox&)> flip;
};

class ExitSwitches : public ExitFormTest, public ::testing::WithParamInterface<Toggle> {};

TEST_P(ExitSwitches, OnResetsBothSidesAndRunsTheEngineTheLastOffPausesIt) {
  TTaketread& engine = StartReady();
  EXPECT_FALSE(engine.Started());
  c().UpDown2.SetPosition(30);
  c().UpDown3.SetPosition(40);
  c().UpDown4.SetPosition(60);
  Locked([](TTaketread& e) {
    e.StopTransId = 7;
    e.StopPending = 1;
    e.StopAllowed = 0;
    e.TakeTransId = 8;
    e.TakePending = 1;
    e.TakeAllowed = 0;
    return 0;
  });
  c().Label15.SetCaption("Не запущен квик.");

  GetParam().flip(c().CheckBox2);
  EXPECT_EQ(c().Label15.Caption(), "");
  EXPECT_TRUE(engine.Started());
  EXPECT_FALSE(engine.Paused());
  Locked([](TTaketread& e) {
    EXPECT_EQ(e.StopEnabled, 1);
    EXPECT_EQ(e.TakeEnabled, 0);
    EXPECT_EQ(e.ActivationDistance, 40);
    EXPECT_EQ(e.StopDistance, 60);
    EXPECT_EQ(e.TakeDistance, 30);
    EXPECT_EQ(e.StopTransId, 0);
    EXPECT_EQ(e.StopPending, 0);
    EXPECT_EQ(e.StopAllowed, 1);
    EXPECT_EQ(e.TakeTransId, 0);
    EXPECT_EQ(e.TakePending, 0);
    EXPECT_EQ(e.TakeAllowed, 1);
    return 0;
  });

  GetParam().flip(c().CheckBox1);
  EXPECT_EQ(Locked([](TTaketread& e) { return e.TakeEnabled * 10 + e.StopEnabled; }), 11);
  GetParam().flip(c().CheckBox1);
  EXPECT_EQ(Locked([](TTaketread& e) { return e.TakeEnabled * 10 + e.StopEnabled; }), 1);
  EXPECT_FALSE(engine.Paused());
  GetParam().flip(c().CheckBox2);
  EXPECT_EQ(Locked([](TTaketread& e) { return e.TakeEnabled * 10 + e.StopEnabled; }), 0);
  EXPECT_TRUE(engine.Paused());
  std::lock_guard sent_lock(Fake().sent_lock);
  EXPECT_TRUE(Fake().sent.empty());  // flat: nothing to place, and nothing cancelled
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExitSwitches,
    ::testing::Values(Toggle{"Click", [](platform::CheckBox& box) { box.UserClick(); }},
                      Toggle{"Hotkey",
                             [](platform::CheckBox& box) { box.SetChecked(!box.Checked()); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(ExitFormTest, SwitchingASideOnKeepsALiveOrderTracked) {
  StartReady();
  c().CheckBox2.UserClick();
  Locked([](TTaketread& e) {
    e.StopOrderNum = 5000000001.0;  // the stop is live in the terminal
    e.StopStatus = kOrderLive;
    e.StopTransId = 930152;
    e.StopPending = 1;  // a move of it waits for its answer
    return 0;
  });
  c().CheckBox1.UserClick();  // the take-profit joins
  Locked([](TTaketread& e) {
    EXPECT_EQ(e.StopOrderNum, 5000000001.0);
    EXPECT_EQ(e.StopTransId, 930152);
    EXPECT_EQ(e.StopPending, 0);
    EXPECT_EQ(e.StopAllowed, 1);
    EXPECT_EQ(e.TakeOrderNum, 0);
    return 0;
  });
}

TEST_F(ExitFormTest, DistanceClicksReachTheEngineAndResetNothing) {
  StartReady();
  c().CheckBox2.UserClick();
  Locked([](TTaketread& e) { return e.StopTransId = 9; });
  c().UpDown2.ClickUp();
  c().UpDown3.ClickDown();
  c().UpDown4.ClickUp();
  Locked([&](TTaketread& e) {
    EXPECT_EQ(e.TakeDistance, c().UpDown2.Position());
    EXPECT_EQ(e.ActivationDistance, c().UpDown3.Position());
    EXPECT_EQ(e.StopDistance, c().UpDown4.Position());
    EXPECT_EQ(e.StopTransId, 9);
    return 0;
  });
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
  backend.RunUntilIdle();
  EXPECT_TRUE(GatewayWindow().errors.empty());
}

TEST_F(ExitFormTest, TheGatewaysNotificationsReachTheEngine) {
  StartReady();
  Locked([](TTaketread& e) {
    e.StopTransId = 1200002;
    e.StopPending = 1;
    e.StopQty = 3;
    return 0;
  });
  Fake().reply_callback(0, 0, 3, 1200002, 12345, "");
  Fake().order_callback(0, 0, 12345, "SPBFUT", "RIZ1", 800, 2, 0, 1, 1, 0);
  Fake().trade_callback(0, 1, 12345, "SPBFUT", "RIZ1", 800, 1, 0, 1, 0);
  backend.RunUntilIdle();
  Locked([](TTaketread& e) {
    EXPECT_EQ(e.StopOrderNum, 12345);
    EXPECT_EQ(e.StopStatus, 1);
    EXPECT_EQ(e.StopPending, 0);
    EXPECT_EQ(e.StopQty, 1);
    return 0;
  });
}

TEST_F(ExitFormTest, AnUnreadableReplyIsShownAndTheSideKeepsWaiting) {
  StartReady();
  Locked([](TTaketread& e) {
    e.StopTransId = 1200002;
    e.StopPending = 1;
    return 0;
  });
  Fake().reply_callback(0, 0, 3, 1200002, 0, "Order: 12345, rest: none");
  backend.RunUntilIdle();
  ASSERT_EQ(GatewayWindow().errors.size(), 1u);
  EXPECT_EQ(GatewayWindow().errors[0], "'none' is not a valid integer value");
  Locked([](TTaketread& e) {
    EXPECT_EQ(e.StopOrderNum, 0);
    EXPECT_EQ(e.StopStatus, 1);
    EXPECT_EQ(e.StopPending, 1);
    return 0;
  });
}

}  // namespace
}  // namespace velkor::testing
