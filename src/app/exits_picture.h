#pragma once
// What the first tab shows of what Velkor holds in the market for the selected contract: the
// price strip's marks (the market, the average, the exits' orders and the stop's level, the
// trader's own working orders) and one line per exit saying what it does or why it stands
// aside. Worked out from what the poller and the engine already know; nothing is read for it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "trading/own_orders.h"
#include "trading/take_tread.h"

namespace velkor {

struct ExitsFacts {
  std::string sec_code;
  std::int32_t price_scale = 0;
  char decimal_separator = ',';
  // As the poller shows them; a quote of 0 (or an offer of 99999999) is none.
  std::int32_t bid = 0;
  std::int32_t offer = 0;
  std::int32_t position = 0;
  std::int32_t average = 0;
  // The "Включить" boxes, which say whether a side is on while there is no engine yet.
  bool take_on = false;
  bool stop_on = false;
  std::optional<ExitEngineView> engine;
  std::optional<StopTriggerView> trigger;
  ExitPositionView position_view;
  std::vector<OwnOrders::Working> own;
};

struct ExitsPicture {
  std::vector<platform::PriceMark> marks;
  std::string take;  // "тейк: выставлен, продажа 2 по 150110"
  std::string stop;  // "стоп: ждёт уровня 149940"
};

ExitsPicture PictureOf(const ExitsFacts& facts);

}  // namespace velkor
