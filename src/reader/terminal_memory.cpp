/*
 * Every typed read funnels into one private Read, which checks the range and then asks the
 * process, so a failure comes back as an empty optional and never as a zero that could pass for
 * data. The two Expect calls read nothing themselves: they pass hints to the block cache when the
 * process is one, and do nothing otherwise.
 */
#include "reader/terminal_memory.h"

#include "reader/block_cache.h"

#include <algorithm>
#include <bit>

namespace velkor {
namespace {

constexpr TerminalAddress kAddressSpaceEnd = TerminalAddress{1} << 32;
// The terminal's numbers are little-endian, and are copied as they lie.
static_assert(std::endian::native == std::endian::little);

}  // namespace

// The cast yields null for a plain process as well as for a null one, so the hints need no other
// test.
TerminalMemory::TerminalMemory(const platform::ProcessMemory* process)
    : process_(process), cache_(dynamic_cast<const BlockCache*>(process)) {}

void TerminalMemory::ExpectTable(TerminalAddress begin, TerminalAddress end) const {
  if (cache_ != nullptr) cache_->ExpectTable(begin, end);
}

void TerminalMemory::ExpectRecord(std::uint32_t address) const {
  if (cache_ != nullptr) cache_->ExpectRecord(address);
}

bool TerminalMemory::Read(TerminalAddress address, void* out, std::size_t size) const {
  // The end may equal the limit: 4 bytes at 0xFFFFFFFC pass, while at 0xFFFFFFFD they would end
  // one past it and are refused. This check also makes the narrowing cast below lossless.
  if (process_ == nullptr || address < 0 ||
      address + static_cast<TerminalAddress>(size) > kAddressSpaceEnd) {
    return false;
  }
  return process_->Read(static_cast<std::uint32_t>(address), out, size);
}

std::optional<std::uint32_t> TerminalMemory::U32(TerminalAddress address) const {
  std::uint32_t value = 0;
  if (!Read(address, &value, sizeof value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> TerminalMemory::I32(TerminalAddress address) const {
  std::int32_t value = 0;
  if (!Read(address, &value, sizeof value)) return std::nullopt;
  return value;
}

std::optional<std::uint16_t> TerminalMemory::U16(TerminalAddress address) const {
  std::uint16_t value = 0;
  if (!Read(address, &value, sizeof value)) return std::nullopt;
  return value;
}

std::optional<std::int16_t> TerminalMemory::I16(TerminalAddress address) const {
  std::int16_t value = 0;
  if (!Read(address, &value, sizeof value)) return std::nullopt;
  return value;
}

std::optional<double> TerminalMemory::F64(TerminalAddress address) const {
  double value = 0;
  if (!Read(address, &value, sizeof value)) return std::nullopt;
  return value;
}

std::optional<std::string> TerminalMemory::Bytes(TerminalAddress address, int bytes) const {
  std::string text(static_cast<std::size_t>(bytes), '\0');
  if (!Read(address, text.data(), text.size())) return std::nullopt;
  return text;
}

std::optional<std::string> TerminalMemory::Text(TerminalAddress address, int bytes,
                                                int length) const {
  auto text = Bytes(address, bytes);
  if (!text) return std::nullopt;
  text->resize(static_cast<std::size_t>(std::min(bytes, length)));
  // Without a NUL, find gives npos, the largest size, and min keeps the whole text. With 12 bytes
  // read, a length of 11 and a NUL at index 4, the text shrinks to 11 and then to 4.
  text->resize(std::min(text->size(), text->find('\0')));
  return text;
}

}  // namespace velkor
