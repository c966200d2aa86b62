// One Newton iteration of the plate run on a 20 x 20 mesh of 8-node
// elements (1281 nodes, 7686 equations), simply supported, under a uniform
// load: the time of the element pass (element matrices and residuals, then
// the element loads) and of the frontal solution, the memory of the kept
// eliminated equations, and the heap allocations of an iteration once the
// run's arrays are sized.  Run build/bench/quorl_plate_bench on a Release
// build.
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

namespace {

using namespace quorl::plate;

constexpr int kCells = 20;

// Nodes row after row: a row of corners and mid-sides (2n + 1 nodes), then
// a row of mid-sides (n + 1), and so on; elements row after row.
PlateDeck squareMesh() {
  const int n = kCells;
  const int wide = 2 * n + 1, narrow = n + 1;
  PlateControl c;
  c.NPOIN = (n + 1) * wide + n * narrow;
  c.NELEM = n * n;
  c.NMATS = 1;
  c.NNODE = 8;
  c.NGAUS = 2;
  c.NDLOD = n * n;
  c.NVFIX = 2 * wide + 2 * (2 * n - 1);
  c.DT = 1.0;
  c.TEND = 1.0;
  c.DTMIN = 0.1;
  c.MAXITER = 10;
  PlateDeck d(c);
  const double h = 1.0 / n;
  auto wideNode = [&](int j, int i) { return j * (wide + narrow) + i + 1; };      // row j of corners, point i
  auto narrowNode = [&](int j, int i) { return j * (wide + narrow) + wide + i + 1; };  // between rows j and j+1
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i < wide; ++i) {
      const int k = wideNode(j, i);
      d.NODXY(1, k) = 0.5 * h * i;
      d.NODXY(2, k) = h * j;
      d.NODLAB(k) = k;
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < narrow; ++i) {
      const int k = narrowNode(j, i);
      d.NODXY(1, k) = h * i;
      d.NODXY(2, k) = h * (j + 0.5);
      d.NODLAB(k) = k;
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int e = j * n + i + 1;
      const int nodes[8] = {wideNode(j, 2 * i),         wideNode(j, 2 * i + 2),     wideNode(j + 1, 2 * i + 2),
                            wideNode(j + 1, 2 * i),     wideNode(j, 2 * i + 1),     narrowNode(j, i + 1),
                            wideNode(j + 1, 2 * i + 1), narrowNode(j, i)};
      for (int k = 1; k <= 8; ++k) d.ELNODE(k, e) = nodes[k - 1];
      d.ELELAB(e) = e;
      d.ELMAT(e) = 1;
      d.DLODE(e) = e;
      d.DLODV(3, e) = 1.0;
    }
  d.MATPRP(1, 1) = 1.092e7;
  d.MATPRP(2, 1) = 0.3;
  d.MATPRP(3, 1) = 0.01;
  // The boundary: w and the in-plane displacements held.
  int r = 0;
  auto hold = [&](int k) {
    ++r;
    d.NODF(r) = k;
    d.CODF(1, r) = d.CODF(2, r) = d.CODF(3, r) = 1;
  };
  for (int i = 0; i < wide; ++i) {
    hold(wideNode(0, i));
    hold(wideNode(n, i));
  }
  for (int j = 1; j < n; ++j) {
    hold(wideNode(j, 0));
    hold(wideNode(j, wide - 1));
  }
  for (int j = 0; j < n; ++j) {
    hold(narrowNode(j, 0));
    hold(narrowNode(j, narrow - 1));
  }
  return d;
}

struct Iteration {
  PlateDeck deck = squareMesh();
  PlateRunState run{deck};
  Iteration() { (void)GAUSPT(run.ctx); }
  void elementPass() {
    run.ERESID.fill(0.0);
    if (FESTIFF(run.ctx, deck, run.ASDIS, run.TSDIS, run.ERESID, run.ESTORE, nullptr) ||
        FEDLOAD(run.ctx, deck, 1.0, run.ERESID))
      throw std::runtime_error("element pass");
  }
  void solve() {
    if (FRONTAL(run.ctx, deck, deck.FIXVAL, run.front, run.ERESID, run.ESTORE, run.DSDIS, run.REACT))
      throw std::runtime_error("frontal");
  }
};

void BM_PlateElementPass(benchmark::State& state) {
  Iteration it;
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
BENCHMARK(BM_PlateElementPass)->Unit(benchmark::kMillisecond);

void BM_PlateFrontal(benchmark::State& state) {
  Iteration it;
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
BENCHMARK(BM_PlateFrontal)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
