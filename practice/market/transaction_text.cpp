/*
 * Cuts a text such as "A=1; B=2;" into key and value views in a single pass that ends at the first
 * fault. SplitTransactionText takes off one pair at a time, trims and checks it, then asks Find
 * whether the key is already stored before adding it.
 */
#include "practice/market/transaction_text.h"

#include <string>

namespace velkor::market {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

bool IsKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsValueCharacter(char c) {
  // Where char is signed, a byte from 0x80 up would be negative and fail the range test; as
  // unsigned it passes, so text beyond ASCII is accepted.
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x20 && byte != 0x7F && c != '=') || c == '\t';
}

bool IsKey(std::string_view key) {
  if (key.empty()) return false;
  for (const char c : key)
    if (!IsKeyCharacter(c)) return false;
  return true;
}

// An empty value passes, so "KEY=" is a valid pair.
bool IsValue(std::string_view value) {
  for (const char c : value)
    if (!IsValueCharacter(c)) return false;
  return true;
}

}  // namespace

std::optional<std::string_view> TransactionText::Find(std::string_view key) const {
  for (const TransactionField& field : fields)
    if (field.key == key) return field.value;
  return std::nullopt;
}

TransactionText SplitTransactionText(std::string_view text) {
  TransactionText result;
  if (text.size() > kMaxTransactionLength) {
    result.refusal = Refusal{RefusalReason::kTextTooLong, {}};
    return result;
  }
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    const std::string_view pair = text.substr(0, end);
    // The last pair may lack its ';'. npos + 1 wraps to 0, so without this test the same text
    // would be read again.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (Trim(pair).empty()) continue;  // ";;" or blanks after the last ';'

    // Splits at the first '='; in "A=1=2" the second one stays in the value, and IsValue refuses
    // it.
    const std::size_t equals = pair.find('=');
    const std::string_view key = Trim(pair.substr(0, equals));
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : Trim(pair.substr(equals + 1));
    if (equals == std::string_view::npos || !IsKey(key) || !IsValue(value)) {
      result.refusal = Refusal{RefusalReason::kMalformedText, {}};
      return result;
    }
    if (result.Find(key)) {
      result.refusal = Refusal{RefusalReason::kDuplicateKey, std::string(key)};
      return result;
    }
    result.fields.push_back({key, value});
  }
  if (result.fields.empty()) result.refusal = Refusal{RefusalReason::kMalformedText, {}};
  return result;
}

}  // namespace velkor::market
