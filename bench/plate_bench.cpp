// One Newton iteration of the plate run on a 20 x 20 mesh of 8-node
// elements (1281 nodes, 7686 equations), simply supported, under a uniform
// load: the time of the element pass (element matrices and residuals, then
// the element loads, with the elements' elastic parts formed or kept) and
// of the frontal solution, the memory of the kept eliminated equations,
// and the heap allocations of an iteration once the run's arrays are
// sized.  Run build/bench/quorl_plate_bench on a Release build.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>

#include "alloc_count.hpp"
#include "plate/deck.hpp"
#include "plate/element_lib.hpp"
#include "plate/fedload.hpp"
#include "plate/festiff.hpp"
#include "plate/frontal.hpp"
#include "plate/platefe.hpp"
#include "plate_mesh.hpp"

namespace {

using namespace quorl::plate;

using quorl::bench::kCells;
using quorl::bench::squareMesh;

struct Iteration {
  PlateDeck deck = squareMesh();
  PlateRunState run{deck};
  Iteration() { (void)GAUSPT(run.ctx); }
  // kept: the elements' elastic parts kept from the pass before, as at
  // every pass of a run after its first; else every element's formed, as
  // at the first.
  bool kept = true;
  void elementPass() {
    run.ERESID.fill(0.0);
    if (FESTIFF(run.ctx, deck, run.ASDIS, run.TSDIS, run.ERESID, run.ESTORE, nullptr,
                kept ? &run.elastic : nullptr) ||
        FEDLOAD(run.ctx, deck, 1.0, run.ERESID))
      throw std::runtime_error("element pass");
  }
  void solve() {
    if (FRONTAL(run.ctx, deck, deck.FIXVAL, run.front, run.ERESID, run.ESTORE, run.DSDIS, run.REACT))
      throw std::runtime_error("frontal");
  }
};

// Every element's matrix formed (argument 0), as at the first pass of a
// run, and with the elastic parts kept (1), as at every later one.
void BM_PlateElementPass(benchmark::State& state) {
  Iteration it;
  it.kept = state.range(0) == 1;
  it.elementPass();
  // Heap allocations of further passes, counted outside the timing loop
  // (the benchmark library allocates at the loop's ends).
  const std::int64_t before = quorl::bench::allocations();
  it.elementPass();
  it.elementPass();
  const double allocs = static_cast<double>(quorl::bench::allocations() - before) / 2.0;
  for (auto _ : state) {
    it.elementPass();
    benchmark::ClobberMemory();
  }
  state.counters["elements"] = kCells * kCells;
  state.counters["allocs/pass"] = allocs;
}
BENCHMARK(BM_PlateElementPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The frontal solution with the update loops built for the processor of
// the run (argument 0) and with their baseline build (1), which gives the
// same numbers.
void BM_PlateFrontal(benchmark::State& state) {
  Iteration it;
  it.run.front.useKernel(state.range(0) == 0 ? FrontalKernel::Dispatched : FrontalKernel::Baseline);
  it.elementPass();
  it.solve();
  const std::int64_t before = quorl::bench::allocations();
  it.solve();
  it.solve();
  const double allocs = static_cast<double>(quorl::bench::allocations() - before) / 2.0;
  for (auto _ : state) {
    it.solve();
    benchmark::ClobberMemory();
  }
  state.counters["equations"] = 6 * it.deck.c.NPOIN;
  state.counters["MAXFRONT"] = it.run.front.maxfront();
  state.counters["kept MB"] = static_cast<double>(it.run.front.keptBytes()) / (1024.0 * 1024.0);
  state.counters["allocs/solve"] = allocs;
  // The centre deflection, to keep the solution honest: 0.00406 q a^4 / D
  // (D = 1) for the plate with its rotations free along the edges.
  state.counters["w centre"] = it.run.DSDIS(3, (kCells / 2) * (3 * kCells + 2) + kCells + 1);
}
BENCHMARK(BM_PlateFrontal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
