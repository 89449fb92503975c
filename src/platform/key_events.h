#pragma once
// The keyboard's presses and releases as they happen, for the whole program: one source (on
// Windows a low-level keyboard hook on a thread of its own) hands each event to every listener.
// A listener that goes simply stops being told. While the source is not live (it could not be
// set up, or it was found to have stopped) whoever needs to know whether a key is up reads the
// key state itself.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct KeyEvent {
  unsigned key = 0;  // the virtual-key code
  bool down = false;
  std::uint32_t time = 0;  // on the clock of the messages' times
};

class KeyListener {
 public:
  virtual ~KeyListener() = default;
  // On the source's thread: it must only take note, at once.
  virtual void OnKeyEvent(const KeyEvent& event) = 0;
};

class KeyFeed {
 public:
  // Told once, with the reason, when the feed stops being live.
  using Note = std::function<void(const std::string&)>;

  explicit KeyFeed(Note note = {}) : note_(std::move(note)) {}

  // `listener` is told every event from now on, while it lives.
  void Listen(const std::weak_ptr<KeyListener>& listener);
  // For the source: hands `event` to every listener that still lives.
  void Deliver(const KeyEvent& event);

  bool Live() const { return live_.load(); }
  void SetLive() { live_.store(true); }
  // The events are no longer to be relied on; said once.
  void Lost(const std::string& why);

 private:
  const Note note_;
  std::atomic<bool> live_{false};
  std::atomic<bool> said_{false};
  std::mutex mutex_;
  std::vector<std::weak_ptr<KeyListener>> listeners_;
};

}  // namespace platform
