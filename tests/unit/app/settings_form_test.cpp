// The settings file at the window: a damaged file named in one message at start-up and kept as
// options.ini.bak before its first overwrite, commands without a key shown and never
// registered, and a fresh folder that arms nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/form_fixture.h"
#include "unit/app/settings_lines.h"

namespace velkor::testing {
namespace {

class SettingsFormTest : public ::testing::Test, public FormFixture {
 protected:
  std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::filesystem::path Backup() { return SettingsPath() + ".bak"; }
};

TEST_F(SettingsFormTest, ADamagedFileIsNamedOnceKeptAsBakAndArmsOnlyTheKeysItNames) {
  // F2 for the buy, "20п" as the market offset, a code that once wrapped to "A" for the sell.
  const std::string file =
      SettingsText({{5, "20\xEF"}, {8, "0"}, {9, "113"}, {10, "65601"}, {13, "116"}});
  WriteSettings(file);
  Start();
  ASSERT_EQ(system().messages.size(), 1u);
  const std::string& message = system().messages[0];
  EXPECT_NE(message.find("options.ini, строка 5: «20п» — не число"), std::string::npos) << message;
  EXPECT_NE(message.find("options.ini, строка 10: «65601» — не код клавиши"), std::string::npos);
  EXPECT_NE(message.find("Нет клавиши у команд: «Продать по бид-отступ», «Поставить покупку"),
            std::string::npos);
  EXPECT_NE(message.find("options.ini.bak"), std::string::npos);
  EXPECT_TRUE(JournalShows("Сообщение: options.ini, строка 5: «20п» — не число"));

  // The captions of the commands without a key are red; typing a key makes one black.
  EXPECT_EQ(c().Label17.GetFont().color, platform::kBlack);   // 111: F2
  EXPECT_EQ(c().Label18.GetFont().color, platform::kRed200);  // 112
  EXPECT_EQ(c().Label19.GetFont().color, platform::kRed200);  // 113, both its lines
  EXPECT_EQ(c().Label20.GetFont().color, platform::kRed200);
  c().HotKey2.UserSetCode(114);
  EXPECT_EQ(c().Label18.GetFont().color, platform::kBlack);

  // Only the keys the file named (and the one just typed) are armed.
  c().Button1.SetEnabled(true);
  c().Button1.UserClick();
  std::map<int, unsigned> armed;
  for (const auto& [id, registration] : system().hotkeys)
    armed[id] = registration.key;
  EXPECT_EQ(armed, (std::map<int, unsigned>{{111, 113}, {112, 114}, {115, 116}}));

  // Kept byte for byte before the first overwrite, and only then.
  EXPECT_FALSE(std::filesystem::exists(Backup()));
  c().Button3.UserClick();
  EXPECT_EQ(c().Label15.Caption(), "Настройки сохранены");
  EXPECT_EQ(c().Label16.Caption(), "в " + SettingsPath());
  EXPECT_EQ(Bytes(Backup()), file);
  const std::string saved = Bytes(SettingsPath());
  EXPECT_NE(saved, file);
  c().LabeledEdit2.SetText("ACC2");
  form.reset();
  EXPECT_EQ(Bytes(Backup()), file);
  EXPECT_NE(Bytes(SettingsPath()).find("\r\nACC2\r\n"), std::string::npos);
}

TEST_F(SettingsFormTest, AFileThatCannotBeKeptIsNotOverwritten) {
  const std::string file = SettingsText({{3, "99999999"}});
  WriteSettings(file);
  std::filesystem::create_directories(Backup());  // nothing can be copied there
  Start();
  c().Button3.UserClick();
  EXPECT_EQ(c().Label15.Caption(), "Настройки не сохранены:");
  EXPECT_NE(c().Label16.Caption().find("Не удалось сохранить копию"), std::string::npos);
  system().errors.clear();
  form.reset();
  EXPECT_EQ(Bytes(SettingsPath()), file);
  ASSERT_EQ(system().errors.size(), 1u);
  EXPECT_NE(system().errors[0].find("Не удалось сохранить копию"), std::string::npos);
  EXPECT_NE(system().errors[0].find("Настройки не записаны"), std::string::npos);
}

TEST_F(SettingsFormTest, AFreshFolderArmsNoKeyAndSaysSoWithoutABox) {
  Start();
  EXPECT_TRUE(system().messages.empty());
  for (const platform::HotKey* hotkey : c().HotKeys)
    EXPECT_EQ(hotkey->Code(), 0);
  EXPECT_EQ(c().Label17.GetFont().color, platform::kRed200);
  EXPECT_EQ(c().Label29.GetFont().color, platform::kRed200);
  EXPECT_TRUE(JournalShows("Файла настроек options.ini нет"));
  c().Button1.SetEnabled(true);
  c().Button1.UserClick();
  EXPECT_TRUE(system().hotkeys.empty());
  form.reset();
  EXPECT_TRUE(std::filesystem::exists(SettingsPath()));
  EXPECT_FALSE(std::filesystem::exists(Backup()));
}

}  // namespace
}  // namespace velkor::testing
