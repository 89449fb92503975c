// The journal at the window: every transaction handed to the library and every reply in the
// journal tab, newest first, and in the day's log file; a refusal of the terminal's in red on
// the first tab until the next press.

#include <gtest/gtest.h>

#include "core/cp1251.h"
#include "support/form_fixture.h"
#include "unit/app/settings_lines.h"
#include "velkor_version.h"

namespace velkor::testing {
namespace {

constexpr platform::FileVersion kBuild52458{5, 24, 0, 58};

class JournalFormTest : public ::testing::Test, public FormFixture {
 protected:
  void StartTrading() {
    // F1 buys at the offer; RIZ1 at 150000 / 150010.
    WriteSettings(SettingsText({{8, "0"}, {9, "112"}}));
    Terminal& t = RunTerminal(30, kBuild52458, "5.24.0.58");
    t.image.SetIntegerCell(0, 0, 150000);
    t.image.SetDoubleCell(0, 1, 150010);
    system().foreground = kTerminalWindow;
    // The library is connected to the terminal: presses may send.
    Fake().dll_connected_result = kTrans2QuikDllConnected;
    Start();
    c().Button1.UserClick();
    for (int i = 0; i < 500 && c().Label1.Caption() == "------"; ++i)
      window().RunFor(std::chrono::milliseconds(10));
  }
  // A reply as the library makes it, its message in the library's code page.
  void Reply(std::int32_t reply_code, std::uint32_t trans_id, const char* message) {
    Fake().reply_callback(0, 0, reply_code, trans_id, 0, Utf8ToCp1251(message).c_str());
    backend.RunUntilIdle();
  }
};

TEST_F(JournalFormTest, TransactionsAndRepliesGoToTheTabAndTheFileARefusalInRed) {
  StartTrading();
  system().PressHotkey(111);
  backend.RunUntilIdle();
  const std::string sent =
      "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=B;"
      "PRICE=150010;QUANTITY=1;TYPE=L;";
  Reply(4, 1, "нет связи с сервером");
  const auto lines = JournalLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Отказ: транзакция 1: код 4 — нет связи с сервером"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("Отправлено: купить 1 RIZ1 по 150010 (транзакция 1) — " + sent),
            std::string::npos)
      << lines[1];
  // The box below the list shows the newest whole.
  EXPECT_NE(c().JournalDetail.Text().find("нет связи с сервером"), std::string::npos);

  EXPECT_EQ(c().Label15.Caption(), "Отказ: транзакция 1: код 4");
  EXPECT_EQ(c().Label16.Caption(), "нет связи с сервером");
  const std::string log = LogText();
  // A UTF-8 file, marked as such, that names the program which wrote it.
  EXPECT_EQ(log.rfind("\xEF\xBB\xBF" + std::string(kNameAndVersion) + "\r\n", 0), 0u);
  EXPECT_NE(log.find("\tОтправлено\tкупить 1 RIZ1 по 150010 (транзакция 1)\t" + sent + "\r\n"),
            std::string::npos);
  EXPECT_NE(log.find("\tОтказ\tтранзакция 1: код 4\tнет связи с сервером\r\n"), std::string::npos);

  // A reply carried out is no refusal; the next press lets the red lines go.
  Reply(3, 1, "Заявка зарегистрирована");
  EXPECT_TRUE(JournalShows("Ответ: транзакция 1: код 3 — Заявка зарегистрирована"));
  EXPECT_EQ(c().Label15.Caption(), "Отказ: транзакция 1: код 4");
  window().AdvanceTime(std::chrono::milliseconds(20));
  system().PressHotkey(111);
  backend.RunUntilIdle();
  EXPECT_EQ(c().Label15.Caption(), "");
  EXPECT_EQ(c().Label16.Caption(), "");
}

TEST_F(JournalFormTest, ALibraryThatDoesNotTakeATransactionIsARefusal) {
  StartTrading();
  Fake().send_result = 11;
  Fake().message = Utf8ToCp1251("нет связи");
  system().PressHotkey(111);
  backend.RunUntilIdle();
  EXPECT_TRUE(JournalShows("Отказ: транзакция 1 не передана терминалу: код 11 — нет связи"));
  EXPECT_EQ(c().Label16.Caption(), "нет связи");
}

TEST_F(JournalFormTest, TheSelectedEventStaysInTheBoxAsNewOnesArrive) {
  StartTrading();
  const std::size_t before = JournalLines().size();
  c().JournalList.UserSelect(0);
  const std::string selected = c().JournalDetail.Text();
  Reply(4, 9, "первый");
  Reply(4, 9, "второй");
  EXPECT_EQ(JournalLines().size(), before + 2);
  EXPECT_EQ(c().JournalList.ItemIndex(), 2);
  EXPECT_EQ(c().JournalDetail.Text(), selected);
}

}  // namespace
}  // namespace velkor::testing
