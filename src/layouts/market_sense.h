#pragma once
// What a contract's parameters, quotes and codes look like when they were read from the right
// place: the tests a layout that is not built in must pass before anything trades on it, and by
// which the finder tells the terminal's tables from look-alikes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "reader/quote_readers.h"

namespace velkor {

// A price step is a whole number of the last decimal place, at least 1.
bool StepMakesSense(std::int32_t step);
// The program scales prices of 0 to 5 decimals.
bool DecimalsMakeSense(int decimals);
// Both above 0 and below the book's "no offer", the bid below the offer, both on the price step,
// and the spread no wider than a thousand steps or a fifth of the offer.
bool QuotesMakeSense(const BookQuotes& quotes, std::int32_t step);
// Two readings of one market taken a moment apart: each side within a few steps of the other.
bool QuotesAgree(const BookQuotes& a, const BookQuotes& b, std::int32_t step);
// A price the contract may have traded at today, near its quotes: a quarter to four times them,
// and on the step.
bool PriceNearQuotes(std::int32_t price, const BookQuotes& quotes, std::int32_t step);
// A text a terminal keeps as a code, an account or a column name: two to `length` letters,
// digits, '_', '-' or '.'.
bool CodeLike(const std::string& text, std::size_t length);

}  // namespace velkor
