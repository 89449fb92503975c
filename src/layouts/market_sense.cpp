/*
 * Plain range checks that tell believable market values from stray memory. Prices and steps are
 * whole numbers in the same unit, and the limits scale with the step, widened to 64 bits so the
 * products cannot overflow.
 */
#include "layouts/market_sense.h"

#include <algorithm>
#include <cstdlib>

#include "reader/terminal_records.h"

namespace velkor {
namespace {

constexpr std::int32_t kLargestStep = 1'000'000;
constexpr int kMostDecimals = 5;
constexpr std::int64_t kWidestSpreadSteps = 1000;
constexpr std::int64_t kAgreementSteps = 5;

bool OnStep(std::int64_t price, std::int32_t step) {
  return price % step == 0;
}

}  // namespace

bool StepMakesSense(std::int32_t step) {
  return step >= 1 && step <= kLargestStep;
}

bool DecimalsMakeSense(int decimals) {
  return decimals >= 0 && decimals <= kMostDecimals;
}

bool QuotesMakeSense(const BookQuotes& quotes, std::int32_t step) {
  if (!StepMakesSense(step)) return false;
  const std::int64_t bid = quotes.bid;
  const std::int64_t offer = quotes.offer;
  if (bid <= 0 || offer <= bid || offer >= records::kNoOffer) return false;
  if (!OnStep(bid, step) || !OnStep(offer, step)) return false;
  const std::int64_t spread = offer - bid;
  // The spread may be at most a fifth of the offer: 80 and 100 pass (20 * 5 = 100), while 70 and
  // 100 do not.
  return spread <= kWidestSpreadSteps * step && spread * 5 <= offer;
}

bool QuotesAgree(const BookQuotes& a, const BookQuotes& b, std::int32_t step) {
  // With a step of 10, each side may differ by up to 50.
  const std::int64_t most = kAgreementSteps * step;
  return std::llabs(std::int64_t{a.bid} - b.bid) <= most &&
         std::llabs(std::int64_t{a.offer} - b.offer) <= most;
}

bool PriceNearQuotes(std::int32_t price, const BookQuotes& quotes, std::int32_t step) {
  if (!StepMakesSense(step) || price <= 0 || !OnStep(price, step)) return false;
  const std::int64_t p = price;
  // Quotes of 100 and 110 admit prices from 25 to 440.
  return p * 4 >= quotes.bid && p <= std::int64_t{quotes.offer} * 4;
}

bool CodeLike(const std::string& text, std::size_t length) {
  if (text.size() < 2 || text.size() > length) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

}  // namespace velkor
