#pragma once
// A running terminal's memory as the finder meets it, in a sparse image: the executable's
// headers at 0x400000 with one data section that holds the fixed tables, and the tables of a
// market written by the practice image writer at a given layout, with whatever decoys are asked
// for. The market is drawn from a seed: classes, contracts and columns in random order, columns
// of either type at random slots, quotes, books, trades, the positions they leave and orders. Its
// counts are kept apart from each other and from the decoys' own, so that a count's value names its
// table.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layouts/finder/layout_finder.h"
#include "layouts/layout_evidence.h"
#include "platform/headless/sparse_memory.h"
#include "practice/image/decoys.h"
#include "practice/image/terminal_image.h"
#include "reader/layout_table.h"
#include "support/sparse_image_memory.h"

namespace velkor {

struct SceneOptions {
  std::uint64_t seed = 1;
  MemoryLayout layout;
  unsigned decoys = 0;  // image::Decoy flags
  bool positions = true;
  bool trades = true;
  bool orders = true;
  bool books = true;
  // Where the records lie.
  image::AddressRange records = image::SparseImageMemory::kDefaultRecords;
};

// Where the scene's data section lies: the area the printed rows use, and the random ones too.
inline constexpr std::uint32_t kSceneDataBegin = 0x6C0000;
inline constexpr std::uint32_t kSceneDataEnd = 0x8F0000;

class Scene {
 public:
  explicit Scene(const SceneOptions& options);

  const platform::SparseMemory& Memory() const { return memory_; }
  const FinderInput& Input() const { return input_; }
  const SceneOptions& Options() const { return options_; }
  image::TerminalImage& Image() { return *image_; }
  // Where the decoys' fixed dwords lie.
  const image::DecoyPlaces& Places() const { return places_; }
  // What the trading interface reported of the trader's account: its trades, and every order
  // (the accounts share one login), oldest first.
  const std::vector<NotifiedTrade>& OurTrades() const { return our_trades_; }
  const std::vector<NotifiedOrder>& Orders() const { return orders_; }
  // The contract the trader's account holds (its first position record), and a trade of it at
  // its quotes that the positions table and the notifications follow.
  std::string OurContract() const;
  void TradeForUs(std::int32_t lots, bool sell);
  // Its bid and offer, in the table and the book, move by `steps` price steps.
  void MoveOurMarket(std::int32_t steps);

  // The proposal the finder should make: every column whose table holds records, as hidden;
  // the rest 0.
  MemoryLayout Expected() const;

 private:
  SceneOptions options_;
  platform::SparseMemory memory_;
  image::SparseImageMemory image_memory_{memory_, options_.records};
  std::unique_ptr<image::TerminalImage> image_;
  FinderInput input_;
  image::DecoyPlaces places_;
  void NoteOurTrade(const image::Trade& trade);
  void SetBook(int security, std::int32_t bid, std::int32_t offer, std::int32_t step);

  std::vector<NotifiedTrade> our_trades_;
  std::vector<NotifiedOrder> orders_;
  std::uint32_t our_future_ = 0;  // in the scene's futures
  int our_index_ = 0;             // its security index
  std::int32_t our_net_ = 0;
  std::pair<std::int32_t, std::int32_t> our_quotes_;
  std::int32_t our_step_ = 1;
  std::pair<int, image::ColumnType> bid_column_{0, image::ColumnType::kInteger};
  std::pair<int, image::ColumnType> offer_column_{0, image::ColumnType::kInteger};
};

}  // namespace velkor
