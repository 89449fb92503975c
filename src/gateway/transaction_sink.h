#pragma once
// Where the trading code hands its transaction texts: the gateway in the program, a recording
// sink in tests.

#include <cstdint>
#include <string>

namespace velkor {

class TransactionSink {
 public:
  virtual ~TransactionSink() = default;
  // Hands one transaction text (UTF-8) on; the library's result code, which no sender examines.
  virtual std::int32_t SendTransaction(const std::string& text) = 0;
};

}  // namespace velkor
