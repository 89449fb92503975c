#pragma once
// The facts several parts of the program need: the connection to the running terminal, the
// selected instrument and its parameters, the trading account, and the values last shown.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/process_memory.h"
#include "platform/window.h"
#include "state/instrument.h"

namespace velkor {

struct SharedState {
  // Written during start-up only, read freely afterwards.
  platform::WindowHandle QuikWindow = 0;
  std::shared_ptr<const platform::ProcessMemory> QuikProcess;
  std::int32_t LayoutIndex = 0;
  std::string QuikFolder;
  std::string ClassCode;
  std::string Account;
  std::int32_t BidColumn = 0;
  std::int32_t OfferColumn = 0;
  std::string BaseCaption;

  // Replaced as one value on the window thread; read by snapshot everywhere.
  InstrumentCell Instrument;

  // 1: best quotes from the order book, 0: from the current-parameters table.
  std::atomic<std::int32_t> QuotesFromBook{0};

  // Written by the poller and read on the window thread only during the poller's synchronous
  // call, so they need no lock.
  std::int32_t ShownBid = 0;
  std::int32_t ShownOffer = 0;
  std::int32_t ShownPosition = 0;
  std::int32_t ShownAvgPrice = 0;
};

}  // namespace velkor
