#pragma once
// A terminal image in sparse memory, built with the practice image writer at one layout.

#include <cstdint>

#include "platform/headless/sparse_memory.h"
#include "practice/image/terminal_image.h"
#include "support/sparse_image_memory.h"

namespace velkor {

struct TerminalFixture {
  explicit TerminalFixture(int layout) : layout(layout), image(image_memory, layout) {}

  const platform::ProcessMemory* process() const { return &memory; }
  std::uint32_t Dword(std::uint32_t address) const {
    std::uint32_t value = 0;
    memory.Read(address, &value, 4);
    return value;
  }
  // The reads `call` makes of the terminal's memory.
  template <typename Call>
  std::uint64_t ReadsOf(Call&& call) {
    memory.ResetReads();
    call();
    return memory.Reads();
  }

  int layout;
  platform::SparseMemory memory;
  image::SparseImageMemory image_memory{memory};
  image::TerminalImage image;
};

}  // namespace velkor
