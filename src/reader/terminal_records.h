#pragma once
// The terminal's records as far as this program reads them: field offsets and widths, the two
// trade/order table walks, the security hash, and the values a reader gives when it finds
// nothing. The readers and the practice image writer share these.

#include <cstdint>
#include <string_view>

namespace velkor::records {

// Texts are Windows-1251 bytes, NUL-padded.
inline constexpr int kClassCodeOffset = 4;   // class record
inline constexpr int kClassCodeBytes = 12;   // read whole ...
inline constexpr int kClassCodeLength = 10;  // ... compared up to the first NUL among these

inline constexpr int kSecurityCodeOffset = 8;  // security record
inline constexpr int kSecurityCodeBytes = 12;
inline constexpr int kSecurityPriceStepOffset = 72;  // signed dword
inline constexpr int kSecurityDecimalsOffset = 94;   // unsigned 16-bit
// The class index lies at the layout's kSecurityClassOffset (144).
inline constexpr int kSecurityRecordBytes = 148;

inline constexpr int kColumnNameBytes = 25;  // column-name record, from +0

inline constexpr int kDescriptorTypeOffset = 4;    // 16-bit; bit 0 set: double values
inline constexpr int kDescriptorSlotOffset = 442;  // signed 16-bit
inline constexpr int kDescriptorRecordBytes = 444;
inline constexpr std::uint16_t kDoubleColumnType = 1;

inline constexpr int kValueIntegersOffset = 36;  // + 4 * slot
inline constexpr int kValueDoublesOffset = 296;  // + 8 * slot

inline constexpr int kPositionAccountOffset = 17;
inline constexpr int kPositionCodeOffset = 30;
inline constexpr int kPositionTextBytes = 12;   // read whole ...
inline constexpr int kPositionTextLength = 11;  // ... compared up to the first NUL among these
inline constexpr int kPositionNetOffset = 68;   // signed dword
inline constexpr int kPositionRecordBytes = 72;

// Trade records: direction, security index, price and quantity at the layout's columns 19-22.
inline constexpr std::uint16_t kBuy = 0;  // any other direction is a sell

inline constexpr int kOrderNumberOffset = 8;  // double
inline constexpr int kOrderFlagsOffset = 20;  // dword
inline constexpr std::uint32_t kOrderActiveFlag = 1;

inline constexpr int kBookNextOffset = 0;
inline constexpr int kBookSecurityOffset = 4;
inline constexpr int kBookLevelsOffset = 8;
inline constexpr int kBookLevelCountOffset = 12;
inline constexpr int kBookNodeBytes = 16;
inline constexpr int kLevelPriceOffset = 0;     // signed dword
inline constexpr int kLevelOfferedOffset = 12;  // dword; 0 on the bid side
inline constexpr int kLevelBytes = 16;

inline constexpr int kVersionTextBytes = 12;

// The newer walk: table object T; count := [T + 52]; block D := [[[[T + 40] + 60]] + 12];
// record i at D + 400 + stride * i.
inline constexpr int kTableCountOffset = 52;
inline constexpr int kTableFirstLinkOffset = 40;
inline constexpr int kTableSecondLinkOffset = 60;
inline constexpr int kTableBlockOffset = 12;
inline constexpr int kBlockFirstRecordOffset = 400;
inline constexpr int kTradeStride = 384;
inline constexpr int kOrderStride = 264;

// The security hash table: 20011 buckets of 12 bytes; the count of bucket h lies at
// kSecurityHashAt + 12h, its entry array pointer 4 bytes before.
inline constexpr std::uint32_t kSecurityBuckets = 20011;
inline constexpr int kBucketBytes = 12;
inline constexpr int kBucketEntriesBeforeCount = 4;

// Byte i (1-based, unsigned) of the code adds b << (3i mod 32), in wrapping 32-bit arithmetic.
constexpr std::uint32_t SecurityCodeHash(std::string_view code_bytes) {
  std::uint32_t sum = 0;
  std::uint32_t position = 0;
  for (const char c : code_bytes) {
    ++position;
    sum += static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << ((3 * position) % 32);
  }
  return sum;
}
constexpr std::uint32_t SecurityBucket(std::string_view code_bytes) {
  return SecurityCodeHash(code_bytes) % kSecurityBuckets;
}

// What the book reader gives for a side it cannot find.
inline constexpr std::int32_t kNoBid = 0;
inline constexpr std::int32_t kNoOffer = 99999999;

}  // namespace velkor::records
