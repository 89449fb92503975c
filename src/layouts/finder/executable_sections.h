#pragma once
// The static data of the executable mapped at an image base, as its section table in the
// process's memory describes it: the sections the program may write and not execute (its
// initialised and zero-initialised data), where a program keeps its global variables.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/process_memory.h"

namespace velkor {

// [begin, end) of the process's address space.
struct AddressSpan {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;

  bool Contains(std::uint64_t address, std::uint64_t size = 1) const {
    return address >= begin && address + size <= end;
  }
};

struct DataSections {
  std::vector<AddressSpan> spans;  // in the order of the section table
  std::string error;               // why there are none, in the trader's words
};

DataSections FindDataSections(const platform::ProcessMemory& process, std::uint32_t image_base);

}  // namespace velkor
