#pragma once
// layouts.ini beside the program: the layouts of terminal builds beyond the built-in ones, one
// line per build (layout_line.h). The file is taken whole or not at all: any line that cannot be
// read, or a build given twice, rejects the file, and the error names the line.

#include <optional>
#include <string>
#include <vector>

#include "reader/known_builds.h"

namespace velkor {

inline constexpr const char* kLayoutFileName = "layouts.ini";

struct LayoutFileReading {
  bool found = false;  // the file was there
  std::vector<AddedBuild> builds;
  int error_line = 0;  // the line an error was found on; 0 for the file as a whole
  std::string error;   // empty when the file was taken

  bool Rejected() const { return !error.empty(); }
  // "layouts.ini, строка 3: ..." or "layouts.ini: ..."
  std::string ErrorText() const;
};

LayoutFileReading ReadLayoutFile(const std::string& path);
// The same from the file's bytes.
LayoutFileReading ReadLayoutText(const std::string& bytes);

// Puts `build` into the file: in place of the line of the same build, or at its end (a new file
// begins with a few comment lines). The file is written anew beside itself and then put in its
// place, so it is never left half-written. A file that could not be taken is not touched. On
// failure gives why, in the trader's words.
std::optional<std::string> SaveLayoutLine(const std::string& path, const AddedBuild& build);

}  // namespace velkor
