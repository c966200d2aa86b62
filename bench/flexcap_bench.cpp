// One Newton iteration of a flexible cap: the four-pile example's piles and
// soil (SI, fixed heads, nonlinear p-y, t-z and torque curves) as 100 piles
// on a 10 x 10 grid of 2.4 m under a 25 x 25 x 1.5 m cap meshed with 20 x
// 20 8-node elements, its plate model generated as a flexible-cap analysis
// generates it, under a vertical load, lateral loads and moments.  The
// iteration is taken at the displacements of the first linearised
// solution, in the nonlinear range of the soil.  Timed apart:
//   - the pile springs: the 13 solutions of each pile (12 for the tangent,
//     one for the head force), at 1 and 8 threads;
//   - the element pass: element matrices and residuals with the springs
//     added, then the element loads;
//   - the frontal solution;
//   - the whole iteration, at 1 and 8 threads;
// and the heap allocations per pile solution.
//
//   ./build-release/bench/quorl_flexcap_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "alloc_count.hpp"
#include "bench_job.hpp"
#include "plate/capmesh.hpp"
#include "plate/element_lib.hpp"
#include "plate/fedload.hpp"
#include "plate/feinput.hpp"
#include "plate/festiff.hpp"
#include "plate/frontal.hpp"
#include "plate/platefe.hpp"

namespace {

using namespace quorl;

constexpr int kSide = 10, kPiles = kSide * kSide;

std::string capJob() {
  std::string text = bench::exampleText("four_piles_3d.inp");
  auto replaceLine = [&](const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) std::abort();
    text.replace(at, text.find('\n', at) - at, to);
  };
  replaceLine("2 3 0 0 0 0", "2 3 0 1 0 0 0 0 0 0 0 0 0 0 0 0  SI - 3D - flexible cap");
  replaceLine("3.6 3.6 1.2", "25.0 25.0 1.5\n0.0 0.0 20 20 3.0E7 0.2");
  std::string rows = "PILE GROUP\n" + std::to_string(kPiles) + "\n";
  for (int p = 0; p < kPiles; ++p) {
    const double y = 2.4 * (p % kSide) - 1.2 * (kSide - 1), z = 2.4 * (p / kSide) - 1.2 * (kSide - 1);
    rows += "2 2 1 0 0 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " + std::to_string(y) + " " + std::to_string(z) +
            " 0.0 90.0 0.0\n";
  }
  return bench::withPileGroup(text, rows);
}

// The piles of a pass already solved: only their springs added.
class Presolved final : public plate::PileSprings {
 public:
  explicit Presolved(plate::PileGroupSprings& s) : s_(s) {}
  plate::Fault addToElement(plate::PlateContext& ctx, const plate::PlateDeck& deck, int e,
                            plate::Array2<double>& ERESID) override {
    return s_.addToElement(ctx, deck, e, ERESID);
  }

 private:
  plate::PileGroupSprings& s_;
};

struct Fixture {
  std::unique_ptr<model::Job> job = bench::preparedJob(capJob());
  platform::FileUnits io;
  std::optional<plate::PlateDeck> deck;
  std::unique_ptr<plate::PlateRunState> run;
  std::unique_ptr<plate::PileGroupSprings> springs;
  std::unique_ptr<Presolved> presolved;
  bool failed = false;

  Fixture() {
    Vec6 loads;
    const double P[6] = {4.0e4, 3.0e3, -2.0e3, 1.0e3, 8.0e3, -6.0e3};
    for (int k = 1; k <= 6; ++k) loads(k) = P[k - 1];
    io.open(plate::plateunit::LISTING, "plate.lst");
    plate::DeckRead r =
        plate::readPlateDeck(io, plate::numericDeck(*job, plate::capMesh(*job, loads)), job->piles.NPILES);
    if (r.status != 0 || !r.deck) std::abort();
    deck.emplace(std::move(*r.deck));
    run = std::make_unique<plate::PlateRunState>(*deck);
    if (plate::GAUSPT(run->ctx)) std::abort();
    springs = std::make_unique<plate::PileGroupSprings>(*job, io);
    presolved = std::make_unique<Presolved>(*springs);
    // The state of the iteration: the first linearised solution.
    iteration();
    run->TSDIS = run->DSDIS;
  }

  void piles() { failed = static_cast<bool>(springs->solvePiles(run->ctx, *deck, run->ASDIS, run->TSDIS)) || failed; }
  void elements(plate::PileSprings* s) {
    run->ERESID.fill(0.0);
    failed = static_cast<bool>(plate::FESTIFF(run->ctx, *deck, run->ASDIS, run->TSDIS, run->ERESID, run->ESTORE, s,
                                                   &run->elastic)) ||
             static_cast<bool>(plate::FEDLOAD(run->ctx, *deck, 1.0, run->ERESID)) || failed;
  }
  void frontal() {
    failed = static_cast<bool>(plate::FRONTAL(run->ctx, *deck, deck->FIXVAL, run->front, run->ERESID, run->ESTORE,
                                              run->DSDIS, run->REACT)) ||
             failed;
  }
  void iteration() {
    elements(springs.get());
    frontal();
  }
};

Fixture& fixture() {
  static Fixture f;  // built once for all benchmarks
  return f;
}

void report(benchmark::State& state, const Fixture& f) {
  if (f.failed) state.SkipWithError("the plate iteration failed");
}

void BM_PileSprings(benchmark::State& state) {
  Fixture& f = fixture();
  f.job->ctl.NTHREQ = static_cast<std::int32_t>(state.range(0));
  f.piles();
  for (auto _ : state) f.piles();
  report(state, f);
  state.counters["threads"] = static_cast<double>(state.range(0));
  state.counters["pile_solutions"] = static_cast<double>(f.springs->solutions());
}
BENCHMARK(BM_PileSprings)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ElementPass(benchmark::State& state) {
  Fixture& f = fixture();
  f.piles();
  for (auto _ : state) f.elements(f.presolved.get());
  report(state, f);
  state.counters["elements"] = f.deck->c.NELEM;
}
BENCHMARK(BM_ElementPass)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Frontal(benchmark::State& state) {
  Fixture& f = fixture();
  f.elements(f.springs.get());
  for (auto _ : state) f.frontal();
  report(state, f);
  state.counters["equations"] = 6 * f.deck->c.NPOIN;
}
BENCHMARK(BM_Frontal)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_NewtonIteration(benchmark::State& state) {
  Fixture& f = fixture();
  f.job->ctl.NTHREQ = static_cast<std::int32_t>(state.range(0));
  f.iteration();
  for (auto _ : state) f.iteration();
  report(state, f);
  state.counters["threads"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_NewtonIteration)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_AllocationsPerPileSolution(benchmark::State& state) {
  Fixture& f = fixture();
  f.job->ctl.NTHREQ = static_cast<std::int32_t>(state.range(0));
  f.piles();
  std::int64_t allocations = 0, solutions = 0;
  for (auto _ : state) {
    const std::int64_t before = bench::allocations();
    f.piles();
    allocations += bench::allocations() - before;
    solutions += f.springs->solutions();
  }
  report(state, f);
  state.counters["allocs_per_pile_solution"] = static_cast<double>(allocations) / static_cast<double>(solutions);
}
BENCHMARK(BM_AllocationsPerPileSolution)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
