#pragma once
// Typed reads of the terminal's memory, one read per field. Addresses are computed in 64 bits
// so that a base plus an offset that leaves the 32-bit address space is simply unreadable; such a
// read never reaches the terminal. A null process reads nothing. Read through a reading's block
// cache, the walks tell it where a table's records lie, so that it can read them in blocks.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/process_memory.h"

namespace velkor {

class BlockCache;

// An address in the terminal's process, or one computed past its ends.
using TerminalAddress = std::int64_t;

class TerminalMemory {
 public:
  explicit TerminalMemory(const platform::ProcessMemory* process);

  // The records of a table lie in [begin, end).
  void ExpectTable(TerminalAddress begin, TerminalAddress end) const;
  // A record reached through a pointer lies at `address`; its neighbours are likely records too.
  void ExpectRecord(std::uint32_t address) const;

  std::optional<std::uint32_t> U32(TerminalAddress address) const;
  std::optional<std::int32_t> I32(TerminalAddress address) const;
  std::optional<std::uint16_t> U16(TerminalAddress address) const;
  std::optional<std::int16_t> I16(TerminalAddress address) const;
  std::optional<double> F64(TerminalAddress address) const;
  // `bytes` bytes taken whole, NULs included.
  std::optional<std::string> Bytes(TerminalAddress address, int bytes) const;
  // `bytes` bytes read at once; the text is those before the first NUL among the first
  // `length`, or all `length` when none of them is NUL.
  std::optional<std::string> Text(TerminalAddress address, int bytes, int length) const;

 private:
  bool Read(TerminalAddress address, void* out, std::size_t size) const;

  const platform::ProcessMemory* process_;
  const BlockCache* cache_;  // the process itself when it is a reading's cache
};

}  // namespace velkor
