/*
 * Finds the index of a class, security or column by its text, and reads a security's price step
 * and decimals by index. The searches convert the wanted UTF-8 text to CP1251 to compare it with
 * the terminal's bytes, and refuse text longer than the field before reading anything. Each then
 * walks a record list to its end, where a later match replaces an earlier one and a failed read
 * stops the walk but keeps the match so far. The searches return -1 when nothing is found, the
 * price reads 0.
 */
#include "reader/lookups.h"

#include <optional>
#include <string>

#include "core/cp1251.h"
#include "reader/layout_table.h"
#include "reader/record_list.h"
#include "reader/security_records.h"
#include "reader/terminal_records.h"

namespace velkor {

using namespace records;

int FindClassIndex(const platform::ProcessMemory* process, std::string_view class_code,
                   LayoutRef layout) {
  const LayoutRow* row = layout.row();
  const std::string wanted = Utf8ToCp1251(class_code);
  // Only the first 10 bytes of a class record are compared, so a longer code never matches.
  if (row == nullptr || wanted.size() > kClassCodeLength) return -1;
  const TerminalMemory memory(process);
  // The class-pointer array lies at the row's address itself, while the column names below are
  // reached through a pointer stored at theirs.
  const auto classes = RecordList::AtArray(memory, (*row)[kClassCountAt], (*row)[kClassPointersAt]);
  int result = -1;
  for (std::int32_t i = 0; i < classes.size(); ++i) {
    const auto record = classes.At(i);
    if (!record) break;
    const auto code =
        memory.Text(TerminalAddress{*record} + kClassCodeOffset, kClassCodeBytes, kClassCodeLength);
    if (!code) break;
    // No early exit: with matches at 2 and 5 the result is 5, but if record 4 cannot be read it is
    // 2.
    if (*code == wanted) result = i;
  }
  return result;
}

int FindSecurityIndex(const platform::ProcessMemory* process, int class_index,
                      std::string_view sec_code, LayoutRef layout) {
  const LayoutRow* row = layout.row();
  const std::string wanted = Utf8ToCp1251(sec_code);
  // A -1 from FindClassIndex can be passed straight in; it ends here without a read.
  if (row == nullptr || class_index < 0 || wanted.size() > kSecurityCodeBytes) return -1;
  const TerminalMemory memory(process);
  // The hash of the code picks the bucket. Counts lie 12 bytes apart, so bucket 3 has its count 36
  // bytes past the row's address, and the pointer to its entries lies kBucketEntriesBeforeCount
  // bytes before that count.
  const TerminalAddress count_at = TerminalAddress{(*row)[kSecurityHashAt]} +
                                   kBucketBytes * TerminalAddress{SecurityBucket(wanted)};
  // The entries are security indexes, not record addresses, hence kNumbers; each is turned into a
  // record through the security-pointer array.
  const auto entries = RecordList::ThroughPointer(
      memory, count_at, count_at - kBucketEntriesBeforeCount, RecordList::Elements::kNumbers);
  std::optional<std::uint32_t> securities;  // read once, when the bucket has entries
  int result = -1;
  for (std::int32_t j = 0; j < entries.size(); ++j) {
    const auto sec_index = entries.At(j);
    if (!sec_index) break;
    if (!securities) securities = memory.U32((*row)[kSecurityPointersAt]);
    if (!securities) break;
    const auto record = SecurityRecordAt(memory, *securities, *sec_index);
    if (!record) break;
    const auto record_class = memory.I32(TerminalAddress{*record} + (*row)[kSecurityClassOffset]);
    if (!record_class) break;
    // The bucket depends on the code alone, so securities of other classes can share it. Testing
    // the class first spares them the text read.
    if (*record_class != class_index) continue;
    const auto code = memory.Text(TerminalAddress{*record} + kSecurityCodeOffset,
                                  kSecurityCodeBytes, kSecurityCodeBytes);
    if (!code) break;
    // A readable record lies below 4 GiB, so its index is below 2^30 and fits an int.
    if (*code == wanted) result = static_cast<int>(*sec_index);
  }
  return result;
}

int FindColumnIndex(const platform::ProcessMemory* process, std::string_view name,
                    LayoutRef layout) {
  const LayoutRow* row = layout.row();
  const std::string wanted = Utf8ToCp1251(name);
  if (row == nullptr || wanted.size() > kColumnNameBytes) return -1;
  const TerminalMemory memory(process);
  const auto columns =
      RecordList::ThroughPointer(memory, (*row)[kColumnCountAt], (*row)[kColumnNamesAt]);
  int result = -1;
  for (std::int32_t i = 0; i < columns.size(); ++i) {
    const auto record = columns.At(i);
    if (!record) break;
    // The name starts at the first byte of its record, so no offset is added.
    const auto column = memory.Text(*record, kColumnNameBytes, kColumnNameBytes);
    if (!column) break;
    if (*column == wanted) result = i;
  }
  return result;
}

std::int32_t ReadPriceStep(const platform::ProcessMemory* process, int sec_index,
                           LayoutRef layout) {
  const LayoutRow* row = layout.row();
  if (row == nullptr || sec_index < 0) return 0;
  const TerminalMemory memory(process);
  const auto record = SecurityRecord(memory, *row, sec_index);
  if (!record) return 0;
  // A stored step of 0 and a failed read look the same to the caller.
  return memory.I32(TerminalAddress{*record} + kSecurityPriceStepOffset).value_or(0);
}

int ReadPriceDecimals(const platform::ProcessMemory* process, int sec_index, LayoutRef layout) {
  const LayoutRow* row = layout.row();
  if (row == nullptr || sec_index < 0) return 0;
  const TerminalMemory memory(process);
  const auto record = SecurityRecord(memory, *row, sec_index);
  if (!record) return 0;
  // The field is an unsigned 16-bit number, so the result is never negative.
  return memory.U16(TerminalAddress{*record} + kSecurityDecimalsOffset).value_or(0);
}

}  // namespace velkor
