/*
 * Saves a trading day as text, brings it back into a market, and builds the reports that open a
 * subscription. Day copies the market's state out, EncodeDay writes it and DecodeDay reads it
 * again; RestoreDay then puts it into a market. DecodeDay checks only the form of the lines and
 * leaves numbering, contracts and limits to RestoreDay. The order of fields in a line is fixed in
 * both EncodeDay and DecodeDay, so a change to one needs the same change in the other.
 */
#include "practice/market/market_day.h"

#include <algorithm>
#include <sstream>

#include "practice/market/market_limits.h"

namespace velkor::market {
namespace {

constexpr const char* kFirstLine = "VELKOR-PRACTICE-DAY 1";
constexpr const char* kLastLine = "END";

// An account may hold any bytes: it travels as their hex digits.
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
  }
  return out;
}

// Accepts only what Hex writes: pairs of digits, high half first, in small letters. "41" gives 4 *
// 16 + 1 = 65, while "4", "4g" and "4A" give nothing.
std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

}  // namespace

std::string EncodeDay(const DayState& day) {
  std::ostringstream out;
  out << kFirstLine << '\n';
  out << "N " << day.first_order_number << ' ' << day.first_trade_number << '\n';
  // Quotes carry no contract of their own: the place of a Q line among the other Q lines is the
  // contract's index.
  for (const Quotes& q : day.quotes)
    out << "Q " << q.bid << ' ' << q.offer << '\n';
  for (const Order& o : day.orders)
    out << "O " << o.number << ' ' << o.trans_id << ' ' << Hex(o.account) << ' ' << o.contract
        << ' ' << (o.is_sell ? 1 : 0) << ' ' << o.price << ' ' << o.quantity << ' ' << o.balance
        << ' ' << o.status << '\n';
  for (const Trade& t : day.trades)
    out << "D " << t.number << ' ' << t.order_number << ' ' << t.contract << ' ' << Hex(t.account)
        << ' ' << (t.is_sell ? 1 : 0) << ' ' << t.price << ' ' << t.quantity << '\n';
  for (const Position& p : day.positions)
    out << "P " << Hex(p.account) << ' ' << p.contract << ' ' << p.net << '\n';
  out << kLastLine << '\n';
  return out.str();
}

std::optional<DayState> DecodeDay(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string line;
  if (!std::getline(in, line) || line != kFirstLine) return std::nullopt;
  DayState day;
  bool numbered = false;
  while (std::getline(in, line)) {
    if (line == kLastLine) {
      if (!numbered) return std::nullopt;
      return day;
    }
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    std::string account;
    int sell = 0;
    if (kind == "N") {
      fields >> day.first_order_number >> day.first_trade_number;
      numbered = true;
    } else if (kind == "Q") {
      Quotes& q = day.quotes.emplace_back();
      fields >> q.bid >> q.offer;
    } else if (kind == "O") {
      Order& o = day.orders.emplace_back();
      fields >> o.number >> o.trans_id >> account >> o.contract >> sell >> o.price >> o.quantity >>
          o.balance >> o.status;
      // On a line cut short the account stays empty and decodes without error; the check of fields
      // after the branches refuses it.
      const auto decoded = FromHex(account);
      if (!decoded) return std::nullopt;
      o.account = *decoded;
      o.is_sell = sell != 0;
    } else if (kind == "D") {
      Trade& t = day.trades.emplace_back();
      fields >> t.number >> t.order_number >> t.contract >> account >> sell >> t.price >>
          t.quantity;
      const auto decoded = FromHex(account);
      if (!decoded) return std::nullopt;
      t.account = *decoded;
      t.is_sell = sell != 0;
    } else if (kind == "P") {
      Position& p = day.positions.emplace_back();
      fields >> account >> p.contract >> p.net;
      const auto decoded = FromHex(account);
      if (!decoded) return std::nullopt;
      p.account = *decoded;
    } else {
      return std::nullopt;
    }
    std::string rest;
    // Fails on a missing field, a non-number or a number too large for its type, then on one word
    // too many: "Q 5" and "Q 5 6 7" are both refused.
    if (fields.fail() || (fields >> rest)) return std::nullopt;
  }
  return std::nullopt;  // no closing line: cut short
}

Notifications InitialOrderReport(const Market& market) {
  Notifications out;
  for (const Order& order : market.Orders())
    out.emplace_back(std::in_place_type<OrderEvent>, market.MakeOrderEvent(order, kModeInitial));
  OrderEvent end;
  end.mode = kModeInitialEnd;
  // OrderEvent starts out as kStatusLive, so the closing event would otherwise look like a live
  // order.
  end.status = 0;
  out.emplace_back(end);
  return out;
}

Notifications InitialTradeReport(const Market& market) {
  Notifications out;
  for (const Trade& trade : market.Trades())
    out.emplace_back(std::in_place_type<TradeEvent>, market.MakeTradeEvent(trade, kModeInitial));
  TradeEvent end;
  end.mode = kModeInitialEnd;
  out.emplace_back(end);
  return out;
}

DayState Market::Day() const {
  DayState day;
  day.first_order_number = options_.first_order_number;
  day.first_trade_number = options_.first_trade_number;
  day.orders = orders_;
  day.trades = trades_;
  day.positions = positions_;
  for (int c = 0; c < static_cast<int>(contracts_.size()); ++c)
    day.quotes.push_back(CrowdQuotes(c));
  return day;
}

// Checks the whole day before the first assignment, so a refused day leaves the market as it was.
// Returns the reason, or an empty string when the day was taken.
std::string Market::RestoreDay(const DayState& day) {
  const int contracts = static_cast<int>(contracts_.size());
  const auto known = [&](int contract) { return contract >= 0 && contract < contracts; };
  const auto lots = [](std::int64_t n) { return n >= 0 && n <= kMaxOrderQuantity; };
  // Order and trade numbers reach the client as doubles, which hold whole numbers exactly up to
  // 2^53; 2^50 leaves ample room for the day's own numbers on top.
  constexpr std::uint64_t kLargestFirstNumber = std::uint64_t{1} << 50;
  if (day.first_order_number < 1 || day.first_order_number > kLargestFirstNumber ||
      day.first_trade_number < 1 || day.first_trade_number > kLargestFirstNumber)
    return "the day's first numbers are out of range";
  for (std::size_t i = 0; i < day.orders.size(); ++i) {
    const Order& o = day.orders[i];
    // With a first number of 1000, the order at index 2 must be 1002, so gaps and duplicates are
    // refused.
    if (o.number != day.first_order_number + i) return "the day's orders are not numbered in turn";
    if (!known(o.contract) || !lots(o.quantity) || !lots(o.balance) || o.balance > o.quantity ||
        o.price <= 0 || o.price > kMaxPrice ||
        (o.status != kStatusLive && o.status != kStatusCancelled && o.status != kStatusFilled))
      return "an order of the day does not fit the market";
  }
  for (std::size_t i = 0; i < day.trades.size(); ++i) {
    const Trade& t = day.trades[i];
    if (t.number != day.first_trade_number + i) return "the day's trades are not numbered in turn";
    if (!known(t.contract) || !lots(t.quantity) || t.order_number < day.first_order_number ||
        t.order_number >= day.first_order_number + day.orders.size())
      return "a trade of the day does not fit the market";
  }
  for (const Position& p : day.positions)
    if (!known(p.contract) || p.net < -kPositionLimit || p.net > kPositionLimit)
      return "a position of the day does not fit the market";
  // A day with no quotes at all is accepted and leaves the books alone.
  if (!day.quotes.empty() && day.quotes.size() != contracts_.size())
    return "the day's prices are not one per contract";

  options_.first_order_number = day.first_order_number;
  options_.first_trade_number = day.first_trade_number;
  orders_ = day.orders;
  trades_ = day.trades;
  positions_ = day.positions;
  // live_ holds indexes into orders_, not order numbers, and is not part of the saved day, so it
  // is rebuilt from the statuses.
  live_.clear();
  for (std::size_t i = 0; i < orders_.size(); ++i)
    if (orders_[i].Active()) live_.push_back(i);
  Notifications none;
  for (int c = 0; c < static_cast<int>(day.quotes.size()); ++c) {
    const Quotes& q = day.quotes[static_cast<std::size_t>(c)];
    // An empty side (0) or an offer not above the bid is no error: that contract is passed over
    // and LayBook is not called for it.
    if (q.bid > 0 && q.offer > q.bid && q.offer <= kMaxPrice) LayBook(c, q.bid, q.offer, {}, none);
  }
  return {};
}

void Market::ClearDay() {
  // Must come before the clearing, which would make the sizes 0. With a first number of 1000 and
  // three orders, the next day starts at 1003, so no number is used twice.
  options_.first_order_number += orders_.size();
  options_.first_trade_number += trades_.size();
  orders_.clear();
  live_.clear();
  trades_.clear();
  positions_.clear();
}

}  // namespace velkor::market
