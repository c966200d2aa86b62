// The group force of a two-dimensional job of 2000 nonlinear piles (soft
// clay over sand, fixed heads): the time of one Newton iteration of the
// cap, which costs seven group-force evaluations (the force and the six
// perturbations of the central-difference tangent), at 1, 2, 4 and 8
// threads (and at those of QUORL_BENCH_THREADS), and the heap allocations
// per pile solution.
//
//   ./build-release/bench/quorl_group2d_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "bench_job.hpp"
#include "group/solve2d.hpp"

namespace {

using namespace quorl;

constexpr int kPiles = 2000;

// The sample job with an input axial curve, its two pile rows replaced by
// 2000 rows along Y.
std::string bigJob() {
  const std::string text = bench::exampleText("two_piles_2d_axial_curve.inp");
  std::string rows = "PILE GROUP\n" + std::to_string(kPiles) + "\n";
  for (int p = 1; p <= kPiles; ++p) {
    const double y = -36.0 * (kPiles - 1) / 2.0 + 36.0 * (p - 1);
    rows += "2 1 1 0 1 0\n0.0 0.0 1.0 1.0 1.0\n0.0 " + std::to_string(y) + " 0.0 0.0\n";
  }
  return bench::withPileGroup(text, rows);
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

// One Newton iteration's worth of group-force evaluations at a cap
// displacement well into the nonlinear range of the soft clay; true when
// some pile did not close.
bool newtonIteration(model::Job& job, std::int32_t& status) {
  const group::Solution sol(job);
  group::Cap3 U, F;
  U(1) = 0.05;
  U(2) = 0.8;
  U(3) = 1.0e-4;
  pile::PileLoopSummary sum = group::FVEC2D(sol, F, U);
  bool notClosed = sum.notClosed;
  if (status == 0) status = sum.status;
  for (int j = 1; j <= 3; ++j)
    for (double s : {-1.0, 1.0}) {
      group::Cap3 Uj = U;
      Uj(j) += s * (j == 3 ? 1e-8 : 1e-5);
      sum = group::FVEC2D(sol, F, Uj);
      notClosed = notClosed || sum.notClosed;
      if (status == 0) status = sum.status;
    }
  benchmark::DoNotOptimize(F);
  return notClosed;
}

void BM_NewtonIteration(benchmark::State& state) {
  Fixture& f = fixture();
  f.job->ctl.NTHREQ = static_cast<std::int32_t>(state.range(0));
  bool notClosed = newtonIteration(*f.job, f.status);  // warm the thread team and the workspaces
  for (auto _ : state) notClosed = newtonIteration(*f.job, f.status);
  if (f.status != 0) {
    std::string why = "the group force failed: status " + std::to_string(f.status);
    for (const auto& l : f.job->faultDetail) why += " /" + l;
    state.SkipWithError(why.c_str());
  }
  state.counters["threads"] = f.job->timing.NTHUSED;
  state.counters["piles_not_closed"] = notClosed ? 1 : 0;
  const bench::CurveRecords r = bench::curveRecords(*f.job);
  state.counters["record_MB"] = r.bytes / 1e6;
  state.counters["record_bytes_per_visit"] = r.visits > 0 ? r.bytes / r.visits : 0.0;
}
// At 1, 2, 4 and 8 threads and the counts of QUORL_BENCH_THREADS.
void threadArgs(benchmark::internal::Benchmark* b) {
  for (const int n : bench::threadCounts()) b->Arg(n);
}
BENCHMARK(BM_NewtonIteration)->Apply(threadArgs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_AllocationsPerPileSolve(benchmark::State& state) {
  Fixture& f = fixture();
  f.job->ctl.NTHREQ = static_cast<std::int32_t>(state.range(0));
  newtonIteration(*f.job, f.status);
  std::int64_t allocations = 0, solves = 0;
  for (auto _ : state) {
    const std::int64_t before = bench::allocations();
    newtonIteration(*f.job, f.status);
    allocations += bench::allocations() - before;
    solves += 7 * kPiles;
  }
  state.counters["allocs_per_pile_solve"] = static_cast<double>(allocations) / static_cast<double>(solves);
}
BENCHMARK(BM_AllocationsPerPileSolve)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
