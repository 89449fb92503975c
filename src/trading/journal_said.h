#pragma once
// A journal line of one of the tables of journal texts (the exits', the lock's, the window's).

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/filled_text.h"
#include "state/journal.h"

namespace velkor {

// The event `message` records: its kind, its words with their "…" filled by `details` in order,
// and `detail` (the transaction text, the terminal's message, a folder).
inline JournalEvent Said(const JournalMessage& message,
                         std::initializer_list<std::string_view> details = {},
                         std::string detail = {}) {
  return {message.kind, Filled(message.words, details), std::move(detail)};
}

}  // namespace velkor
