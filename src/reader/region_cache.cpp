#include "reader/region_cache.h"

#include <iterator>

namespace velkor {
namespace {

// The kept region that holds `address`, if any.
template <typename Map>
auto Holding(Map& regions, std::uint32_t address) {
  auto it = regions.upper_bound(address);
  if (it == regions.begin()) return regions.end();
  --it;
  return address < it->second.end ? it : regions.end();
}

}  // namespace

std::optional<platform::MemoryRegion> RegionCache::Find(const platform::ProcessMemory& process,
                                                        std::uint32_t address, bool& asked) {
  {
    std::lock_guard lock(mutex_);
    const auto it = Holding(regions_, address);
    if (it != regions_.end()) return it->second;
  }
  asked = true;
  const auto region = process.Region(address);
  // A region that does not hold the address it was asked for is no answer.
  if (!region || address < region->begin || address >= region->end) return std::nullopt;
  if (region->readable) {
    std::lock_guard lock(mutex_);
    if (regions_.size() >= kMostRegions) regions_.clear();
    // A region kept earlier that this one overlaps is out of date.
    auto it = regions_.lower_bound(region->begin);
    while (it != regions_.end() && it->first < region->end)
      it = regions_.erase(it);
    it = regions_.lower_bound(region->begin);
    if (it != regions_.begin() && std::prev(it)->second.end > region->begin)
      regions_.erase(std::prev(it));
    regions_[region->begin] = *region;
  }
  return region;
}

void RegionCache::Forget(std::uint32_t address) {
  std::lock_guard lock(mutex_);
  const auto it = Holding(regions_, address);
  if (it != regions_.end()) regions_.erase(it);
}

}  // namespace velkor
