#pragma once
// Why the market refused a transaction, and the message the trader reads about it.

#include <string>

namespace velkor::market {

enum class RefusalReason {
  // The text itself cannot be read.
  kMalformedText = 1,
  kTextTooLong,
  kMissingKey,      // detail: the key
  kDuplicateKey,    // detail: the key
  kUnsupportedKey,  // detail: the key
  kBadValue,        // detail: the key
  kUnknownAction,
  // The text is readable but the market will not carry it out.
  kUnknownContract,
  kLimitOrdersOnly,
  kNonPositiveQuantity,
  kQuantityTooLarge,
  kNonPositivePrice,
  kPriceOffStep,  // detail: the step, as the trader reads prices
  kPriceOutOfRange,
  kUnknownOrder,    // detail: the order number
  kOrderNotActive,  // detail: the order number
  kUnsupportedMode,
  kCrossTrade,
  kPositionLimit,
};

struct Refusal {
  RefusalReason reason = RefusalReason::kMalformedText;
  std::string detail;  // what the message names, when the reason has something to name
};

// True for the reasons of a text that could not be read at all.
bool IsTextError(RefusalReason reason);

// A Russian sentence in UTF-8 that tells the trader why.
std::string RefusalMessage(const Refusal& refusal);

}  // namespace velkor::market
