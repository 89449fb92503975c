/*
 * Turns a terminal's file version into a memory layout by exact comparison, with no nearest match.
 * A listed build can still end up without a layout, when its row holds no addresses.
 */
#include "reader/known_builds.h"

namespace velkor {

const std::array<KnownBuild, 28> KnownBuilds{{
    {5, 12, 160, 1},  {5, 11, 259, 2},  {5, 11, 273, 3},  {5, 11, 277, 4},  {5, 11, 284, 5},
    {5, 11, 293, 6},  {5, 12, 120, 7},  {5, 12, 130, 8},  {5, 11, 295, 9},  {5, 12, 169, 10},
    {5, 13, 75, 11},  {5, 14, 93, 12},  {5, 15, 69, 13},  {5, 16, 128, 16}, {5, 16, 145, 17},
    {5, 17, 126, 18}, {5, 17, 139, 19}, {5, 17, 159, 20}, {5, 17, 165, 21}, {5, 17, 167, 22},
    {5, 18, 141, 23}, {5, 18, 157, 24}, {5, 18, 239, 25}, {5, 18, 386, 26}, {5, 18, 248, 27},
    {5, 21, 21, 28},  {5, 21, 27, 29},  {5, 24, 58, 30},
}};

int LayoutIndexForBuild(const platform::FileVersion& version) {
  for (const KnownBuild& known : KnownBuilds) {
    if (known.major == version.major && known.minor == version.minor &&
        known.build == version.build) {
      return known.layout;
    }
  }
  return 0;
}

BuildLayouts::Choice BuildLayouts::For(const platform::FileVersion& version) const {
  for (const AddedBuild& added : added_) {
    if (added.Matches(version)) return {&added.layout, 0, true};
  }
  const int row = LayoutIndexForBuild(version);
  const MemoryLayout* built_in = BuiltInLayout(row);
  // Version 5.12 with build 160 gives row 1. Build 120 is listed with row 7, which has no
  // addresses, so the choice is a null layout and row 0.
  return {built_in, built_in != nullptr ? row : 0, false};
}

}  // namespace velkor
