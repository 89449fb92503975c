// The practice terminal's control client, a console program:
//
//   quikctl [-C FOLDER] COMMAND [ARGUMENT...]   one command
//   quikctl [-C FOLDER]                         one command a line from standard input
//
// It finds the terminal through the port file in FOLDER (by default its own folder, beside
// info.exe), sends each command as one line and prints the answer's data lines; an "ERR" answer
// goes to standard error. Exit code: 0 when every command was carried out, 1 when one was
// refused, 2 when the terminal cannot be reached. The commands: docs/PRACTICE.md, or "help".

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "practice/win32/loopback_socket.h"
#include "practice/win32/port_file.h"
#include "practice/win32/text_codes.h"
#include "practice/win32/wire_text.h"

namespace {

using velkor::practice::LineBuffer;
using velkor::practice::LoopbackSocket;

constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 5000;

// Sends one command and prints its answer; 0 done, 1 refused, 2 no answer.
int Command(const LoopbackSocket& socket, LineBuffer& lines, const std::string& command) {
  if (!socket.SendAll(command + "\n", kAnswerTimeoutMs)) return 2;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
  std::string chunk(64 * 1024, '\0');
  while (true) {
    while (const auto line = lines.Next()) {
      if (*line == "OK") return 0;
      if (line->rfind("ERR", 0) == 0) {
        std::fprintf(stderr, "%s\n", line->c_str());
        return 1;
      }
      std::fprintf(stdout, "%s\n", line->c_str());
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return 2;
    std::size_t received = 0;
    const auto receipt =
        socket.Receive(chunk.data(), chunk.size(), static_cast<int>(left), received);
    if (receipt == LoopbackSocket::Receipt::kData) {
      lines.Append(chunk.data(), received);
    } else if (receipt != LoopbackSocket::Receipt::kTimeout) {
      return 2;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::wstring folder = velkor::practice::ModuleFolder();
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "-C") {
    folder = velkor::practice::AnsiToWide(argv[2]);
    first = 3;
  }
  const auto port = velkor::practice::ReadPortFile(folder);
  if (!port) {
    std::fprintf(stderr, "quikctl: no practice terminal runs there (no practice.port)\n");
    return 2;
  }
  const auto socket = LoopbackSocket::Connect(*port, kConnectTimeoutMs);
  if (!socket) {
    std::fprintf(stderr, "quikctl: the practice terminal does not answer on port %u\n", *port);
    return 2;
  }
  LineBuffer lines(1u << 20);
  int status = 0;
  const auto run = [&](const std::string& command) {
    const int result = Command(*socket, lines, command);
    if (result == 2) std::fprintf(stderr, "quikctl: no answer from the terminal\n");
    if (result > status) status = result;
    return result != 2;
  };
  std::fflush(stdout);
  if (first < argc) {
    std::string command;
    for (int i = first; i < argc; ++i) {
      if (i > first) command += ' ';
      command += velkor::practice::AnsiToUtf8(argv[i]);
    }
    run(command);
  } else {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      if (!run(line)) break;
      std::fflush(stdout);
    }
  }
  return status;
}
