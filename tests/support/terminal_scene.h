#pragma once
// A small terminal of a few contracts, trades and orders, at any layout: what the image host
// writes and the reader test under Wine expects, and the fuzzer's starting image.

#include <cstdint>

#include "practice/image/terminal_image.h"

namespace velkor::reader_test {

inline constexpr const char* kAccount = "Счёт01";  // Cyrillic: 1251 bytes in the terminal
inline constexpr int kSpbfut = 1;
inline constexpr int kRiz1 = 1;
inline constexpr int kBidColumn = 1;
inline constexpr int kOfferColumn = 2;

// The version text each layout's build writes.
inline const char* VersionTextOf(int layout) {
  return layout <= 22 ? "5.17.0.167" : "5.24.0.58";
}

inline void WriteScene(image::TerminalImage& image) {
  using image::ColumnType;
  image.SetVersionText(VersionTextOf(image.layout()));
  image.AddClass("EQBR");
  image.AddClass("SPBFUT");
  image.AddSecurity(kSpbfut, "LKZ1", 1, 0);
  image.AddSecurity(kSpbfut, "RIZ1", 10, 0);
  image.AddSecurity(kSpbfut, "EDZ1", 1, 4);
  image.AddColumn("last", ColumnType::kInteger, 0);
  image.AddColumn("bid", ColumnType::kInteger, 1);
  image.AddColumn("offer", ColumnType::kDouble, 2);
  image.SetIntegerCell(kRiz1, kBidColumn, 145670);
  image.SetDoubleCell(kRiz1, kOfferColumn, 145680.4);
  image.SetBook(0, {{9000, 0}, {9001, 2}});
  image.SetBook(kRiz1, {{145650, 0}, {145660, 0}, {145670, 0}, {145680, 3}, {145690, 5}});
  image.AddPosition("OTHER", "RIZ1", 9);
  image.AddPosition(kAccount, "RIZ1", 3);
  image.AddTrade({kRiz1, 0, 145600, 2});
  image.AddTrade({0, 1, 145700, 1});
  image.AddTrade({kRiz1, 0, 145650, 2});
  image.AddOrder({101, 2});
  image.AddOrder({102, 1});
  image.AddOrder({103, 4});
}

}  // namespace velkor::reader_test
