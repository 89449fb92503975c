/*
 * Turns C error numbers and std::error_code values into short Russian texts. Both overloads share
 * one table: the error_code form first maps its value to a portable errno condition, then calls
 * the int form.
 */
#include "core/error_text.h"

#include <cerrno>

namespace velkor {

std::string FileErrorText(int error_number) {
  switch (error_number) {
    case EACCES:
    case EPERM:
      return "нет доступа";
    case ENOENT:
      return "нет такой папки или файла";
    case ENOSPC:
      return "диск заполнен";
    case EROFS:
      return "диск только для чтения";
    case EISDIR:
      return "на этом месте папка";
    case ENOTDIR:
      return "на месте папки файл";
    case EEXIST:
      return "файл уже есть";
    case EMFILE:
    case ENFILE:
      return "открыто слишком много файлов";
    case EIO:
      return "ошибка ввода-вывода";
    case EBUSY:
      return "файл занят";
    default:
      return "ошибка " + std::to_string(error_number);
  }
}

// A system's own code, such as a Windows one, is translated to its generic equivalent where the
// library knows one. Without an equivalent, the original number is shown, not the condition's.
std::string FileErrorText(const std::error_code& error) {
  const std::error_condition condition = error.default_error_condition();
  if (condition.category() == std::generic_category()) return FileErrorText(condition.value());
  return "ошибка " + std::to_string(error.value());
}

}  // namespace velkor
