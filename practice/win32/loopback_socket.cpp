/*
 * Wraps non-blocking TCP sockets on the loopback address so that waits have a time limit. Listen,
 * Connect and Accept give out sockets already made non-blocking; ReceiveNow and SendNow make one
 * attempt without waiting, and Receive and SendAll build on them, waiting with select in between.
 * Listen and Connect start Winsock themselves, and Accept relies on a socket that came from
 * Listen.
 */
#include "practice/win32/loopback_socket.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace velkor::practice {
namespace {

bool MakeNonBlocking(SOCKET s) {
  u_long on = 1;
  return ioctlsocket(s, FIONBIO, &on) == 0;
}

// Sends short lines at once instead of holding them back to be merged. The result is ignored,
// since a failure costs only delay.
void NoDelay(SOCKET s) {
  const BOOL on = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// Waits until the socket is readable (or writable); false on timeout or failure.
bool WaitFor(SOCKET s, bool write, int timeout_ms) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  // Windows reports a failed non-blocking connect here and not as writable; without this set a
  // refused connection would wait out the whole timeout.
  fd_set errors;
  FD_ZERO(&errors);
  FD_SET(s, &errors);
  // Split into seconds and microseconds: 1500 ms becomes 1 s and 500000 µs.
  timeval timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
  const int ready = select(0, write ? nullptr : &set, write ? &set : nullptr, &errors, &timeout);
  return ready > 0 && FD_ISSET(s, &set);
}

}  // namespace

bool EnsureWinsock() {
  // The first call decides for the whole process: threads arriving meanwhile wait for it, and a
  // failed start is remembered, not retried.
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    WSADATA data;
    started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  });
  return started;
}

LoopbackSocket& LoopbackSocket::operator=(LoopbackSocket&& other) noexcept {
  // Without this check a self-move would close the very socket it should keep.
  if (this != &other) {
    Close();
    socket_ = other.Release();
  }
  return *this;
}

void LoopbackSocket::Close() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
  socket_ = INVALID_SOCKET;
}

std::optional<LoopbackSocket> LoopbackSocket::Listen(std::uint16_t& port) {
  if (!EnsureWinsock()) return std::nullopt;
  LoopbackSocket s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!s.valid()) return std::nullopt;
  // Port 0 lets the system pick a free port; getsockname reads it back after the bind, and port is
  // written only on success.
  sockaddr_in address = Loopback(0);
  if (bind(s.socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(s.socket_, SOMAXCONN) != 0 || !MakeNonBlocking(s.socket_))
    return std::nullopt;
  int size = sizeof address;
  if (getsockname(s.socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    return std::nullopt;
  port = ntohs(address.sin_port);
  return s;
}

std::optional<LoopbackSocket> LoopbackSocket::Connect(std::uint16_t port, int timeout_ms) {
  if (!EnsureWinsock()) return std::nullopt;
  LoopbackSocket s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!s.valid() || !MakeNonBlocking(s.socket_)) return std::nullopt;
  NoDelay(s.socket_);
  const sockaddr_in address = Loopback(port);
  if (connect(s.socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // WSAEWOULDBLOCK means the connection is under way; any other error is final.
    if (WSAGetLastError() != WSAEWOULDBLOCK || !WaitFor(s.socket_, true, timeout_ms))
      return std::nullopt;
    // The outcome of a connect finished in the background is read from SO_ERROR; 0 means
    // connected.
    int error = 0;
    int size = sizeof error;
    if (getsockopt(s.socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0 ||
        error != 0)
      return std::nullopt;
  }
  return s;
}

std::optional<LoopbackSocket> LoopbackSocket::Accept() const {
  // The listening socket is non-blocking, so with nobody waiting this returns nullopt at once.
  LoopbackSocket s(accept(socket_, nullptr, nullptr));
  if (!s.valid() || !MakeNonBlocking(s.socket_)) return std::nullopt;
  NoDelay(s.socket_);
  return s;
}

LoopbackSocket::Receipt LoopbackSocket::ReceiveNow(char* buffer, std::size_t size,
                                                   std::size_t& received) const {
  const int n = recv(socket_, buffer, static_cast<int>(size), 0);
  if (n > 0) {
    received = static_cast<std::size_t>(n);
    return Receipt::kData;
  }
  // Zero bytes mean the other side ended its stream; received is set only with kData.
  if (n == 0) return Receipt::kClosed;
  return WSAGetLastError() == WSAEWOULDBLOCK ? Receipt::kTimeout : Receipt::kError;
}

LoopbackSocket::Receipt LoopbackSocket::Receive(char* buffer, std::size_t size, int timeout_ms,
                                                std::size_t& received) const {
  // Data already there is returned without a select.
  const Receipt now = ReceiveNow(buffer, size, received);
  if (now != Receipt::kTimeout) return now;
  // Whether it became readable, failed or timed out, a second look tells which.
  WaitFor(socket_, false, timeout_ms);
  return ReceiveNow(buffer, size, received);
}

bool LoopbackSocket::SendAll(std::string_view data, int timeout_ms) const {
  // One deadline covers the whole text, not each piece. If 60 of 100 bytes go out, the other 40
  // must follow in the time left. False can mean that a part was sent.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!data.empty()) {
    const auto sent = SendNow(data);
    if (!sent) return false;
    data.remove_prefix(*sent);
    if (data.empty()) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0 || !WaitFor(socket_, true, static_cast<int>(left))) return false;
  }
  return true;
}

std::optional<std::size_t> LoopbackSocket::SendNow(std::string_view data) const {
  if (data.empty()) return 0;
  // The cap of 1048576 bytes keeps the size within an int; longer data goes out over several
  // calls.
  const int chunk = static_cast<int>(std::min<std::size_t>(data.size(), 1u << 20));
  const int n = send(socket_, data.data(), chunk, 0);
  if (n >= 0) return static_cast<std::size_t>(n);
  // 0 tells SendAll to wait for room, nullopt that the socket failed.
  if (WSAGetLastError() == WSAEWOULDBLOCK) return 0;
  return std::nullopt;
}

void LoopbackSocket::Shutdown() const {
  // The handle stays open, so another thread still using it does not meet a closed or reused one.
  if (socket_ != INVALID_SOCKET) shutdown(socket_, SD_BOTH);
}

}  // namespace velkor::practice
