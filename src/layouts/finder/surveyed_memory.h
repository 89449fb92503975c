#pragma once
// The terminal's memory as the finder reads it: where its readable regions lie, asked once at
// the start; the executable's data sections read whole; and every other read served from
// blocks of 64 KiB cut to their region, each read once. The finder follows pointers from
// hundreds of thousands of dwords, and under Wine a call of the other process costs as much as
// reading 40 KiB, so a pointer into memory that is not there is told from the map, never from a
// failed read, and a block once read serves every later pointer into it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "layouts/finder/executable_sections.h"
#include "platform/process_memory.h"

namespace velkor {

class SurveyedMemory final : public platform::ProcessMemory {
 public:
  // Reads the map and the data sections now; `process` outlives this.
  SurveyedMemory(const platform::ProcessMemory& process, std::vector<AddressSpan> data_sections);

  bool Read(std::uint32_t address, void* out, std::size_t size) const override;
  bool Ended() const override { return process_.Ended(); }

  // Whether `size` bytes at `address` lie in readable memory, by the map (by trying, where the
  // system gave none).
  bool Readable(std::uint64_t address, std::uint64_t size = 4) const;

  // The data sections, and their dwords (an address must lie in them, 4-aligned).
  const std::vector<AddressSpan>& Sections() const { return sections_; }
  bool InSections(std::uint64_t address, std::uint64_t size = 4) const;
  std::uint32_t SectionDword(std::uint32_t address) const;

  // The calls made of the terminal's process so far.
  std::uint64_t Calls() const { return calls_; }

 private:
  static constexpr std::uint32_t kBlock = 64 * 1024;
  static constexpr std::uint32_t kPage = 4096;
  static constexpr std::size_t kMostKeptBytes = 256u << 20;

  void MapRegions();
  const std::vector<std::uint8_t>* BlockAt(std::uint32_t block_start) const;
  const AddressSpan* SectionOf(std::uint64_t address, std::uint64_t size) const;

  const platform::ProcessMemory& process_;
  std::vector<AddressSpan> sections_;
  std::vector<std::vector<std::uint8_t>> section_bytes_;
  bool mapped_ = false;                // the system told where memory lies
  std::vector<AddressSpan> readable_;  // sorted, when mapped
  mutable std::map<std::uint32_t, std::vector<std::uint8_t>> blocks_;  // empty: unreadable
  mutable std::size_t kept_bytes_ = 0;
  mutable std::uint64_t calls_ = 0;
};

}  // namespace velkor
