#pragma once
// The price a position carried over from an earlier day counts from, per contract. The session's
// trades do not explain such a position, so the terminal's tables give no average price for the
// part they do not explain. The exits price from this reference, and the day's result counts the
// carried lots from it. It is set when Velkor first sees such a position (the best closing price
// then) or typed by the trader on the first tab; any thread reads it.
//
// Beside it each contract keeps what following the position needs from one sighting to the
// next: the session's net lots when the position was last seen flat, and the carried lots seen
// before a reference was taken. Whoever reads the position (the poller, the engine) follows it
// through `Follow`, under the store's own lock.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace velkor {

struct EntryReference {
  std::int32_t carried_lots = 0;  // signed, long positive: the lots the session's trades leave out
  std::int32_t price = 0;         // scaled; 0 while not known
  bool typed = false;             // the trader typed it
};

// A contract's carried position as it is followed.
struct CarriedFollowing {
  std::optional<EntryReference> reference;
  // The session's net lots of the contract when its position was last seen flat, in the terminal
  // of that generation (a terminal found anew may hold another day's trades); none while it has
  // not been seen flat there.
  std::optional<std::int64_t> session_at_flat;
  std::uint64_t terminal = 0;
  // Carried lots seen without a reference, and in how many sightings in a row.
  std::int32_t unpriced_lots = 0;
  int unpriced_sightings = 0;
};

class EntryReferences {
 public:
  std::optional<EntryReference> Of(const std::string& sec_code) const {
    std::lock_guard lock(mutex_);
    const auto it = contracts_.find(sec_code);
    if (it == contracts_.end()) return std::nullopt;
    return it->second.reference;
  }
  void Set(const std::string& sec_code, const EntryReference& reference) {
    std::lock_guard lock(mutex_);
    contracts_[sec_code].reference = reference;
  }
  void Clear(const std::string& sec_code) {
    std::lock_guard lock(mutex_);
    contracts_[sec_code].reference.reset();
  }
  // The trader's price for the carried lots; false when no lot is carried.
  bool Type(const std::string& sec_code, std::int32_t price) {
    std::lock_guard lock(mutex_);
    const auto it = contracts_.find(sec_code);
    if (it == contracts_.end() || !it->second.reference) return false;
    it->second.reference->price = price;
    it->second.reference->typed = true;
    return true;
  }
  std::optional<std::int64_t> SessionAtFlat(const std::string& sec_code,
                                            std::uint64_t terminal) const {
    std::lock_guard lock(mutex_);
    const auto it = contracts_.find(sec_code);
    if (it == contracts_.end() || it->second.terminal != terminal) return std::nullopt;
    return it->second.session_at_flat;
  }
  // Runs `follow(CarriedFollowing&)` on the contract's state under the lock and returns what it
  // returns; `follow` must not call back into the store.
  template <typename Step>
  auto Follow(const std::string& sec_code, Step&& follow) {
    std::lock_guard lock(mutex_);
    return follow(contracts_[sec_code]);
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, CarriedFollowing> contracts_;
};

}  // namespace velkor
