// The break-even of a parallel loop over piles: one group-force evaluation
// of a three-dimensional job of n piles (the four-pile example's pile and
// soil, n from 1 to 256 on a grid), its piles of 72 or of 18 segments, the
// loop forced onto 1, 2, 4 and 8 threads.  The loop pays for its threads
// where the time at 2 threads falls below the time at 1; the counter
// "segments" gives the piles x segments (nodes) of the loop, the measure
// pile::kSegmentsPerThread is set by.  The rows "_ForEvaluation" run the
// loop as the group solver does, on the threads pile::threadsForWork
// gives.
//
//   ./build-release/bench/quorl_pile_loop_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "bench_job.hpp"
#include "group/group3d.hpp"
#include "pile/pile_loop.hpp"
#include "pile/pilesol.hpp"
#include "pile/ptrans.hpp"

namespace {

using namespace quorl;

// The example with n piles on a grid of 2.4 m and piles of `segments`
// segments.
std::string jobText(int n, int segments) {
  std::string text = bench::exampleText("four_piles_3d.inp");
  const std::string line = "72 18.0 1";
  const auto at = text.find(line);
  if (at == std::string::npos) std::abort();
  text.replace(at, line.size(), std::to_string(segments) + " 18.0 1");
  const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  std::string rows = "PILE GROUP\n" + std::to_string(n) + "\n";
  for (int p = 0; p < n; ++p) {
    const double y = 2.4 * (p % cols), z = 2.4 * (p / cols);
    rows += "2 2 1 0 0 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " + std::to_string(y) + " " + std::to_string(z) +
            " 0.0 90.0 0.0\n";
  }
  return bench::withPileGroup(text, rows);
}

model::Job& jobOf(int n, int segments) {
  static std::map<std::pair<int, int>, std::unique_ptr<model::Job>> jobs;
  auto& j = jobs[{n, segments}];
  if (!j) j = bench::preparedJob(jobText(n, segments));
  return *j;
}

// The cap displacement of the evaluation, in the nonlinear range of the
// soil.
Vec6 capDisplacement() {
  Vec6 U;
  U.fill(0.0);
  U(1) = 2.0e-3;
  U(2) = 8.0e-3;
  U(3) = -5.0e-3;
  return U;
}

// The pile solutions of one evaluation on exactly `threads` threads.
void loop(model::Job& job, int threads, std::int32_t& status) {
  const Vec6 U = capDisplacement();
  const pile::PileLoopSummary sum = pile::forEachPile(job, 1, job.piles.NPILES, threads,
                    [&U](const model::Job& jb, int p, model::PileState& state, pile::PileWork& work) {
                      pile::Mat6 TT, T, RT, R;
                      pile::PTRANS(jb.piles, p, TT, T, RT, R);
                      Vec6 u, f;
                      group::times6(T, U, u);
                      pile::LateralPile lp{{jb, p, state, {model::Pass::Solve}}, work, nullptr};
                      pile::PILESOL(lp, f, u);
                      benchmark::DoNotOptimize(f);
                    });
  if (status == 0) status = sum.status;
}

void report(benchmark::State& state, const model::Job& job, std::int32_t status) {
  if (status != 0) state.SkipWithError(("status " + std::to_string(status)).c_str());
  long segments = 0;
  for (int p = 1; p <= job.piles.NPILES; ++p) segments += job.props.PRINC(job.piles.PPROP(p)) + 1;
  state.counters["segments"] = static_cast<double>(segments);
}

void BM_PileLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), segments = static_cast<int>(state.range(1));
  const int threads = static_cast<int>(state.range(2));
  model::Job& job = jobOf(n, segments);
  std::int32_t status = 0;
  loop(job, threads, status);  // the team and the workspaces
  for (auto _ : state) loop(job, threads, status);
  report(state, job, status);
}

void BM_PileLoop_ForEvaluation(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), segments = static_cast<int>(state.range(1));
  model::Job& job = jobOf(n, segments);
  std::int32_t status = 0;
  const int threads = pile::threadsForWork(job, 1, n, 8);
  loop(job, threads, status);
  for (auto _ : state) loop(job, threads, status);
  report(state, job, status);
  state.counters["threads"] = threads;
}

void grid(benchmark::internal::Benchmark* b) {
  for (int segments : {18, 72})
    for (int n : {1, 2, 4, 8, 16, 32, 64, 128, 256})
      for (int threads : {1, 2, 4, 8}) b->Args({n, segments, threads});
}
BENCHMARK(BM_PileLoop)->Apply(grid)->Unit(benchmark::kMicrosecond)->UseRealTime();

void evaluations(benchmark::internal::Benchmark* b) {
  for (int segments : {18, 72})
    for (int n : {1, 2, 4, 8, 16, 32, 64, 128, 256}) b->Args({n, segments});
}
BENCHMARK(BM_PileLoop_ForEvaluation)->Apply(evaluations)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
