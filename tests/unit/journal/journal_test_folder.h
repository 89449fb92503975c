#pragma once
// A fresh folder of a test's own, removed afterwards, and the files' lines read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "velkor_version.h"

namespace velkor::testing {

class JournalFolder {
 public:
  JournalFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("velkor-journal-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~JournalFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Logs() const { return path_ / "logs"; }

  // The events of a day's file: its lines without their CR LF, the byte-order mark and the
  // first line, which names the program ("<no program line>" first when it does not).
  static std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start) + "<no line end>");
    if (lines.empty() || lines.front() != kNameAndVersion) {
      lines.insert(lines.begin(), "<no program line>");
    } else {
      lines.erase(lines.begin());
    }
    return lines;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace velkor::testing
