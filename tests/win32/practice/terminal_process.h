#pragma once
// A practice terminal started for a test in a fresh folder of its own, from the info.exe beside
// the test program, and a control connection to it.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "practice/win32/loopback_socket.h"
#include "practice/win32/wire_text.h"

namespace practice_test {

// A new empty folder under the system's temporary folder.
std::wstring NewFolder(const wchar_t* name);
// The lines of a file, without their line ends; none when it cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::wstring& path);

class TerminalProcess {
 public:
  // Copies quik\info.exe from beside the test into `folder` and starts it there with `arguments`.
  TerminalProcess(const std::wstring& folder, const std::wstring& arguments);
  // Kills the terminal if it still runs.
  ~TerminalProcess();
  TerminalProcess(const TerminalProcess&) = delete;
  TerminalProcess& operator=(const TerminalProcess&) = delete;

  // Waits for its port file; false when it ended first or took longer than the timeout.
  bool WaitReady(int timeout_ms);
  // Ends the process at once, as a crash would.
  void Kill();
  bool Running() const;

  const std::wstring& folder() const { return folder_; }

 private:
  std::wstring folder_;
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

// A control client's connection: one command, its answer lines (the last one "OK" or "ERR ...").
class Control {
 public:
  explicit Control(const std::wstring& folder);
  bool connected() const { return socket_.has_value(); }
  std::vector<std::string> Command(const std::string& line);

 private:
  std::optional<velkor::practice::LoopbackSocket> socket_;
  velkor::practice::LineBuffer lines_{1u << 20};
};

}  // namespace practice_test
