/*
 * Mirrors the market into the terminal image by remembering what was last written and comparing.
 * The constructor lays down classes, securities and columns, whose indexes the later writes rely
 * on, then runs the first Update. Each Update compares orders, trades, positions, books and quotes
 * with the remembered copies, writes the differences, and records them once the write has
 * succeeded.
 */
#include "practice/win32/image_sync.h"

#include <algorithm>
#include <exception>

namespace velkor::practice {
namespace {

constexpr const char* kOtherClass = "TQBR";

bool SameBook(const std::vector<market::BookLevel>& a, const std::vector<market::BookLevel>& b) {
  // The form with both end iterators also compares lengths, so a book that gained or lost levels
  // counts as changed.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const market::BookLevel& x, const market::BookLevel& y) {
                      return x.price == y.price && x.bid_quantity == y.bid_quantity &&
                             x.offer_quantity == y.offer_quantity;
                    });
}

}  // namespace

ImageSync::ImageSync(image::TerminalImage& image, const market::Market& market,
                     const std::string& version_text)
    : image_(image), market_(market) {
  image_.SetVersionText(version_text);
  image_.AddClass(kOtherClass);
  // Follows the order of the AddClass calls, so a place in this list serves as the class index in
  // the image. The other class holds 0, and the first new class of the contracts gets 1.
  std::vector<std::string> classes{kOtherClass};
  for (const market::Contract& contract : market_.Contracts()) {
    auto at = std::find(classes.begin(), classes.end(), contract.class_code);
    if (at == classes.end()) {
      image_.AddClass(contract.class_code);
      classes.push_back(contract.class_code);
      // push_back may have moved the elements, which would leave the old iterator invalid.
      at = classes.end() - 1;
    }
    // The market's contract index is the security index everywhere, trades included.
    image_.AddSecurity(static_cast<int>(at - classes.begin()), contract.sec_code,
                       contract.price_step, static_cast<std::uint16_t>(contract.decimals));
  }
  image_.AddColumn("last", image::ColumnType::kInteger, 0);
  bid_column_ = image_.AddColumn("bid", image::ColumnType::kInteger, 1);
  offer_column_ = image_.AddColumn("offer", image::ColumnType::kDouble, 2);
  books_.resize(market_.Contracts().size());
  // Any best quotes other than -1 and -1 differ from this start, so the first Update writes their
  // cells.
  quotes_.resize(market_.Contracts().size(), market::Quotes{-1, -1});
  Update();
}

namespace {

// Records added at once beyond which the tables make room for all of them first, with some to
// spare for the day's trading.
constexpr std::size_t kBulk = 64;
constexpr std::size_t kSpare = 4096;

}  // namespace

void ImageSync::Update() {
  try {
    const std::size_t trades = market_.Trades().size();
    const std::size_t orders = market_.Orders().size();
    // With nothing written yet, 64 trades are added without reserving, while 65 make room for 65 +
    // 4096.
    if (trades > trades_written_ + kBulk || orders > order_flags_.size() + kBulk)
      image_.ReserveRecords(trades + kSpare, orders + kSpare);
    UpdateOrders();
    UpdateTrades();
    UpdatePositions();
    UpdateBooks();
  } catch (const std::exception& error) {
    // Keeps the first message only. A throw ends this pass, skipping the steps after it; what was
    // not recorded as written is tried again by the next Update.
    if (problem_.empty()) problem_ = error.what();
  }
}

void ImageSync::UpdateOrders() {
  const auto& orders = market_.Orders();
  // Matches orders by index, so the market must keep its orders in place and never remove one.
  // Known orders are compared by flags alone; the second loop appends the new ones.
  for (std::size_t i = 0; i < order_flags_.size(); ++i) {
    if (orders[i].Flags() != order_flags_[i]) {
      image_.SetOrderFlags(static_cast<int>(i), orders[i].Flags());
      order_flags_[i] = orders[i].Flags();
    }
  }
  for (std::size_t i = order_flags_.size(); i < orders.size(); ++i) {
    image_.AddOrder({static_cast<double>(orders[i].number), orders[i].Flags()});
    order_flags_.push_back(orders[i].Flags());
  }
}

void ImageSync::UpdateTrades() {
  const auto& trades = market_.Trades();
  // Trades are written once and not compared again. The count moves on after AddTrade returns, so
  // one that threw is not counted as written.
  for (; trades_written_ < trades.size(); ++trades_written_) {
    const market::Trade& t = trades[trades_written_];
    image_.AddTrade({static_cast<std::uint16_t>(t.contract),
                     static_cast<std::uint16_t>(t.is_sell ? 1 : 0), t.price, t.quantity});
  }
}

void ImageSync::UpdatePositions() {
  const auto& positions = market_.Positions();
  // position_records_ and position_nets_ run parallel to the market's positions and must grow
  // together. The net is compared in 64 bits but stored in the image as 32.
  for (std::size_t i = 0; i < position_records_.size(); ++i) {
    if (positions[i].net != position_nets_[i]) {
      image_.SetPosition(position_records_[i], static_cast<std::int32_t>(positions[i].net));
      position_nets_[i] = positions[i].net;
    }
  }
  for (std::size_t i = position_records_.size(); i < positions.size(); ++i) {
    const market::Position& p = positions[i];
    const auto& contract = market_.Contracts().at(static_cast<std::size_t>(p.contract));
    position_records_.push_back(
        image_.AddPosition(p.account, contract.sec_code, static_cast<std::int32_t>(p.net)));
    position_nets_.push_back(p.net);
  }
}

void ImageSync::UpdateBooks() {
  for (std::size_t c = 0; c < books_.size(); ++c) {
    const int contract = static_cast<int>(c);
    std::vector<market::BookLevel> book = market_.Book(contract);
    if (!SameBook(book, books_[c])) {
      std::vector<image::BookLevel> levels;
      levels.reserve(book.size());
      for (const market::BookLevel& level : book)
        levels.push_back({level.price, static_cast<std::uint32_t>(level.offer_quantity)});
      image_.SetBook(contract, levels);
      // Moved only after SetBook, so a failed write leaves the old copy and the book still counts
      // as changed.
      books_[c] = std::move(book);
    }
    const market::Quotes quotes = market_.BestQuotes(contract);
    // A change on either side rewrites both cells; the bid goes in as an integer and the offer as
    // a double, matching the types their columns were added with.
    if (quotes.bid != quotes_[c].bid || quotes.offer != quotes_[c].offer) {
      image_.SetIntegerCell(contract, bid_column_, quotes.bid);
      image_.SetDoubleCell(contract, offer_column_, quotes.offer);
      quotes_[c] = quotes;
    }
  }
}

}  // namespace velkor::practice
