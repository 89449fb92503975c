/*
 * Builds a market from a seed in a sparse memory image, and keeps beside it both the input for the
 * finder and the answer expected from it. The constructor does nearly all the work in one pass:
 * headers and noise, then the tables, then the remaining decoys and the finder's input. One random
 * generator feeds the draws, so their order is part of what a seed means. Afterwards the trader's
 * contract can still trade and move, and each such step changes the image together with the state
 * kept beside it.
 */
#include "finder_scene.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "practice/image/decoys.h"
#include "practice/image/executable_headers.h"
#include "practice/image/layout_placement.h"
#include "practice/market/seeded_random.h"
#include "reader/terminal_records.h"

namespace velkor {
namespace {

// Step and price count units of the last decimal: 11700 with 4 decimals is 1.17. Each price is a
// multiple of its step, because the constructor divides one by the other in whole numbers.
struct Security {
  const char* klass;
  const char* code;
  std::int32_t step;
  std::uint16_t decimals;
  std::int32_t price;
};

// The five the program trades first: the finder is told their codes.
constexpr Security kFutures[] = {{"SPBFUT", "RIZ1", 10, 0, 150000},
                                 {"SPBFUT", "LKZ1", 1, 0, 6500},
                                 {"SPBFUT", "GZZ1", 1, 0, 26000},
                                 {"SPBFUT", "EDZ1", 1, 4, 11700},
                                 {"SPBFUT", "SRZ1", 1, 0, 28000}};
constexpr Security kOthers[] = {
    {"TQBR", "SBER", 1, 2, 27000},           {"TQBR", "GAZP", 1, 2, 22000},
    {"TQBR", "LKOH", 5, 1, 65000},           {"SPBOPT", "RI150000BL1", 10, 0, 3000},
    {"CETS", "USD000UTSTOM", 25, 4, 735000}, {"EQOB", "SU26207RMFS9", 1, 3, 98000}};
// Every class named by a security above must stand here, since its place in the shuffled list
// becomes the index given to the image.
constexpr const char* kClasses[] = {"TQBR", "SPBFUT", "SPBOPT", "CETS", "EQOB", "PSAU"};
constexpr const char* kColumns[] = {"last", "bid",       "offer",  "high",
                                    "low",  "numtrades", "volume", "openint"};
constexpr const char* kAccount = "A0123456";
constexpr const char* kVersionText = "5.19.0.77";

// Walks from the end and swaps each item with one at or before it. A list of n items takes n - 1
// draws from the shared generator; an empty one takes none.
template <typename T>
void Shuffle(std::vector<T>& items, market::SeededRandom& random) {
  for (std::size_t i = items.size(); i > 1; --i)
    std::swap(items[i - 1], items[random.Below(static_cast<std::uint32_t>(i))]);
}

}  // namespace

// A draw added, removed or moved here shifts those after it, and with them the scene of a seed.
// Noise and scattering draw only under their flags, so one seed can give different markets when
// those flags differ.
Scene::Scene(const SceneOptions& options) : options_(options) {
  market::SeededRandom random(options.seed * 7919 + 17);
  const image::AddressRange data{kSceneDataBegin, kSceneDataEnd};
  // The .rdata section ends at 0x6C0000, where kSceneDataBegin starts .data; a change of that
  // constant has to be matched here.
  image::WriteExecutableHeaders(image_memory_, 0x400000,
                                {{".text", {0x401000, 0x500000}, false, true},
                                 {".rdata", {0x500000, 0x6C0000}, false, false},
                                 {".data", data, true, false}});
  // Noise goes in before the tables, so that the tables' own writes come last.
  if (options.decoys & image::kNoise) {
    image::WriteStaticNoise(image_memory_, data, options.layout, image_memory_.RecordRange(),
                            random.Next());
  }
  std::optional<std::uint64_t> scatter;
  if (options.decoys & image::kScatteredRecords) scatter = random.Next();
  image_ = std::make_unique<image::TerminalImage>(image_memory_, options.layout, 0, scatter);
  image::TerminalImage& image = *image_;
  image.SetVersionText(kVersionText);

  std::vector<const char*> classes(std::begin(kClasses), std::end(kClasses));
  Shuffle(classes, random);
  for (const char* klass : classes)
    image.AddClass(klass);
  std::vector<Security> securities(std::begin(kFutures), std::end(kFutures));
  securities.insert(securities.end(), std::begin(kOthers), std::end(kOthers));
  Shuffle(securities, random);
  std::vector<int> futures;  // security indexes of kFutures, in its order
  std::vector<std::pair<std::int32_t, std::int32_t>> quotes;
  for (const Security& s : securities) {
    // Compared as strings, since pointers to equal literals need not be equal. The place found is
    // the class's index, as the classes were added in this same order.
    const auto klass = std::find_if(classes.begin(), classes.end(),
                                    [&](const char* c) { return std::string(c) == s.klass; });
    const int index =
        image.AddSecurity(static_cast<int>(klass - classes.begin()), s.code, s.step, s.decimals);
    // Dividing first keeps the bid on the price grid: for RIZ1 a draw of 7 gives (15000 + 7) * 10
    // = 150070, and a second draw of 2 puts the offer at 150090.
    const std::int32_t bid = (s.price / s.step + random.Between(-50, 50)) * s.step;
    quotes.push_back({bid, bid + s.step * random.Between(1, 3)});
    (void)index;
  }
  // The shuffle moved the futures, so their places are looked up again; a place in this list
  // serves as the security's index from here on.
  for (const Security& f : kFutures) {
    const auto at = std::find_if(securities.begin(), securities.end(),
                                 [&](const Security& s) { return std::string(s.code) == f.code; });
    futures.push_back(static_cast<int>(at - securities.begin()));
  }

  std::vector<const char*> columns(std::begin(kColumns), std::end(kColumns));
  Shuffle(columns, random);
  std::vector<std::int16_t> slots;
  for (std::int16_t slot = 0; slot < image::TerminalImage::kValueSlots; ++slot)
    slots.push_back(slot);
  // Taking shuffled slots from the front gives each column a slot of its own, unrelated to its
  // position.
  Shuffle(slots, random);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::string name = columns[c];
    const auto type = random.Below(2) ? image::ColumnType::kDouble : image::ColumnType::kInteger;
    const int column = image.AddColumn(name, type, slots[c]);
    if (name == "bid") bid_column_ = {column, type};
    if (name == "offer") offer_column_ = {column, type};
    for (std::size_t s = 0; s < securities.size(); ++s) {
      const auto [bid, offer] = quotes[s];
      const std::int32_t step = securities[s].step;
      // Low, last and high stay in that order in every row, as the outer two lie ten steps beyond
      // the quotes.
      std::int32_t value = name == "bid"     ? bid
                           : name == "offer" ? offer
                           : name == "last"  ? bid
                           : name == "high"  ? offer + 10 * step
                           : name == "low"   ? bid - 10 * step
                                             : static_cast<std::int32_t>(random.Below(100000));
      if (type == image::ColumnType::kDouble) {
        image.SetDoubleCell(static_cast<int>(s), column, value);
      } else {
        image.SetIntegerCell(static_cast<int>(s), column, value);
      }
    }
  }

  if (options.books) {
    for (const int s : futures) {
      const auto [bid, offer] = quotes[static_cast<std::size_t>(s)];
      SetBook(s, bid, offer, securities[static_cast<std::size_t>(s)].step);
    }
  }
  // Counts apart from the 6 classes (7 in the second list), 8 columns (15 in the name list
  // without descriptors), 11 securities and the look-alike tables' 40 to 59. Every trade is of
  // one account's contract, and the positions are what the trades leave each account.
  struct Holding {
    std::string account;
    std::uint32_t future;  // in kFutures
    std::int32_t net;
  };
  std::vector<Holding> holdings;
  const std::uint32_t holding_count = random.Between(3, 5);
  for (std::uint32_t i = 0; i < holding_count; ++i) {
    const std::uint32_t future = random.Below(5);
    const std::string account = i == 0 ? kAccount : "HIST0" + std::to_string(i);
    holdings.push_back({account, future, 0});
  }
  // Set before any trade is drawn, because NoteOurTrade finds the contract's decimals through it.
  our_future_ = holdings.front().future;
  our_index_ = futures[our_future_];
  our_quotes_ = quotes[static_cast<std::size_t>(our_index_)];
  our_step_ = kFutures[our_future_].step;
  if (options.trades) {
    // This range and the orders' 16 to 22 do not overlap, so the two counts always differ.
    const std::uint32_t count = random.Between(23, 39);
    for (std::uint32_t i = 0; i < count; ++i) {
      Holding& holding = holdings[random.Below(holding_count)];
      const int s = futures[holding.future];
      const auto [bid, offer] = quotes[static_cast<std::size_t>(s)];
      // Braces evaluate from left to right, which fixes the order of these draws.
      const image::Trade trade{static_cast<std::uint16_t>(s),
                               static_cast<std::uint16_t>(random.Below(2)),
                               random.Below(2) ? bid : offer, random.Between(1, 10)};
      image.AddTrade(trade);
      // A buy of 3 and a sale of 5 leave -2.
      holding.net += trade.direction == records::kBuy ? trade.quantity : -trade.quantity;
      if (holding.account == kAccount) NoteOurTrade(trade);
    }
  }
  our_net_ = holdings.front().net;
  if (options.positions) {
    // The trader's holding comes first and so becomes position 0, the one TradeForUs rewrites.
    // Without trades each net is 0.
    for (const Holding& holding : holdings)
      image.AddPosition(holding.account, kFutures[holding.future].code, holding.net);
  }
  if (options.orders) {
    const std::uint32_t count = random.Between(16, 22);
    for (std::uint32_t i = 0; i < count; ++i) {
      // The numbers run 5000000000, 5000000003 and so on: beyond 32 bits, yet exact in a double.
      const image::Order order{5'000'000'000.0 + i * 3, random.Below(2)};
      image.AddOrder(order);
      orders_.push_back({order.number, order.flags != 0});
    }
  }

  // Without books nothing tells quotes that look like a market from the terminal's own.
  unsigned decoys = options.decoys & ~(image::kNoise | image::kScatteredRecords);
  if (!options.books) decoys &= ~image::kLookAlikeValues;
  if (decoys != 0) {
    image::StaticRoom room(data, image::FixedFootprints(options.layout));
    places_ = image::AddDecoys(image, decoys, kVersionText, kAccount, room, random.Next());
  }

  input_.version_text = kVersionText;
  input_.class_code = "SPBFUT";
  // The rotation below starts the list elsewhere by seed: seed 7 turns it by 7 % 5 = 2, so GZZ1
  // comes first and LKZ1 last.
  for (const Security& f : kFutures)
    input_.contracts.emplace_back(f.code);
  // The traded one first, another each time.
  std::rotate(input_.contracts.begin(), input_.contracts.begin() + options.seed % 5,
              input_.contracts.end());
  input_.account = kAccount;
}

std::string Scene::OurContract() const {
  return kFutures[our_future_].code;
}

// Converts the image's whole-number price to the decimal one of a notification: 11700 with 4
// decimals is divided by 10000 and gives 1.17.
void Scene::NoteOurTrade(const image::Trade& trade) {
  double scale = 1;
  for (int d = 0; d < kFutures[our_future_].decimals; ++d)
    scale *= 10;
  our_trades_.push_back({trade.price / scale, trade.quantity, trade.direction != records::kBuy});
}

// Sells at the bid and buys at the offer. The lots are given as a positive number, since the side
// alone sets the sign of the change in the net position.
void Scene::TradeForUs(std::int32_t lots, bool sell) {
  const image::Trade trade{static_cast<std::uint16_t>(our_index_),
                           static_cast<std::uint16_t>(sell ? 1 : 0),
                           sell ? our_quotes_.first : our_quotes_.second, lots};
  image_->AddTrade(trade);
  our_net_ += sell ? -lots : lots;
  if (options_.positions) image_->SetPosition(0, our_net_);
  NoteOurTrade(trade);
}

// Lists ten levels by rising price, five up to the bid and five from the offer. With bid 100,
// offer 102 and step 1 they run 96 to 100 with 0, then 102 to 106 with 1 to 5.
void Scene::SetBook(int security, std::int32_t bid, std::int32_t offer, std::int32_t step) {
  std::vector<image::BookLevel> levels;
  for (int i = 4; i >= 0; --i)
    levels.push_back({bid - i * step, 0});
  for (int i = 0; i < 5; ++i)
    levels.push_back({offer + i * step, static_cast<std::uint32_t>(i + 1)});
  image_->SetBook(security, levels);
}

// A negative count moves the market down, and the spread stays as it was: 150070 and 150090 moved
// by -3 steps of 10 become 150040 and 150060. The book is rebuilt from the same quotes, so that it
// keeps agreeing with the table.
void Scene::MoveOurMarket(std::int32_t steps) {
  our_quotes_.first += steps * our_step_;
  our_quotes_.second += steps * our_step_;
  for (const auto& [column, value] :
       {std::pair{bid_column_, our_quotes_.first}, std::pair{offer_column_, our_quotes_.second}}) {
    if (column.second == image::ColumnType::kDouble) {
      image_->SetDoubleCell(our_index_, column.first, value);
    } else {
      image_->SetIntegerCell(our_index_, column.first, value);
    }
  }
  if (options_.books) SetBook(our_index_, our_quotes_.first, our_quotes_.second, our_step_);
}

// Goes by the scene's options, not by the records in the image: a column left out here stays 0,
// meaning that it should not be found.
MemoryLayout Scene::Expected() const {
  MemoryLayout expected;
  const LayoutRow& hidden = options_.layout.row;
  LayoutRow& row = expected.row;
  for (const LayoutColumn column :
       {kClassCountAt, kClassPointersAt, kSecurityHashAt, kSecurityPointersAt, kColumnCountAt,
        kColumnNamesAt, kColumnDescriptorsAt, kValueRowsAt, kSecurityClassOffset, kVersionTextAt})
    row[column] = hidden[column];
  // Under this walk trades and orders are expected without a pointer array, so those two columns
  // stay 0.
  const bool blocks = options_.layout.walk == TableWalk::kTableObject;
  if (options_.books) row[kBookFirstNodeAt] = hidden[kBookFirstNodeAt];
  if (options_.positions) {
    row[kPositionCountAt] = hidden[kPositionCountAt];
    row[kPositionPointersAt] = hidden[kPositionPointersAt];
  }
  if (options_.trades) {
    row[kTradesAt] = hidden[kTradesAt];
    if (!blocks) row[kTradePointersAt] = hidden[kTradePointersAt];
    for (const LayoutColumn offset :
         {kTradeDirectionOffset, kTradeSecurityOffset, kTradePriceOffset, kTradeQuantityOffset})
      row[offset] = hidden[offset];
  }
  if (options_.orders) {
    row[kOrdersAt] = hidden[kOrdersAt];
    if (!blocks) row[kOrderPointersAt] = hidden[kOrderPointersAt];
  }
  // Only trades and orders show which walk is in use; without both, the default walk is expected.
  if (options_.trades || options_.orders) expected.walk = options_.layout.walk;
  return expected;
}

}  // namespace velkor
