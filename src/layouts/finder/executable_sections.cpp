/*
 * Walks the headers of a 32-bit executable in another process's memory, from the DOS header
 * through the PE header to the section table, and collects the address ranges of its writable,
 * non-executable sections. Each step checks what the next one relies on, and a header that doesn't
 * fit ends the walk with an error and no spans. Only the first page of the image is read.
 */
#include "layouts/finder/executable_sections.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace velkor {
namespace {

// The parts of the headers read here, as the executable format lays them out.
constexpr std::uint32_t kPeOffsetAt = 0x3C;
constexpr std::uint32_t kFileHeaderBytes = 20;
constexpr std::uint32_t kSectionCountAt = 2;         // in the file header
constexpr std::uint32_t kOptionalHeaderSizeAt = 16;  // in the file header
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint32_t kSectionHeaderBytes = 40;
constexpr std::uint32_t kVirtualSizeAt = 8;
constexpr std::uint32_t kVirtualAddressAt = 12;
constexpr std::uint32_t kCharacteristicsAt = 36;
constexpr std::uint32_t kWritable = 0x80000000;
constexpr std::uint32_t kExecutable = 0x20000000;
constexpr std::uint32_t kPage = 4096;
constexpr std::uint32_t kMostSections = 96;
// A larger data section than this is not a terminal's.
constexpr std::uint32_t kLargestSection = 256u << 20;

// Copies the bytes because a header field may lie at an unaligned offset. There is no bounds
// check: the caller makes sure that `at` plus the size of T stays within the vector.
template <typename T>
T At(const std::vector<std::uint8_t>& bytes, std::uint32_t at) {
  T value{};
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

DataSections FindDataSections(const platform::ProcessMemory& process, std::uint32_t image_base) {
  DataSections found;
  const auto fail = [&found](std::string why) {
    found.spans.clear();
    found.error = std::move(why);
    return found;
  };
  std::vector<std::uint8_t> dos(64);
  if (!process.Read(image_base, dos.data(), dos.size()) || dos[0] != 'M' || dos[1] != 'Z')
    return fail("нет исполняемого файла по адресу " + Hex(image_base));
  const auto pe = At<std::uint32_t>(dos, kPeOffsetAt);
  // Leaves at least 256 bytes of the page after the PE offset, enough for the signature, the file
  // header and the optional header's magic, which are read before the table's bounds are checked.
  if (pe == 0 || pe > kPage - 256) return fail("заголовок исполняемого файла не читается");
  std::vector<std::uint8_t> headers(kPage - pe);
  if (!process.Read(image_base + pe, headers.data(), headers.size()) ||
      std::memcmp(headers.data(), "PE\0\0", 4) != 0) {
    return fail("заголовок исполняемого файла не читается");
  }
  const std::uint32_t file_header = 4;
  const auto sections = At<std::uint16_t>(headers, file_header + kSectionCountAt);
  const auto optional_size = At<std::uint16_t>(headers, file_header + kOptionalHeaderSizeAt);
  const std::uint32_t optional_header = file_header + kFileHeaderBytes;
  const std::uint32_t table = optional_header + optional_size;
  // The magic admits 32-bit images only. The whole table must lie in the bytes read: with a PE
  // offset of 0x100 there are 3840, and an optional header of 224 bytes puts the table at 248,
  // leaving room for 89 sections.
  if (optional_size < 2 || At<std::uint16_t>(headers, optional_header) != kPe32Magic ||
      sections == 0 || sections > kMostSections ||
      table + std::uint64_t{sections} * kSectionHeaderBytes > headers.size()) {
    return fail("таблица секций исполняемого файла не читается");
  }
  for (std::uint32_t i = 0; i < sections; ++i) {
    const std::uint32_t at = table + i * kSectionHeaderBytes;
    const auto flags = At<std::uint32_t>(headers, at + kCharacteristicsAt);
    if ((flags & kWritable) == 0 || (flags & kExecutable) != 0) continue;
    const auto size = At<std::uint32_t>(headers, at + kVirtualSizeAt);
    const auto offset = At<std::uint32_t>(headers, at + kVirtualAddressAt);
    const std::uint64_t begin = std::uint64_t{image_base} + offset;
    // Rounds the size up to whole pages: 0x1234 bytes take 0x2000. The sum is made in 64 bits so
    // that it can't wrap before the check below.
    const std::uint64_t end = begin + (std::uint64_t{size} + kPage - 1) / kPage * kPage;
    // An empty or oversized section is passed over without failing the search; the others still
    // count.
    if (size == 0 || size > kLargestSection || end > 0x100000000ull) continue;
    found.spans.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)});
  }
  if (found.spans.empty()) return fail("в исполняемом файле нет секций данных");
  return found;
}

}  // namespace velkor
