// The group force and tangent of a three-dimensional job of 2000 nonlinear
// piles (the four-pile example's piles and soil, fixed heads, vertical and
// battered piles on a 40 x 50 grid): the time of one Newton iteration of
// the cap, which costs one group-force evaluation and one tangent (twelve
// more solutions per pile), at 1, 2, 4 and 8 threads (and at those of
// QUORL_BENCH_THREADS), and the heap allocations per pile solution.
//
//   ./build-release/bench/quorl_group3d_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "bench_job.hpp"
#include "group/group3d.hpp"

namespace {

using namespace quorl;

constexpr int kRows = 40, kCols = 50, kPiles = kRows * kCols;

// The three-dimensional example with its four piles replaced by 2000 on a
// grid of 2.4 m, every fourth one battered.
std::string bigJob() {
  return bench::withPileGroup(bench::exampleText("four_piles_3d.inp"), bench::pileGrid3D(kRows, kCols));
}

struct Fixture {
  std::unique_ptr<model::Job> job;
  std::int32_t status = 0;

  Fixture() : job(bench::preparedJob(bigJob())) {}
};

Fixture& fixture() {
  static Fixture f;  // built once for all benchmarks
  return f;
}

// One Newton iteration's worth of group evaluations at a cap displacement
// in the nonlinear range of the soil, and the pile condition it met.
std::int32_t newtonIteration(model::Job& job, std::int32_t& status) {
  Vec6 U, F;
  U.fill(0.0);
  U(1) = 2.0e-3;
  U(2) = 8.0e-3;
  U(3) = -5.0e-3;
  U(5) = 1.0e-5;
  U(6) = -2.0e-5;
  group::Mat6x6 K;
  const group::Solution sol(job);
  const pile::PileLoopSummary f = group::FVEC(sol, F, U);
  const pile::PileLoopSummary k = group::STIFF(sol, K, U);
  if (status == 0) status = f.status != 0 ? f.status : k.status;
  benchmark::DoNotOptimize(F);
  benchmark::DoNotOptimize(K);
  // The pile condition of the evaluations: 1 a pile did not close, 4 an
  // axial force distribution did not converge.
  if (f.notClosed || k.notClosed) return model::condition::NOT_CLOSED;
  if (f.axialNotConverged || k.axialNotConverged) return model::condition::AXIAL_SEARCH;
  return 0;
}

void BM_NewtonIteration(benchmark::State& state) {
  Fixture& f = fixture();
  f.job->ctl.NTHREQ = static_cast<std::int32_t>(state.range(0));
  std::int32_t condition = newtonIteration(*f.job, f.status);  // warm the thread team and the workspaces
  for (auto _ : state) condition = newtonIteration(*f.job, f.status);
  if (f.status != 0) {
    std::string why = "the group evaluation failed: status " + std::to_string(f.status);
    for (const auto& l : f.job->faultDetail) why += " /" + l;
    state.SkipWithError(why.c_str());
  }
  state.counters["threads"] = f.job->timing.NTHUSED;
  state.counters["pile_condition"] = condition;
  const bench::CurveRecords r = bench::curveRecords(*f.job);
  state.counters["record_MB"] = r.bytes / 1e6;
  state.counters["record_bytes_per_visit"] = r.visits > 0 ? r.bytes / r.visits : 0.0;
}
// At 1, 2, 4 and 8 threads and the counts of QUORL_BENCH_THREADS.
void threadArgs(benchmark::internal::Benchmark* b) {
  for (const int n : bench::threadCounts()) b->Arg(n);
}
BENCHMARK(BM_NewtonIteration)->Apply(threadArgs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_AllocationsPerPileSolve(benchmark::State& state) {
  Fixture& f = fixture();
  f.job->ctl.NTHREQ = static_cast<std::int32_t>(state.range(0));
  newtonIteration(*f.job, f.status);
  std::int64_t allocations = 0, solves = 0;
  for (auto _ : state) {
    const std::int64_t before = bench::allocations();
    newtonIteration(*f.job, f.status);
    allocations += bench::allocations() - before;
    solves += 13 * kPiles;
  }
  state.counters["allocs_per_pile_solve"] = static_cast<double>(allocations) / static_cast<double>(solves);
}
BENCHMARK(BM_AllocationsPerPileSolve)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
