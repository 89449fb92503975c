// Every reader of the terminal's memory over an image the fuzzer damages: a small terminal is
// written at one of the known layouts, then the input overwrites bytes where the readers read
// (or anywhere), and makes ranges unreadable. Whatever the memory holds, every reader ends after
// a bounded number of reads with a value of its documented range.
//
// Input: a header of six bytes (the layout, a class index, a security index, a column, a base
// position and a price step for the calls that take them), then patches of
//   [kind] [selector: 2 bytes] [argument] [bytes...]
// where kind & 3 is 0: write at a read address + argument, 1: write at a read address + 4 x
// argument, 2: make 16 x (argument + 1) bytes at a read address unreadable, 3: write at the
// 32-bit address that follows instead of the selector and argument; (kind >> 2) & 7 is the
// number of bytes to write, less one. The read addresses are those the readers make over the
// undamaged image, in order of address.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/common/fuzz_input.h"
#include "platform/headless/sparse_memory.h"
#include "reader/lookups.h"
#include "reader/quote_readers.h"
#include "reader/terminal_discovery.h"
#include "reader/trade_readers.h"
#include "support/sparse_image_memory.h"
#include "support/terminal_scene.h"

namespace {

using namespace velkor;

// An older and a newer layout of each walk of the trades and orders.
constexpr std::array<int, 4> kLayouts = {1, 22, 23, 30};
// Far beyond what any walk over this image needs; a walk that gets here has no bound.
constexpr std::uint64_t kMostReads = 1u << 20;

// Remembers every address read through it.
class RecordingMemory final : public platform::ProcessMemory {
 public:
  explicit RecordingMemory(const platform::ProcessMemory& memory) : memory_(memory) {}
  bool Read(std::uint32_t address, void* out, std::size_t size) const override {
    addresses_.push_back(address);
    return memory_.Read(address, out, size);
  }
  std::vector<std::uint32_t> Addresses() const {
    std::vector<std::uint32_t> sorted = addresses_;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
  }

 private:
  const platform::ProcessMemory& memory_;
  mutable std::vector<std::uint32_t> addresses_;
};

// The undamaged image of a layout, and where its readers read.
struct Baseline {
  explicit Baseline(int layout) : layout(layout) {
    image::SparseImageMemory writer(memory);
    image::TerminalImage image(writer, layout);
    reader_test::WriteScene(image);
  }
  int layout;
  platform::SparseMemory memory;
  std::vector<std::uint32_t> read_addresses;
};

// The baseline with the input's patches over it: a later patch wins, a hole reads as nothing.
class PatchedMemory final : public platform::ProcessMemory {
 public:
  explicit PatchedMemory(const platform::ProcessMemory& baseline) : baseline_(baseline) {}

  void Write(std::uint32_t address, const std::uint8_t* bytes, std::size_t size) {
    patches_.push_back({address, std::vector<std::uint8_t>(bytes, bytes + size)});
  }
  void MakeUnreadable(std::uint32_t address, std::uint32_t size) {
    holes_.push_back({address, std::uint64_t{address} + size});
  }

  bool Read(std::uint32_t address, void* out, std::size_t size) const override {
    if (++reads_ > kMostReads) fuzz::Fail("a walk without a bound");
    const std::uint64_t begin = address;
    const std::uint64_t end = begin + size;
    if (end > 0x100000000ull) return false;
    for (const Range& hole : holes_)
      if (begin < hole.end && hole.begin < end) return false;
    auto* bytes = static_cast<std::uint8_t*>(out);
    for (std::uint64_t at = begin; at < end; ++at) {
      const auto byte = static_cast<std::uint32_t>(at);
      if (!PatchedByte(byte, bytes[at - begin]) && !baseline_.Read(byte, &bytes[at - begin], 1))
        return false;
    }
    return true;
  }

 private:
  struct Patch {
    std::uint32_t address;
    std::vector<std::uint8_t> bytes;
  };
  struct Range {
    std::uint64_t begin;
    std::uint64_t end;
  };

  bool PatchedByte(std::uint32_t address, std::uint8_t& out) const {
    for (auto it = patches_.rbegin(); it != patches_.rend(); ++it) {
      const std::uint64_t offset = std::uint64_t{address} - it->address;
      if (address >= it->address && offset < it->bytes.size()) {
        out = it->bytes[offset];
        return true;
      }
    }
    return false;
  }

  const platform::ProcessMemory& baseline_;
  std::vector<Patch> patches_;
  std::vector<Range> holes_;
  mutable std::uint64_t reads_ = 0;
};

struct Arguments {
  int class_index;
  int sec_index;
  int column;
  std::int32_t base;
  std::int32_t step;
};

// Every reader once, in the order the program uses them, each result held to its range.
void ReadEverything(const platform::ProcessMemory* p, int layout, const Arguments& given) {
  const std::string version = ReadTerminalVersion(p, layout);
  fuzz::Require(version.empty() || version.size() == 12, "a version text of 12 bytes or none");

  const int class_index = FindClassIndex(p, "SPBFUT", layout);
  fuzz::Require(class_index >= -1, "a class index or -1");
  for (const int in_class : {class_index, given.class_index}) {
    const int sec_index = FindSecurityIndex(p, in_class, "RIZ1", layout);
    fuzz::Require(sec_index >= -1, "a security index or -1");
    for (const int security : {sec_index, given.sec_index}) {
      const std::int32_t step = ReadPriceStep(p, security, layout);
      const int decimals = ReadPriceDecimals(p, security, layout);
      fuzz::Require(decimals >= 0 && decimals <= 65535, "decimals of 16 bits");
      for (const int column :
           {FindColumnIndex(p, "bid", layout), FindColumnIndex(p, "offer", layout), given.column})
        ReadTableQuote(p, in_class, security, column, layout);
      ReadBookQuotes(p, security, layout);
      const std::int32_t position = SumTrades(
          p, security, layout, ReadPositionTable(p, "RIZ1", reader_test::kAccount, layout));
      for (const std::int32_t price_step : {step, given.step}) {
        for (const std::int32_t lots : {position, given.base}) {
          const std::int32_t average = ReadAveragePrice(p, security, lots, layout, price_step);
          fuzz::Require(lots != 0 || average == 0, "no average price for a flat position");
          fuzz::Require(price_step == 0 || price_step == 1 || average % price_step == 0,
                        "an average price on the step");
        }
      }
    }
  }
  const double order = FindLastActiveOrder(p, "RIZ1", layout);
  fuzz::Require(std::isfinite(order), "a finite order number");
}

const Baseline& BaselineOf(std::size_t pick) {
  static std::array<std::unique_ptr<Baseline>, kLayouts.size()> baselines;
  std::unique_ptr<Baseline>& baseline = baselines[pick];
  if (!baseline) {
    baseline = std::make_unique<Baseline>(kLayouts[pick]);
    RecordingMemory recording(baseline->memory);
    ReadEverything(&recording, baseline->layout, Arguments{1, 1, 1, 0, 10});
    baseline->read_addresses = recording.Addresses();
  }
  return *baseline;
}

// The input's bytes in order; past the end, zeros.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
  std::uint32_t Dword() { return Word() | static_cast<std::uint32_t>(Word()) << 16; }
  std::vector<std::uint8_t> Bytes(std::size_t count) {
    std::vector<std::uint8_t> bytes;
    while (bytes.size() < count)
      bytes.push_back(Byte());
    return bytes;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const Baseline& baseline = BaselineOf(input.Byte() % kLayouts.size());
  Arguments given{static_cast<std::int8_t>(input.Byte()), static_cast<std::int8_t>(input.Byte()),
                  static_cast<std::int8_t>(input.Byte()), static_cast<std::int8_t>(input.Byte()),
                  static_cast<std::int8_t>(input.Byte())};
  PatchedMemory memory(baseline.memory);
  const auto& hot = baseline.read_addresses;
  for (int patches = 0; patches < 32 && !input.empty(); ++patches) {
    const std::uint8_t kind = input.Byte();
    const std::size_t count = ((kind >> 2) & 7) + 1;
    if ((kind & 3) == 3) {
      const std::uint32_t address = input.Dword();
      memory.Write(address, input.Bytes(count).data(), count);
      continue;
    }
    const std::uint32_t at = hot[input.Word() % hot.size()];
    const auto argument = static_cast<std::int8_t>(input.Byte());
    if ((kind & 3) == 2) {
      memory.MakeUnreadable(at, 16u * (static_cast<std::uint8_t>(argument) + 1u));
    } else {
      const std::int64_t shift = (kind & 3) == 1 ? 4 * argument : argument;
      memory.Write(static_cast<std::uint32_t>(at + shift), input.Bytes(count).data(), count);
    }
  }
  ReadEverything(&memory, baseline.layout, given);
  return 0;
}
