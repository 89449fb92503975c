#pragma once
// Keeps the terminal's tables in memory in step with the practice market: writes the classes,
// the contracts, the current-parameters table and the version text once, and after every change
// of the market brings the orders, trades, positions, books and best quotes up to date, writing
// only what changed.

#include <cstdint>
#include <string>
#include <vector>

#include "practice/image/terminal_image.h"
#include "practice/market/market.h"

namespace velkor::practice {

class ImageSync {
 public:
  // The class every contract of the market belongs to comes after another class, so that the
  // class lookup has something to pass over.
  ImageSync(image::TerminalImage& image, const market::Market& market,
            const std::string& version_text);

  // Brings every table up to the market. A record the image cannot take (it is full) is reported
  // once in `problem` and left out; the terminal keeps running.
  void Update();
  const std::string& problem() const { return problem_; }

 private:
  void UpdateOrders();
  void UpdateTrades();
  void UpdatePositions();
  void UpdateBooks();

  image::TerminalImage& image_;
  const market::Market& market_;
  int bid_column_ = 0;
  int offer_column_ = 0;
  std::vector<std::uint32_t> order_flags_;  // as written, one per market order
  std::size_t trades_written_ = 0;
  std::vector<int> position_records_;  // image record of each market position
  std::vector<std::int64_t> position_nets_;
  std::vector<std::vector<market::BookLevel>> books_;
  std::vector<market::Quotes> quotes_;
  std::string problem_;
};

}  // namespace velkor::practice
