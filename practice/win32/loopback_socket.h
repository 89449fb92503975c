#pragma once
// A TCP socket on the loopback interface, owned: closed when the object goes. Every socket is
// non-blocking; the calls that wait take a timeout, so no caller can hang on the other side.

#include <winsock2.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace velkor::practice {

// Starts Winsock once for the process; false when it cannot be started.
bool EnsureWinsock();

class LoopbackSocket {
 public:
  LoopbackSocket() = default;
  explicit LoopbackSocket(SOCKET socket) : socket_(socket) {}
  LoopbackSocket(LoopbackSocket&& other) noexcept : socket_(other.Release()) {}
  LoopbackSocket& operator=(LoopbackSocket&& other) noexcept;
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;
  ~LoopbackSocket() { Close(); }

  // Listens on 127.0.0.1 at a port the system picks; the port is written to `port`.
  static std::optional<LoopbackSocket> Listen(std::uint16_t& port);
  // Connects to 127.0.0.1:port within the timeout.
  static std::optional<LoopbackSocket> Connect(std::uint16_t port, int timeout_ms);
  // A connection waiting on a listening socket, if any.
  std::optional<LoopbackSocket> Accept() const;

  enum class Receipt { kData, kClosed, kTimeout, kError };
  // Waits up to the timeout for bytes; `received` is set for kData.
  Receipt Receive(char* buffer, std::size_t size, int timeout_ms, std::size_t& received) const;
  // Reads what is there without waiting.
  Receipt ReceiveNow(char* buffer, std::size_t size, std::size_t& received) const;
  // Sends every byte, waiting for room up to the timeout in all; false on failure or timeout (the
  // stream may then hold part of the data and must not be used for more).
  bool SendAll(std::string_view data, int timeout_ms) const;
  // Sends what fits now; the number of bytes sent, or none when the connection failed.
  std::optional<std::size_t> SendNow(std::string_view data) const;
  // Ends both directions, so that a thread waiting on the socket wakes up.
  void Shutdown() const;

  SOCKET handle() const { return socket_; }
  bool valid() const { return socket_ != INVALID_SOCKET; }

 private:
  SOCKET Release() {
    const SOCKET s = socket_;
    socket_ = INVALID_SOCKET;
    return s;
  }
  void Close();

  SOCKET socket_ = INVALID_SOCKET;
};

}  // namespace velkor::practice
