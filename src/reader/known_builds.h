#pragma once
// The terminal builds this program knows, each with the layout row that fits it.

#include <array>
#include <cstdint>

#include "platform/system.h"

namespace velkor {

struct KnownBuild {
  std::uint16_t major;
  std::uint16_t minor;
  std::uint16_t build;  // the fourth number of the file version
  int layout;
};

// In the order in which a version is tested against them.
extern const std::array<KnownBuild, 28> KnownBuilds;

// The layout of the first build whose major, minor and build equal the file's (the release
// number is not compared); 0 when none does.
int LayoutIndexForBuild(const platform::FileVersion& version);

}  // namespace velkor
