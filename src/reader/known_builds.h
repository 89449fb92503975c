#pragma once
// The terminal builds this program knows, each with the layout row that fits it, and the builds
// the layout file adds.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/system.h"
#include "reader/layout_table.h"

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

// A build with a layout of its own, as a line of the layout file gives it.
struct AddedBuild {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t build = 0;
  MemoryLayout layout;

  bool Matches(const platform::FileVersion& version) const {
    return major == version.major && minor == version.minor && build == version.build;
  }
  friend bool operator==(const AddedBuild&, const AddedBuild&) = default;
};

// The builds a terminal can be read as: those added (from the layout file), tested first, then
// KnownBuilds. An added build may stand in for a known one.
class BuildLayouts {
 public:
  BuildLayouts() = default;
  explicit BuildLayouts(std::vector<AddedBuild> added) : added_(std::move(added)) {}

  struct Choice {
    const MemoryLayout* layout = nullptr;  // null: no layout for the build
    int built_in_row = 0;                  // the built-in row chosen, or 0
    bool added = false;                    // the layout is an added build's
  };
  // The layout for the executable's version; the choice points into this object or into the
  // built-in table.
  Choice For(const platform::FileVersion& version) const;

  const std::vector<AddedBuild>& Added() const { return added_; }

 private:
  std::vector<AddedBuild> added_;
};

}  // namespace velkor
