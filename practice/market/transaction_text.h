#pragma once
// Splits a transaction text, KEY=VALUE pairs each ended by ';', into its fields. Blanks around
// keys and values are ignored; a key is capital letters, digits and '_'; a value holds no control
// byte, '=' or ';'. Every key may appear once.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "practice/market/refusal.h"

namespace velkor::market {

// Far beyond any real transaction; a longer text is refused before it is looked at.
inline constexpr std::size_t kMaxTransactionLength = 1024;

struct TransactionField {
  std::string_view key;
  std::string_view value;
};

// The fields view the text they were split from.
struct TransactionText {
  std::optional<Refusal> refusal;        // set when the text is not well formed
  std::vector<TransactionField> fields;  // on a refusal, the fields read before the fault

  // The value of `key`, when the text has it.
  std::optional<std::string_view> Find(std::string_view key) const;
};

TransactionText SplitTransactionText(std::string_view text);

}  // namespace velkor::market
