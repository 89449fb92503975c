#pragma once
// The file in the terminal's folder that names the loopback port it listens on: the port in
// decimal and a line end. The trading library and the control client find the terminal by it.

#include <cstdint>
#include <optional>
#include <string>

namespace velkor::practice {

inline constexpr const wchar_t* kPortFileName = L"practice.port";

// `folder` followed by a separator (unless it ends in one) and `name`.
std::wstring FileInFolder(const std::wstring& folder, const wchar_t* name);

// Writes `text` as the file at `path` in one piece: beside it first, then moved over it, so
// that no reader sees half of it.
bool ReplaceFileWith(const std::wstring& path, const std::string& text);

// Replaces the file as a whole, so that no reader sees half of it.
bool WritePortFile(const std::wstring& folder, std::uint16_t port);
std::optional<std::uint16_t> ReadPortFile(const std::wstring& folder);
void RemovePortFile(const std::wstring& folder);

// The folder of this program's executable (or of the module that holds `address`).
std::wstring ModuleFolder(const void* address = nullptr);

}  // namespace velkor::practice
