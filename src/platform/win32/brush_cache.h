#pragma once
// Solid brushes by colour, made once and freed with the cache.

#include <windows.h>

#include <map>

namespace platform::win32 {

class BrushCache {
 public:
  BrushCache() = default;
  ~BrushCache();
  BrushCache(const BrushCache&) = delete;
  BrushCache& operator=(const BrushCache&) = delete;

  HBRUSH Get(COLORREF color);

 private:
  std::map<COLORREF, HBRUSH> brushes_;
};

}  // namespace platform::win32
