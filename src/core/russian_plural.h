#pragma once
// Russian counted words: "1 лот", "4 лота", "5 лотов", "11 лотов", "21 лот".

#include <string>

namespace velkor {

// `count` and the form of the word that goes with it: `one` after 1, 21, 31…; `few` after 2–4,
// 22–24…; `many` after 0, 5–20, 25–30…
std::string Counted(long long count, const char* one, const char* few, const char* many);

}  // namespace velkor
