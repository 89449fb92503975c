#pragma once
// The session's trades added up as they come, so that no reading grows with the session. Per
// contract it keeps what the trade readers would find by walking the whole table (the net lots,
// the money, the least and the most the net came to, and the latest trades in each direction
// for the average price) together with how far into the table it has read, where the table
// lay and which record was its last. Each reading then reads the table's count and only the
// records added since; a table seen rebuilt (its count fell, it lies elsewhere, its last
// record read holds another trade) or a terminal found anew is walked again from its start.
//
// A tally belongs to one thread: each reader of the terminal keeps its own.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/process_memory.h"
#include "reader/layout_table.h"
#include "reader/terminal_memory.h"
#include "reader/trade_readers.h"

namespace velkor {

// One contract's trades as far as they have been read.
class ContractTrades {
 public:
  const TradeTotals& Totals() const { return totals_; }
  // What the latest trades in the position's direction say of `position` lots, as
  // ReadPositionTrades walks them from the newest.
  PositionTrades OfPosition(std::int32_t position) const;

  void Add(std::uint16_t direction, std::int32_t price, std::int32_t quantity);

 private:
  // A trade in one direction, with the lots (negative ones counting none) and the money of it
  // and of every earlier one of its direction, in wrapping arithmetic: differences of them are
  // exact wherever the readers' own sums are.
  struct Taken {
    std::int32_t price = 0;
    std::uint64_t lots_through = 0;
    std::uint64_t amount_through = 0;
  };
  TradeTotals totals_;
  std::array<std::vector<Taken>, 2> sides_;  // buys, sells
};

class TradeTally {
 public:
  // A trade record's fields.
  struct Record {
    std::uint16_t security = 0;
    std::uint16_t direction = 0;
    std::int32_t price = 0;
    std::int32_t quantity = 0;
    bool operator==(const Record&) const = default;
  };

  // The trades of `sec_index` in the table as `process` shows it now, `generation` naming the
  // terminal. Reads what was added since the last call for this contract, or the whole table
  // when there was none or it has been rebuilt; a read that fails ends the walk there (the
  // reading through `process` has then failed) and the next call goes on from it.
  const ContractTrades& Update(const platform::ProcessMemory* process, int sec_index,
                               LayoutRef layout, std::uint64_t generation);

 private:
  struct Tallied {
    ContractTrades trades;
    std::int32_t walked = 0;    // the records read, oldest first
    TerminalAddress where = 0;  // where the table lay
    std::uint32_t last = 0;     // the address of the last record read
    Record last_record;         // and what it held: only its security when it was
    bool last_whole = false;    // another contract's, whose trades are not read
  };
  static std::optional<Record> ReadRecord(const TerminalMemory& memory, const LayoutRow& row,
                                          std::uint32_t address);

  std::uint64_t generation_ = 0;
  std::map<int, Tallied> contracts_;
};

}  // namespace velkor
