/*
 * Hands out one shared brush per colour; the map owns them, so callers must not delete what they
 * get.
 */
#include "platform/win32/brush_cache.h"

namespace platform::win32 {

BrushCache::~BrushCache() {
  for (const auto& entry : brushes_)
    DeleteObject(entry.second);
}

HBRUSH BrushCache::Get(COLORREF color) {
  if (const auto it = brushes_.find(color); it != brushes_.end()) return it->second;
  const HBRUSH brush = CreateSolidBrush(color);
  // Kept out of the map, since a system brush is not ours to delete.
  if (!brush) return GetSysColorBrush(COLOR_BTNFACE);
  brushes_.emplace(color, brush);
  return brush;
}

}  // namespace platform::win32
