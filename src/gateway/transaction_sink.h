#pragma once
// Where the trading code hands its transaction texts: the gateway in the program, a recording
// sink in tests.

#include <cstdint>

#include "gateway/transaction_texts.h"

namespace velkor {

class TransactionSink {
 public:
  virtual ~TransactionSink() = default;
  // Hands one transaction on, its text in UTF-8; the library's result code, which no sender
  // examines.
  virtual std::int32_t SendTransaction(const Transaction& transaction) = 0;
};

}  // namespace velkor
