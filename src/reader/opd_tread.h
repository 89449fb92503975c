#pragma once
// Placeholder until the market-data poller lands.
namespace velkor {
class TDataTread {};
}  // namespace velkor
