/*
 * Runs a copy of the terminal program in a test's own folder and talks to it over a loopback
 * socket. The folder ties the parts together: the constructor puts the executable there and makes
 * it the current directory, WaitReady polls it for the port file, and Control reads that file to
 * learn where to connect. Control looks for the port once, when it is built, so a test lets
 * WaitReady return true first.
 */
#include "terminal_process.h"

#include <chrono>

#include "practice/win32/port_file.h"

namespace practice_test {

using velkor::practice::LoopbackSocket;

std::wstring NewFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // The process id keeps test programs running side by side apart, the tick count successive runs.
  // The closing backslash lets callers append a file name directly.
  const std::wstring folder = std::wstring(temp) + name + L"-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount()) + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::optional<std::vector<std::string>> ReadLines(const std::wstring& path) {
  // Full sharing lets the file be read while another process still has it open for writing.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  DWORD read = 0;
  while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0)
    bytes.append(chunk, read);
  CloseHandle(file);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // "a\r\n\nb" gives "a", "" and "b": a blank line is kept, but a line end at the very end adds no
  // empty line.
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

TerminalProcess::TerminalProcess(const std::wstring& folder, const std::wstring& arguments)
    : folder_(folder) {
  const std::wstring exe = folder_ + L"info.exe";
  const std::wstring source = velkor::practice::ModuleFolder() + L"quik\\info.exe";
  CopyFileW(source.c_str(), exe.c_str(), FALSE);
  // CreateProcessW may write into the command line, so it needs a mutable string; the quotes hold
  // a path with spaces together.
  std::wstring command = L"\"" + exe + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder_.c_str(), &startup, &info_) != FALSE;
  if (started_) CloseHandle(info_.hThread);
}

TerminalProcess::~TerminalProcess() {
  if (!started_) return;
  Kill();
  CloseHandle(info_.hProcess);
}

bool TerminalProcess::WaitReady(int timeout_ms) {
  // The wait on the process is also the pause between polls, so an early exit is noticed at once.
  for (int waited = 0; started_ && waited < timeout_ms; waited += 20) {
    if (velkor::practice::ReadPortFile(folder_)) return true;
    if (WaitForSingleObject(info_.hProcess, 20) == WAIT_OBJECT_0) return false;
  }
  return false;
}

void TerminalProcess::Kill() {
  if (!Running()) return;
  TerminateProcess(info_.hProcess, 9);
  // TerminateProcess only starts the ending; the wait keeps callers from going on while the
  // process still exists.
  WaitForSingleObject(info_.hProcess, 10000);
}

bool TerminalProcess::Running() const {
  return started_ && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

Control::Control(const std::wstring& folder) {
  if (const auto port = velkor::practice::ReadPortFile(folder))
    socket_ = LoopbackSocket::Connect(*port, 1000);
}

std::vector<std::string> Control::Command(const std::string& line) {
  std::vector<std::string> answer;
  if (!socket_ || !socket_->SendAll(line + "\n", 2000)) return {"ERR not sent"};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string chunk(65536, '\0');
  while (std::chrono::steady_clock::now() < deadline) {
    // One receive can bring several lines or part of one, so complete lines are used up before
    // asking for more.
    while (const auto next = lines_.Next()) {
      answer.push_back(*next);
      if (*next == "OK" || next->rfind("ERR", 0) == 0) return answer;
    }
    std::size_t received = 0;
    const auto receipt = socket_->Receive(chunk.data(), chunk.size(), 100, received);
    if (receipt == LoopbackSocket::Receipt::kData) lines_.Append(chunk.data(), received);
    if (receipt == LoopbackSocket::Receipt::kClosed || receipt == LoopbackSocket::Receipt::kError)
      break;
  }
  // Lines already received stay in front, so the last element is still "OK" or "ERR ...".
  answer.push_back("ERR no answer");
  return answer;
}

}  // namespace practice_test
