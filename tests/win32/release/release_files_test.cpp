// The shipped programs as Windows reads them: Velkor.exe's version resource carries the project's
// version in both its languages and the icon, and each program's manifest parses and brings the
// common controls 6 with no DPI awareness. This program loads no common controls of its own, so
// the ones a manifest brings are the ones loaded.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/program_icon.h"
#include "velkor_version.h"

namespace {

std::wstring Widen(const char* utf8) {
  std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), static_cast<int>(wide.size()));
  wide.pop_back();  // the terminating NUL
  return wide;
}

// A file beside this test program.
std::wstring Beside(const std::wstring& relative) {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
  return path.substr(0, path.find_last_of(L'\\') + 1) + relative;
}

// Velkor.exe's version resource, read as the shell reads it.
class VelkorVersion : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring path = Beside(L"Velkor.exe");
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    data_.resize(size);
    ASSERT_TRUE(size > 0 && GetFileVersionInfoW(path.c_str(), 0, size, data_.data()))
        << "Velkor.exe has no version resource";
  }

  // The value at a path of the resource, such as "\\VarFileInfo\\Translation"; null when
  // there is none. `length` is in bytes for binary values, in characters for strings.
  const void* Value(const std::wstring& query, UINT* length = nullptr) {
    void* value = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(data_.data(), query.c_str(), &value, &size) || size == 0) value = nullptr;
    if (length) *length = size;
    return value;
  }

  // One string of the block of a language and code page, such as "041904B0".
  std::wstring String(const std::wstring& block, const std::wstring& name) {
    const void* value = Value(L"\\StringFileInfo\\" + block + L"\\" + name);
    return value ? static_cast<const wchar_t*>(value) : std::wstring{};
  }

 private:
  std::vector<char> data_;
};

TEST_F(VelkorVersion, FixedVersionIsTheProjectVersion) {
  UINT length = 0;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Value(L"\\", &length));
  ASSERT_NE(fixed, nullptr);
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const DWORD high = (DWORD(velkor::kVersionMajor) << 16) | DWORD(velkor::kVersionMinor);
  const DWORD low = DWORD(velkor::kVersionPatch) << 16;
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
}

TEST_F(VelkorVersion, RussianAndEnglishStringsNameTheVersion) {
  UINT length = 0;
  const auto* pairs = static_cast<const WORD*>(Value(L"\\VarFileInfo\\Translation", &length));
  ASSERT_NE(pairs, nullptr);
  ASSERT_EQ(length, 4 * sizeof(WORD));
  EXPECT_EQ(pairs[0], 0x0419);  // Russian, then English, both in UTF-16
  EXPECT_EQ(pairs[1], 1200);
  EXPECT_EQ(pairs[2], 0x0409);
  EXPECT_EQ(pairs[3], 1200);

  const std::wstring version = Widen(velkor::kVersionText);
  struct Language {
    const wchar_t* block;
    const char* name;
    const char* description;
  };
  for (const Language& language :
       {Language{L"041904B0", "Russian", "Velkor: торговля фьючерсами по горячим клавишам"},
        Language{L"040904B0", "English", "Velkor: futures trading by hotkeys"}}) {
    SCOPED_TRACE(language.name);
    EXPECT_EQ(String(language.block, L"ProductName"), L"Velkor");
    EXPECT_EQ(String(language.block, L"ProductVersion"), version);
    EXPECT_EQ(String(language.block, L"FileVersion"), version + L".0");
    EXPECT_EQ(String(language.block, L"OriginalFilename"), L"Velkor.exe");
    EXPECT_EQ(String(language.block, L"FileDescription"), Widen(language.description));
    EXPECT_EQ(String(language.block, L"CompanyName"), L"Velkor");
    EXPECT_EQ(String(language.block, L"LegalCopyright"), L"\u00a9 2027 Velkor");
  }
}

TEST(VelkorIcon, ExecutableCarriesItsIcon) {
  const HMODULE file = LoadLibraryExW(Beside(L"Velkor.exe").c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(file, nullptr);
  EXPECT_NE(FindResourceW(file, MAKEINTRESOURCEW(VELKOR_PROGRAM_ICON), RT_GROUP_ICON), nullptr);
  FreeLibrary(file);
}

// The activation context Windows makes from a program's manifest when it starts the program.
struct ManifestContext {
  explicit ManifestContext(const std::wstring& program) {
    ACTCTXW description{};
    description.cbSize = sizeof(description);
    description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    description.lpSource = program.c_str();
    description.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    handle = CreateActCtxW(&description);
  }
  ~ManifestContext() {
    if (handle != INVALID_HANDLE_VALUE) ReleaseActCtx(handle);
  }
  ManifestContext(const ManifestContext&) = delete;
  ManifestContext& operator=(const ManifestContext&) = delete;

  // A setting of <windowsSettings> in the namespace given; empty when the manifest has none.
  std::wstring WindowsSetting(const wchar_t* ns, const wchar_t* name) const {
    wchar_t value[64] = {};
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, handle, ns, name, value, 64, &written)) return {};
    return value;
  }

  // The folder of the common controls a program of this manifest gets, in lower case: the
  // system's own folder, or that of the side-by-side assembly the manifest asks for.
  std::wstring CommonControlsFolder() const {
    ULONG_PTR cookie = 0;
    if (!ActivateActCtx(handle, &cookie)) return {};
    const HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    DeactivateActCtx(0, cookie);
    if (!comctl) return {};
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(comctl, path.data(), MAX_PATH));
    FreeLibrary(comctl);
    CharLowerW(path.data());
    const auto end = path.find_last_of(L'\\');
    const auto start = path.find_last_of(L'\\', end - 1);
    return end == std::wstring::npos || start == std::wstring::npos
               ? std::wstring{}
               : path.substr(start + 1, end - start - 1);
  }

  HANDLE handle = INVALID_HANDLE_VALUE;
};

constexpr const wchar_t* kSettings2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr const wchar_t* kSettings2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

class ProgramManifest : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(ProgramManifest, ParsesAndBringsCommonControlsSixWithoutDpiAwareness) {
  const ManifestContext context(Beside(GetParam()));
  ASSERT_NE(context.handle, INVALID_HANDLE_VALUE)
      << "no manifest, or one Windows cannot read: error " << GetLastError();
  // The window is laid out in pixels at 96 DPI: the system scales it as a whole.
  EXPECT_EQ(context.WindowsSetting(kSettings2005, L"dpiAware"), L"false");
  EXPECT_EQ(context.WindowsSetting(kSettings2016, L"dpiAwareness"), L"unaware");
  // The assembly's folder is named by its architecture, name, key and version.
  const std::wstring folder = context.CommonControlsFolder();
  EXPECT_TRUE(folder.starts_with(L"x86_microsoft.windows.common-controls_6595b64144ccf1df_6."))
      << "common controls from " << folder;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ProgramManifest,
                         ::testing::Values(L"Velkor.exe", L"quik\\info.exe", L"quik\\quikctl.exe"));

// The check above tells a program without a manifest: this test program has none.
TEST(ProgramManifestCheck, FindsNoManifestWhereThereIsNone) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  EXPECT_EQ(ManifestContext(self).handle, INVALID_HANDLE_VALUE);
}

}  // namespace
