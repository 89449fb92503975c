#pragma once
// A terminal image in sparse memory, built with the practice image writer at one layout.

#include <cstdint>
#include <memory>

#include "platform/headless/sparse_memory.h"
#include "practice/image/terminal_image.h"
#include "reader/terminal.h"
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
  // This memory as a found terminal of generation `generation`, its quote columns set.
  std::shared_ptr<Terminal> MakeTerminal(std::uint64_t generation = 1, int bid_column = 0,
                                         int offer_column = 1,
                                         platform::WindowHandle window = 0x7000) const {
    const std::shared_ptr<const platform::ProcessMemory> process(
        std::shared_ptr<const platform::ProcessMemory>{}, &memory);
    auto terminal = std::make_shared<Terminal>(window, 4242, process, layout, generation);
    terminal->SetQuoteColumns(bid_column, offer_column);
    return terminal;
  }

  int layout;
  platform::SparseMemory memory;
  image::SparseImageMemory image_memory{memory};
  image::TerminalImage image;
};

}  // namespace velkor
