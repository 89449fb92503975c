/*
 * Picks the word's form from the last two digits of the count, its sign aside.
 */
#include "core/russian_plural.h"

namespace velkor {

std::string Counted(long long count, const char* one, const char* few, const char* many) {
  const long long n = count < 0 ? -count : count;
  const long long last_two = n % 100;
  const long long last = n % 10;
  const char* word = many;
  // 112 ends in 12 and keeps `many`; 122 takes `few`.
  if (last_two < 11 || last_two > 14) {
    if (last == 1) word = one;
    if (last >= 2 && last <= 4) word = few;
  }
  return std::to_string(count) + " " + word;
}

}  // namespace velkor
