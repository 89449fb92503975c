/*
 * Assembles a one-page header block in a local buffer and writes it to memory in one piece. While
 * filling the section table it checks each section and tracks how far the image reaches, since the
 * total size in the optional header is known only after the last section. A bad section throws
 * before the first write, so memory is then unchanged. The zero fill comes last and wipes the
 * writable ranges, so this has to run before static data is placed in them.
 */
#include "practice/image/executable_headers.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velkor::image {
namespace {

constexpr std::uint32_t kPeOffset = 0x80;
constexpr std::uint16_t kMachineI386 = 0x14C;
constexpr std::uint16_t kOptionalHeaderBytes = 0xE0;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint32_t kSectionHeaderBytes = 40;
constexpr std::uint32_t kCodeSection = 0x60000020;      // code, execute, read
constexpr std::uint32_t kDataSection = 0xC0000040;      // initialised data, read, write
constexpr std::uint32_t kReadOnlySection = 0x40000040;  // initialised data, read
constexpr std::uint32_t kPage = 4096;

// Callers name T because it sets how many bytes the header field takes.
template <typename T>
void Put(std::vector<std::uint8_t>& bytes, std::uint32_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

}  // namespace

void WriteExecutableHeaders(ImageMemory& memory, std::uint32_t base,
                            const std::vector<Section>& sections) {
  std::vector<std::uint8_t> headers(kPage, 0);
  headers[0] = 'M';
  headers[1] = 'Z';
  Put<std::uint32_t>(headers, 0x3C, kPeOffset);
  std::memcpy(headers.data() + kPeOffset, "PE\0\0", 4);
  const std::uint32_t file_header = kPeOffset + 4;
  Put<std::uint16_t>(headers, file_header, kMachineI386);
  Put<std::uint16_t>(headers, file_header + 2, static_cast<std::uint16_t>(sections.size()));
  Put<std::uint16_t>(headers, file_header + 16, kOptionalHeaderBytes);
  const std::uint32_t optional_header = file_header + 20;
  Put<std::uint16_t>(headers, optional_header, kPe32Magic);
  Put<std::uint32_t>(headers, optional_header + 28, base);
  std::uint32_t image_end = kPage;
  std::uint32_t at = optional_header + kOptionalHeaderBytes;
  for (const Section& section : sections) {
    // The table starts at 0x80 + 4 + 20 + 0xE0 = 376, so the page has room for 93 entries of 40
    // bytes. Refusing an end below the begin keeps the size written below from wrapping.
    if (at + kSectionHeaderBytes > kPage || section.name.size() > 8 ||
        section.range.begin < base + kPage || section.range.end < section.range.begin) {
      throw std::invalid_argument("executable headers: section " + section.name);
    }
    // A name of exactly 8 bytes fills its field with no NUL after it.
    std::memcpy(headers.data() + at, section.name.data(), section.name.size());
    Put<std::uint32_t>(headers, at + 8, section.range.end - section.range.begin);
    Put<std::uint32_t>(headers, at + 12, section.range.begin - base);
    // Executable wins over writable: a section with both flags is marked as code, yet still
    // zero-filled below.
    Put<std::uint32_t>(headers, at + 36,
                       section.executable ? kCodeSection
                       : section.writable ? kDataSection
                                          : kReadOnlySection);
    image_end = std::max(image_end, section.range.end - base);
    at += kSectionHeaderBytes;
  }
  // Rounded up to whole pages: an end at 0x2345 gives 0x3000.
  Put<std::uint32_t>(headers, optional_header + 56, (image_end + kPage - 1) / kPage * kPage);
  memory.Write(base, headers.data(), headers.size());
  for (const Section& section : sections) {
    if (!section.writable) continue;
    const std::vector<std::uint8_t> zeros(section.range.end - section.range.begin, 0);
    memory.Write(section.range.begin, zeros.data(), zeros.size());
  }
}

}  // namespace velkor::image
