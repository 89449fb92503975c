// The check a layout that is not built in passes before anything trades on it, over the practice
// image. The terminal's own row passes and takes every table. Every column of it damaged in turn
// (each address a few bytes either way or at a look-alike of its table, each record offset a few
// bytes either way) is refused with what failed, and nothing is read through it; so is each way
// the parameters and the quotes fall short. What only the trading interface can tell (a column
// of lots that reads the price) is refused by what it reported, and a layout that stops
// following the terminal while it is read (its position, an old copy of the quotes) is refused
// by the check again.

#include "layouts/layout_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "finder_scene.h"
#include "practice/image/decoys.h"
#include "practice/image/layout_placement.h"
#include "reader/lookups.h"
#include "reader/quote_readers.h"
#include "reader/terminal_records.h"
#include "reader/trade_readers.h"

namespace velkor {
namespace {

constexpr const char* kAccount = "A0123456";
const image::AddressRange kData{kSceneDataBegin, kSceneDataEnd};

// Every decoy there is, but the noise: with zeros beside its fixed dwords a moved count reads as
// an empty table.
constexpr unsigned kLookAlikes = image::kAllDecoys & ~image::kNoise;

struct Board {
  const char* name;
  MemoryLayout layout;
  unsigned decoys;
  std::uint64_t seed;
};

std::vector<Board> Boards() {
  return {{"row 1", *BuiltInLayout(1), kLookAlikes, 3},
          {"row 30", *BuiltInLayout(30), kLookAlikes, 5},
          {"pointers among noise",
           image::DrawLayout(4, TableWalk::kPointerArrays, image::Relations::kKept, kData),
           image::kAllDecoys, 4},
          {"block among noise",
           image::DrawLayout(7, TableWalk::kTableObject, image::Relations::kBroken, kData),
           image::kAllDecoys, 7}};
}

SceneOptions OptionsOf(const Board& board) {
  SceneOptions options;
  options.seed = board.seed;
  options.layout = board.layout;
  options.decoys = board.decoys;
  return options;
}

// What the trading interface reported by the time the layout is checked: the trader's trades
// and the orders.
LayoutEvidence EvidenceOf(const Scene& scene) {
  LayoutEvidence evidence;
  for (const NotifiedTrade& trade : scene.OurTrades())
    evidence.OnTrade(trade);
  for (const NotifiedOrder& order : scene.Orders())
    evidence.OnOrder(order.number, order.active);
  return evidence;
}

LayoutCheck Check(const Scene& scene, const MemoryLayout& layout, const LayoutEvidence* evidence) {
  const std::string contract = scene.OurContract();
  return CheckLayout(&scene.Memory(), layout, {"SPBFUT", contract, kAccount, evidence});
}

struct Damage {
  std::string name;
  MemoryLayout layout;
};

// The row damaged in every way this test tries.
std::vector<Damage> Damages(const MemoryLayout& row, const image::DecoyPlaces& places) {
  std::vector<Damage> damages;
  const auto add = [&](std::string name, LayoutColumn column, std::uint32_t value) {
    if (value == 0 || value == row.row[column]) return;
    Damage damage{std::move(name), row};
    damage.layout.row[column] = value;
    damages.push_back(std::move(damage));
  };
  const bool block = row.walk == TableWalk::kTableObject;
  for (std::size_t c = 0; c <= kOrderPointersAt; ++c) {
    const auto column = static_cast<LayoutColumn>(c);
    // Neither walk follows these.
    if (column == kUnfollowedColumn2 ||
        (block && (column == kTradePointersAt || column == kOrderPointersAt)))
      continue;
    for (const int by : {-8, -4, 4, 8})
      add("столбец " + std::to_string(c) + (by > 0 ? " +" : " ") + std::to_string(by), column,
          row.row[c] + static_cast<std::uint32_t>(by));
  }
  for (const LayoutColumn offset :
       {kSecurityClassOffset, kTradeDirectionOffset, kTradeSecurityOffset, kTradePriceOffset,
        kTradeQuantityOffset}) {
    for (const int by : {-4, -2, 2, 4})
      add("смещение " + std::to_string(offset) + (by > 0 ? " +" : " ") + std::to_string(by), offset,
          row.row[offset] + static_cast<std::uint32_t>(by));
  }
  // Each table pointer at a look-alike of it.
  add("классы: второй список", kClassPointersAt, places.second_classes);
  add("число классов: второго списка", kClassCountAt, places.second_class_count);
  add("описания столбцов: список классов", kColumnDescriptorsAt, places.second_classes);
  add("инструменты: по алфавиту", kSecurityPointersAt, places.sorted_securities);
  add("имена столбцов: без описаний", kColumnNamesAt, places.names);
  add("число столбцов: имён без описаний", kColumnCountAt, places.name_count);
  add("строки значений: не как стакан", kValueRowsAt, places.look_alike_value_rows);
  add("позиции: одна позиция", kPositionPointersAt, places.stray_position);
  add("число позиций: чужое число", kPositionCountAt, places.record_count);
  add("стаканы: запись инструмента", kBookFirstNodeAt, places.stray_security);
  if (block) {
    add("сделки: похожая таблица", kTradesAt, places.trade_object);
    add("заявки: похожая таблица", kOrdersAt, places.order_object);
    add("сделки: таблица заявок", kTradesAt, row.row[kOrdersAt]);
  } else {
    add("сделки: похожий список", kTradePointersAt, places.record_pointers);
    add("число сделок: его число", kTradesAt, places.record_count);
    add("заявки: похожий список", kOrderPointersAt, places.record_pointers);
    add("число заявок: число похожего", kOrdersAt, places.record_count);
    add("сделки: список заявок", kTradePointersAt, row.row[kOrderPointersAt]);
  }
  return damages;
}

// What the readers give through `layout` where its check took the table, and through the
// terminal's own layout: the same, or the check let a wrong value through.
void ExpectNothingWrongRead(const Scene& scene, const MemoryLayout& damaged, TableSet taken) {
  const MemoryLayout& own = scene.Options().layout;
  const auto* p = &scene.Memory();
  const std::string contract = scene.OurContract();
  const auto read = [&](const MemoryLayout& layout, TableSet tables) {
    const int klass = FindClassIndex(p, "SPBFUT", layout);
    const int sec = FindSecurityIndex(p, klass, contract, layout);
    const int bid = FindColumnIndex(p, "bid", layout);
    const int offer = FindColumnIndex(p, "offer", layout);
    const std::int32_t step = ReadPriceStep(p, sec, layout);
    std::vector<double> values{static_cast<double>(ReadTableQuote(p, klass, sec, bid, layout)),
                               static_cast<double>(ReadTableQuote(p, klass, sec, offer, layout))};
    const std::int32_t net = ReadPositionTable(p, contract, kAccount, layout);
    if (tables.Contains(TerminalTable::kPositions)) values.push_back(net);
    if (tables.Contains(TerminalTable::kTrades)) {
      values.push_back(SumTrades(p, sec, layout, 0));
      values.push_back(ReadAveragePrice(p, sec, net, layout, step));
    }
    if (tables.Contains(TerminalTable::kOrders))
      values.push_back(FindLastActiveOrder(p, contract, layout));
    if (tables.Contains(TerminalTable::kBook)) {
      const BookQuotes book = ReadBookQuotes(p, sec, layout);
      values.push_back(book.bid);
      values.push_back(book.offer);
    }
    return values;
  };
  EXPECT_EQ(read(damaged, taken), read(own, taken));
}

TEST(LayoutCheck, TheTerminalsOwnRowPassesAndTakesEveryTable) {
  for (const Board& board : Boards()) {
    SCOPED_TRACE(board.name);
    const Scene scene(OptionsOf(board));
    const LayoutEvidence evidence = EvidenceOf(scene);
    const LayoutCheck check = Check(scene, board.layout, &evidence);
    EXPECT_TRUE(check.passed) << check.failed;
    EXPECT_EQ(check.taken, TableSet::All());
  }
}

// A damaged row is refused, saying what failed. The one thing no check can tell is a table
// pointer moved onto a zero, which reads as an empty table (an order book list where the terminal
// shows no book): that table is not taken, and nothing else reads differently.
TEST(LayoutCheck, EveryDamagedColumnIsRefusedAndNothingIsReadThroughIt) {
  int refused = 0;
  int empty = 0;
  for (const Board& board : Boards()) {
    SCOPED_TRACE(board.name);
    const Scene scene(OptionsOf(board));
    const LayoutEvidence evidence = EvidenceOf(scene);
    std::printf("%s:\n", board.name);
    for (const Damage& damage : Damages(board.layout, scene.Places())) {
      SCOPED_TRACE(damage.name);
      const LayoutCheck check = Check(scene, damage.layout, &evidence);
      std::printf("  %-44s %s\n", damage.name.c_str(),
                  check.passed ? "(таблица пуста: не взята)" : check.failed.c_str());
      if (check.passed) {
        EXPECT_NE(check.taken, TableSet::All());
        ExpectNothingWrongRead(scene, damage.layout, check.taken);
        ++empty;
      } else {
        EXPECT_FALSE(check.failed.empty());
        ++refused;
      }
    }
  }
  std::printf("%d damaged rows refused, %d read an empty table\n", refused, empty);
}

// A column of lots moved onto the price reads as lots every record could hold: only the trades
// the trading interface reported tell, and once the trader trades, the position.
TEST(LayoutCheck, LotsReadFromThePriceAreRefusedByTheReportedTradesOrTheNextTrade) {
  const Board board = Boards()[1];
  Scene scene(OptionsOf(board));
  MemoryLayout damaged = board.layout;
  damaged.row[kTradeQuantityOffset] = damaged.row[kTradePriceOffset];
  EXPECT_TRUE(Check(scene, damaged, nullptr).passed);
  const LayoutEvidence evidence = EvidenceOf(scene);
  EXPECT_EQ(Check(scene, damaged, &evidence).failed.rfind("в таблице сделок нет сделки квика: ", 0),
            0u);
}

// A terminal read by a layout of the file's, as the window holds it after its check.
struct ReadTerminal {
  ReadTerminal(const Scene& scene, const MemoryLayout& layout)
      : memory(std::shared_ptr<const platform::ProcessMemory>{}, &scene.Memory()),
        terminal(1, 2, memory, layout, 1) {
    const Reading reading(terminal);
    terminal.SetQuoteColumns(reading.ColumnIndex("bid"), reading.ColumnIndex("offer"));
    instrument.SecCode = scene.OurContract();
    instrument.ClassIndex = reading.ClassIndex("SPBFUT");
    instrument.SecIndex = reading.SecurityIndex(instrument.ClassIndex, instrument.SecCode);
    instrument.PriceStep = reading.PriceStep(instrument.SecIndex);
    instrument.PositionBase =
        reading.Position(instrument, kAccount) - reading.TradeSum(instrument, 0);
    instrument.TerminalGeneration = 1;
  }
  LayoutCheck Recheck(const LayoutEvidence* evidence) const {
    return RecheckTerminalTables(terminal, instrument, kAccount, evidence);
  }

  std::shared_ptr<const platform::ProcessMemory> memory;
  Terminal terminal;
  Instrument instrument;
};

TEST(LayoutCheck, APositionThatStopsFollowingItsTradesIsRefusedWhileRead) {
  const Board board = Boards()[1];
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "lots read from the price" : "the terminal's own row");
    Scene scene(OptionsOf(board));
    MemoryLayout layout = board.layout;
    if (damaged) layout.row[kTradeQuantityOffset] = layout.row[kTradePriceOffset];
    const ReadTerminal read(scene, layout);
    EXPECT_TRUE(read.Recheck(nullptr).passed);
    scene.TradeForUs(2, false);
    const LayoutCheck check = read.Recheck(nullptr);
    EXPECT_EQ(check.passed, !damaged);
    if (damaged) {
      EXPECT_EQ(check.failed.rfind("позиция " + scene.OurContract() + " по сделкам ", 0), 0u);
    }
  }
}

// An old copy of the value rows reads as the terminal's own until the market moves.
TEST(LayoutCheck, AnOldCopyOfTheQuotesIsRefusedOnceTheMarketMoves) {
  Board board = Boards()[1];
  board.decoys |= image::kSecondValueRows;
  Scene scene(OptionsOf(board));
  MemoryLayout copy = board.layout;
  copy.row[kValueRowsAt] = scene.Places().second_value_rows;
  const LayoutEvidence evidence = EvidenceOf(scene);
  EXPECT_TRUE(Check(scene, copy, &evidence).passed);
  const ReadTerminal read(scene, copy);
  EXPECT_TRUE(read.Recheck(&evidence).passed);
  scene.MoveOurMarket(-30);
  EXPECT_EQ(read.Recheck(&evidence).failed.rfind("стакан " + scene.OurContract(), 0), 0u);
}

// The parameters and the quotes, each falling short.
struct CheckCase {
  const char* name;
  std::function<void(Scene&, MemoryLayout&, int riz1)> damage;
  std::string failed;  // "" for a pass
};

class LayoutCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(LayoutCheckTest, SaysWhatFailed) {
  SceneOptions options;
  options.seed = 5;
  options.layout = *BuiltInLayout(30);
  Scene scene(options);
  MemoryLayout layout = options.layout;
  const auto& codes = scene.Image().SecurityCodes();
  const int riz1 = static_cast<int>(std::find(codes.begin(), codes.end(), "RIZ1") - codes.begin());
  GetParam().damage(scene, layout, riz1);
  const LayoutCheck check = CheckLayout(&scene.Memory(), layout, {"SPBFUT", "RIZ1", kAccount});
  EXPECT_EQ(check.passed, GetParam().failed.empty());
  EXPECT_EQ(check.failed, GetParam().failed);
}

void Write32(Scene& scene, std::uint32_t address, std::int32_t value) {
  const_cast<platform::SparseMemory&>(scene.Memory()).Write(address, &value, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutCheckTest,
    testing::Values(
        CheckCase{"Passes", [](Scene&, MemoryLayout&, int) {}, ""},
        CheckCase{
            "ClassListElsewhere",
            [](Scene&, MemoryLayout& l, int) { l.row[kClassPointersAt] = l.row[kColumnCountAt]; },
            "нет класса SPBFUT"},
        // One entry off, the class list gives the class another index.
        CheckCase{"ClassListShifted",
                  [](Scene&, MemoryLayout& l, int) { l.row[kClassPointersAt] += 4; },
                  "нет RIZ1 в классе SPBFUT"},
        CheckCase{"SecuritiesElsewhere",
                  [](Scene&, MemoryLayout& l, int) { l.row[kSecurityHashAt] += 12; },
                  "нет RIZ1 в классе SPBFUT"},
        CheckCase{"ClassIndexElsewhere",
                  [](Scene&, MemoryLayout& l, int) { l.row[kSecurityClassOffset] = 140; },
                  "нет RIZ1 в классе SPBFUT"},
        CheckCase{"NamesElsewhere",
                  [](Scene&, MemoryLayout& l, int) { l.row[kColumnNamesAt] = l.row[kValueRowsAt]; },
                  "нет столбцов bid и offer"},
        CheckCase{
            "StepOfNothing",
            [](Scene& s, MemoryLayout&, int riz1) {
              Write32(s, s.Image().SecurityRecordAddress(riz1) + records::kSecurityPriceStepOffset,
                      0);
            },
            "шаг цены RIZ1: 0"},
        CheckCase{"DecimalsBeyondTheScales",
                  [](Scene& s, MemoryLayout&, int riz1) {
                    const std::uint16_t nine = 9;
                    const_cast<platform::SparseMemory&>(s.Memory())
                        .Write(s.Image().SecurityRecordAddress(riz1) +
                                   records::kSecurityDecimalsOffset,
                               &nine, 2);
                  },
                  "знаков после запятой у RIZ1: 9"},
        // The version text alone matches: the value rows are the security list's records.
        CheckCase{
            "OnlyTheVersionText",
            [](Scene&, MemoryLayout& l, int) { l.row[kValueRowsAt] = l.row[kSecurityPointersAt]; },
            "котировки RIZ1 не похожи на рынок: бид 0, оффер 0"},
        CheckCase{"BookElsewhere",
                  [](Scene& s, MemoryLayout&, int riz1) {
                    s.Image().SetBook(riz1, {{100000, 0}, {100010, 5}});
                  },
                  "стакан RIZ1 не сходится с таблицей: бид 100000, оффер 100010"}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkor
