// The finder over a terminal's memory as the finder tests draw it (a random layout, every table
// holding records), without decoys and with all of them: the time of a whole search and the
// terminal reads it makes ("calls"), which under Wine cost 60-75 microseconds each.
#include <benchmark/benchmark.h>

#include <memory>

#include "finder_scene.h"
#include "layouts/finder/layout_finder.h"
#include "practice/image/decoys.h"
#include "practice/image/layout_placement.h"

namespace velkor {
namespace {

std::unique_ptr<Scene> DrawScene(std::uint64_t seed, unsigned decoys) {
  SceneOptions options;
  options.seed = seed;
  options.layout = image::DrawLayout(seed, TableWalk::kTableObject, image::Relations::kKept,
                                     {kSceneDataBegin, kSceneDataEnd});
  options.decoys = decoys;
  return std::make_unique<Scene>(options);
}

void BM_FindLayout(benchmark::State& state) {
  const auto scene = DrawScene(7, static_cast<unsigned>(state.range(0)));
  std::uint64_t calls = 0;
  bool found = true;
  for (auto _ : state) {
    const LayoutProposal proposal = FindLayout(scene->Memory(), scene->Input());
    calls = proposal.calls;
    found = found && proposal.Proposable();
    benchmark::DoNotOptimize(proposal);
  }
  state.counters["calls"] = static_cast<double>(calls);
  if (!found) state.SkipWithError("no layout proposed");
}
BENCHMARK(BM_FindLayout)
    ->Arg(0)
    ->Arg(image::kAllDecoys)
    ->ArgName("decoys")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velkor
