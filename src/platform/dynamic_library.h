#pragma once
// A shared library loaded from a file: open it by path, look its exported symbols up by name,
// unload it when the object goes.

#include <memory>
#include <string>

namespace platform {

class DynamicLibrary {
 public:
  // The type a symbol's address comes back as; callers cast it to the function type they know.
  using Symbol = void (*)();

  // Loads the library at `path` (UTF-8); null when it cannot be loaded.
  static std::unique_ptr<DynamicLibrary> Open(const std::string& path);

  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // The exported symbol called exactly `name`; null when the library has none.
  Symbol Find(const std::string& name) const;

 private:
  explicit DynamicLibrary(void* handle) : handle_(handle) {}

  void* const handle_;
};

}  // namespace platform
