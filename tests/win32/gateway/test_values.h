#pragma once
// The values the test library hands over and calls back with, shared by the library and the
// test so that each one can be checked where it arrives. Distinct values everywhere, so a
// swapped or shifted argument shows.

#include <cstdint>

namespace velkor::test_values {

inline constexpr const char* kFolder = "C:\\QUIK";
inline constexpr const char* kConnectMessage = "connected to the terminal";
inline constexpr std::int32_t kConnectErrorCode = 17;

inline constexpr std::int32_t kStatusEvent = 10;
inline constexpr std::int32_t kStatusError = -123456;
inline constexpr const char* kStatusText = "status from the library";

inline constexpr std::int32_t kSendResult = 5;
inline constexpr std::int32_t kReplyResult = 2;
inline constexpr std::int32_t kReplyError = -77;
inline constexpr std::int32_t kReplyCode = 3;
inline constexpr std::uint32_t kReplyTransId = 4000000001u;
inline constexpr double kReplyOrderNum = 1234567890123.0;

inline constexpr const char* kClassCode = "SPBFUT";
inline constexpr const char* kSecCode = "RIZ1";
inline constexpr std::int32_t kNoList = 41;
inline constexpr std::int32_t kAList = 42;

inline constexpr std::int32_t kOrderMode = 1;
inline constexpr std::uint32_t kOrderTransId = 930151;
inline constexpr double kOrderNumber = 98765432101.0;
inline constexpr double kOrderPrice = 150.25;
inline constexpr std::int32_t kOrderBalance = 7;
inline constexpr double kOrderValue = 1051.75;
inline constexpr std::int32_t kOrderIsSell = 4;
inline constexpr std::int32_t kOrderStatus = 2;
inline constexpr std::int32_t kOrderDescriptor = -42;

inline constexpr std::int32_t kTradeMode = 6;
inline constexpr double kTradeNumber = 555.5;
inline constexpr double kTradeOrderNumber = 98765432102.0;
inline constexpr double kTradePrice = 150.75;
inline constexpr std::int32_t kTradeQty = 3;
inline constexpr double kTradeValue = 452.25;
inline constexpr std::int32_t kTradeIsSell = 8;
inline constexpr std::int32_t kTradeDescriptor = -77777;

}  // namespace velkor::test_values
