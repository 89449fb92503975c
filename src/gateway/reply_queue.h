#pragma once
// The notifications of the terminal's library on their way from its threads to the window
// thread: one record per callback, kept oldest first under a lock of their own.

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace velkor {

// What each kind of notification carries besides its text.
struct TStatusFields {
  std::int32_t aEvent = 0;
  std::int32_t aExtendedErrorCode = 0;
};
struct TReplyFields {
  std::int32_t aResult = 0;
  std::int32_t aExtendedErrorCode = 0;
  std::int32_t aReplyCode = 0;
  std::uint32_t aTransactionId = 0;
  double aOrderNum = 0;
};
struct TOrderFields {
  std::int32_t nMode = 0;
  std::uint32_t dwTransID = 0;
  double dNumber = 0;
  double dPrice = 0;
  std::int32_t nBalance = 0;
  double dValue = 0;
  std::int32_t nIsSell = 0;
  std::int32_t nStatus = 0;
  std::int32_t nOrderDescriptor = 0;
};
struct TTradeFields {
  std::int32_t nMode = 0;
  double dNumber = 0;
  double dONumber = 0;
  double dPrice = 0;
  std::int32_t nQty = 0;
  std::int32_t IsSell = 0;
  double dValue = 0;
  std::int32_t nOrderDescriptor = 0;  // the trade's descriptor
};

struct TReplyQueueItem {
  // An owned copy of the library's text, in its code page: the information or reply message,
  // or the class code of an order or a trade. Empty when the library passed none.
  std::string Text;
  // The kind is the alternative held: 0 status, 1 transaction reply, 2 order, 3 trade.
  std::variant<TStatusFields, TReplyFields, TOrderFields, TTradeFields> Fields;

  std::uint8_t Kind() const { return static_cast<std::uint8_t>(Fields.index()); }
};

// Items in arrival order. An item's storage is made and freed outside the lock: the lock is held
// only to link one item in or out.
class TReplyQueue {
 public:
  void Add(TReplyQueueItem item) {
    std::list<TReplyQueueItem> node;
    node.push_back(std::move(item));
    std::lock_guard lock(mutex_);
    items_.splice(items_.end(), node);
  }

  std::optional<TReplyQueueItem> TakeFirst() {
    std::list<TReplyQueueItem> node;
    {
      std::lock_guard lock(mutex_);
      if (items_.empty()) return std::nullopt;
      node.splice(node.end(), items_, items_.begin());
    }
    return std::move(node.front());
  }

  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }

  // Drops every item without delivering it.
  void Clear() {
    std::list<TReplyQueueItem> dropped;
    std::lock_guard lock(mutex_);
    dropped.splice(dropped.end(), items_);
  }

 private:
  mutable std::mutex mutex_;
  std::list<TReplyQueueItem> items_;
};

}  // namespace velkor
