#include "practice/image/image_space.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "core/cp1251.h"

namespace velkor::image {

ImageSpace::ImageSpace(ImageMemory& memory)
    : memory_(memory), next_(memory.RecordRange().begin), end_(memory.RecordRange().end) {}

std::uint32_t ImageSpace::Allocate(std::uint32_t size) {
  const std::uint64_t at = (next_ + 7) / 8 * 8;
  if (at + size > end_) throw std::length_error("terminal image: no room left for records");
  next_ = at + size;
  const std::vector<std::uint8_t> zeros(size, 0);
  memory_.Write(static_cast<std::uint32_t>(at), zeros.data(), zeros.size());
  return static_cast<std::uint32_t>(at);
}

void ImageSpace::Text(std::uint32_t address, std::string_view utf8, std::size_t width) {
  std::string bytes = Utf8ToCp1251(utf8);
  if (bytes.size() > width) {
    throw std::invalid_argument("terminal image: text longer than its field: " + std::string(utf8));
  }
  bytes.resize(width, '\0');
  Bytes(address, bytes.data(), bytes.size());
}

}  // namespace velkor::image
