#pragma once
// One line of the layout file: a build and its layout, read strictly and written back the same
// way. A line holds, separated by blanks:
//
//   major.minor.build  walk  column0 ... column24
//
// where the walk is "pointers" (trades and orders through an array of record pointers) or
// "block" (through a table object whose records lie back to back), and each column is a number,
// in hexadecimal with 0x or in decimal, that fits 32 bits: 5.19.77 block 0x8D9B84 ... 96 0 0.
// A line that is empty or begins with '#' holds nothing.

#include <optional>
#include <string>
#include <string_view>

#include "reader/known_builds.h"

namespace velkor {

inline constexpr const char* kPointersWalkWord = "pointers";
inline constexpr const char* kBlockWalkWord = "block";

struct LayoutLineReading {
  std::optional<AddedBuild> build;  // nothing for an empty or comment line, or an error
  std::string error;                // what is wrong with the line, in the trader's words
};

LayoutLineReading ReadLayoutLine(std::string_view line);

// The line for `build`, which ReadLayoutLine reads back as it is.
std::string FormatLayoutLine(const AddedBuild& build);

// "5.19.77"
std::string BuildText(const AddedBuild& build);

}  // namespace velkor
