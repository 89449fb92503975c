#pragma once
// The headers of a 32-bit Windows executable as the system maps them at its image base: the DOS
// stub's pointer to the PE signature, the file header, the optional header and the section table.
// A native test's sparse image gets them so that a reader can find the executable's data
// sections as it does in a running terminal; the practice terminal has its own, from its linker.

#include <cstdint>
#include <string>
#include <vector>

#include "practice/image/image_memory.h"

namespace velkor::image {

struct Section {
  std::string name;    // up to 8 bytes
  AddressRange range;  // in memory, page-aligned, above the image base
  bool writable = false;
  bool executable = false;
};

// Writes the headers at `base` and zero-fills every writable section, so that the static data is
// there to read whatever the image writes into it later.
void WriteExecutableHeaders(ImageMemory& memory, std::uint32_t base,
                            const std::vector<Section>& sections);

}  // namespace velkor::image
