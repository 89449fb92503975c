#pragma once
// Velkor's live exit orders, in a small file beside the program (exit_orders.ini): every entry
// of the engine's ledger, written the moment the ledger changes and before a placing or move is
// handed to the library, removed when the ledger is empty. A run that ends without cancelling
// its orders (closed, killed, a crash) leaves them named there; the next run claims them, and
// takes over those the terminal reports live under the identifiers the file gives. The file is
// written whole to a file beside it and put in its place, so a crash leaves the old one or the
// new one. A damaged file gives the lines that still read, says what was wrong with it, and is
// kept beside as exit_orders.ini.damaged.
//
// Any thread; one writer at a time.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trading/exit_order.h"

namespace velkor {

inline constexpr const char* kExitOrdersFileName = "exit_orders.ini";

struct ClaimedExitOrders {
  std::vector<ExitOrder> orders;  // claimed, each with a contract of its own code and scale
  std::string damage;             // empty when the file read whole, or was not there
};

std::string FormatExitOrders(const std::vector<ExitOrder>& orders);
ClaimedExitOrders ParseExitOrders(std::string_view text);

class ExitOrdersFile {
 public:
  explicit ExitOrdersFile(std::string path) : path_(std::move(path)) {}

  // The orders the file names; what it holds counts as written.
  ClaimedExitOrders Load();
  // Writes `orders` unless a later `version` has been written already; removes the file when
  // there are none. The trader's words when writing has just begun to fail, none otherwise.
  std::optional<std::string> Save(std::uint64_t version, const std::vector<ExitOrder>& orders);

 private:
  const std::string path_;
  std::mutex mutex_;
  std::uint64_t written_version_ = 0;
  std::optional<std::string> written_;  // the text on disk as last written; none: no file
  bool failing_ = false;
};

}  // namespace velkor
