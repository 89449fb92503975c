// The check a layout from the file passes before anything trades on it: a row that finds the
// class, the contract, the quote columns, a step, decimals and quotes that make sense passes;
// each way of falling short is refused with what failed, a row that only reads the version
// text among them.

#include "layouts/layout_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "finder_scene.h"
#include "reader/terminal_records.h"

namespace velkor {
namespace {

// Seed 5 trades RIZ1 first.
constexpr std::uint64_t kSeed = 5;

struct CheckCase {
  const char* name;
  std::function<void(Scene&, MemoryLayout&, int riz1)> damage;
  std::string failed;  // "" for a pass
};

class LayoutCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(LayoutCheckTest, SaysWhatFailed) {
  SceneOptions options;
  options.seed = kSeed;
  options.layout = *BuiltInLayout(30);
  Scene scene(options);
  MemoryLayout layout = options.layout;
  const auto& codes = scene.Image().SecurityCodes();
  const int riz1 = static_cast<int>(std::find(codes.begin(), codes.end(), "RIZ1") - codes.begin());
  GetParam().damage(scene, layout, riz1);
  const LayoutCheck check = CheckLayout(&scene.Memory(), layout, {"SPBFUT", "RIZ1", "A0123456"});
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
