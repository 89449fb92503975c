#pragma once
// The price a position carried over from an earlier day counts from, per contract. The session's
// trades do not explain such a position, so the terminal's tables give no average price for the
// part they do not explain. The exits price from this reference, and the day's result counts the
// carried lots from it. It is set when Velkor first sees such a position (the best closing price
// then) or typed by the trader on the first tab; any thread reads it.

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

class EntryReferences {
 public:
  std::optional<EntryReference> Of(const std::string& sec_code) const {
    std::lock_guard lock(mutex_);
    const auto it = references_.find(sec_code);
    if (it == references_.end()) return std::nullopt;
    return it->second;
  }
  void Set(const std::string& sec_code, const EntryReference& reference) {
    std::lock_guard lock(mutex_);
    references_[sec_code] = reference;
  }
  void Clear(const std::string& sec_code) {
    std::lock_guard lock(mutex_);
    references_.erase(sec_code);
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, EntryReference> references_;
};

}  // namespace velkor
