/*
 * Turns a security index into the address of its record by reading the array's address and then
 * one 4-byte pointer from it.
 */
#pragma once
// Where security record `s` lies: [[security pointers] + 4s].

#include <cstdint>
#include <optional>

#include "reader/layout_table.h"
#include "reader/terminal_memory.h"

namespace velkor {

// Takes an array address already read, so a walk over many securities need not read it again. The
// index is not checked here; keeping it in range is up to the caller.
inline std::optional<std::uint32_t> SecurityRecordAt(const TerminalMemory& memory,
                                                     std::uint32_t security_array,
                                                     std::int64_t sec_index) {
  return memory.U32(TerminalAddress{security_array} + 4 * sec_index);
}

inline std::optional<std::uint32_t> SecurityRecord(const TerminalMemory& memory,
                                                   const LayoutRow& row, std::int64_t sec_index) {
  const auto array = memory.U32(row[kSecurityPointersAt]);
  if (!array) return std::nullopt;
  return SecurityRecordAt(memory, *array, sec_index);
}

}  // namespace velkor
