#pragma once
// Why a file operation failed, in the trader's words.

#include <string>
#include <system_error>

namespace velkor {

// The C library's error number as a short Russian text ("нет доступа", "диск заполнен", ...);
// a number without a text of its own reads "ошибка N".
std::string FileErrorText(int error_number);
// The same for an error of the file system library, whichever system reported it.
std::string FileErrorText(const std::error_code& error);

}  // namespace velkor
