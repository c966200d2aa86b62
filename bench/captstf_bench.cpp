// The foundation matrix of a stiffness estimation level for 2000 piles of
// 100 segments (the three-dimensional example's piles and soil on a 40 x 50
// grid, every fourth pile battered, fixed heads, springs along every pile):
// the time of one CAPTSTF call, which builds every pile's head stiffness by
// its chain of 100 elements, carries it to the origin and writes the
// records of the level, at 1 and 8 threads, in three and in two dimensions,
// and the heap allocations per pile (expected 0); then the pile-head
// matrices alone on one thread, the share of the call that the threads
// split (the rest, the records of the level, is written on the calling
// thread).
//
//   ./build-release/bench/quorl_captstf_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "bench_job.hpp"
#include "model/unit_table.hpp"
#include "stiffness/captstf.hpp"
#include "stiffness/pile_head.hpp"

namespace {

using namespace quorl;

constexpr int kRows = 40, kCols = 50, kPiles = kRows * kCols, kSegments = 100;

// The three-dimensional example with 2000 piles of 100 segments.
std::string bigJob() {
  std::string text = bench::exampleText("four_piles_3d.inp");
  const auto at = text.find("72 18.0 1");
  if (at == std::string::npos) std::abort();
  text.replace(at, 2, std::to_string(kSegments));
  return bench::withPileGroup(text, bench::pileGrid3D(kRows, kCols));
}

// The springs of a level as the estimation reads them back, and the nodes
// of every pile.
void springs(model::Job& job) {
  auto& P = job.piles;
  auto& S = job.springs;
  for (int p = 1; p <= P.NPILES; ++p) {
    const int prop = P.PPROP(p);
    const int n = job.props.PRINC(prop);
    const double h = job.nodes.HINC(prop);
    S.SPFAX(p) = 500.0 + p % 7;
    S.SPKAX(p) = 2.0e5;
    S.SPKTOR(p) = 3.0e3;
    for (int k = 0; k <= n; ++k) S.SPNODE(p, k) = (k == 0 || k == n ? 0.5 : 1.0) * (1.0e4 + 50.0 * k) * h;
    for (int i = 1; i <= n + 1; ++i) job.work.pile(p).NODEDEP(i) = P.XHEAD(p) + (i - 1) * h;
  }
}

struct Fixture {
  std::unique_ptr<model::Job> job;
  std::int32_t status = 0;

  Fixture() : job(bench::preparedJob(bigJob())) { springs(*job); }
};

Fixture& fixture() {
  static Fixture f;  // built once for all benchmarks
  return f;
}

void level(model::Job& job, std::int32_t& status) {
  Vec6 load, displacement;
  load.fill(100.0);
  displacement.fill(1.0e-3);
  pile::Mat6 K;
  stiffness::CAPTSTF(job, status, 1, 2, 1, 0.5, load, displacement, K);
  // The records of one level at a time.
  for (int u : {unit::STFDUMP, unit::CAPKFILE, unit::RESFILE, unit::SUMFILE, unit::RESDATA}) job.io.truncate(u);
  benchmark::DoNotOptimize(K);
}

void BM_FoundationMatrix(benchmark::State& state) {
  Fixture& f = fixture();
  f.job->ctl.NTHREQ = static_cast<std::int32_t>(state.range(0));
  f.job->opt.KANALYS = static_cast<std::int32_t>(state.range(1));
  level(*f.job, f.status);  // warm the thread team, the pile slots and the buffers
  const std::int64_t before = bench::allocations();
  std::int64_t calls = 0;
  for (auto _ : state) {
    level(*f.job, f.status);
    ++calls;
  }
  if (f.status != 0) state.SkipWithError(("CAPTSTF failed: status " + std::to_string(f.status)).c_str());
  state.counters["threads"] = f.job->timing.NTHUSED;
  state.counters["allocs_per_pile"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(calls * kPiles);
}
BENCHMARK(BM_FoundationMatrix)
    ->ArgNames({"threads", "dims"})
    ->Args({1, 3})
    ->Args({8, 3})
    ->Args({1, 2})
    ->Args({8, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The head stiffness of every pile alone, on the calling thread: the work
// the parallel loop of CAPTSTF shares out, without the records.
void BM_PileHeads(benchmark::State& state) {
  Fixture& f = fixture();
  const model::Job& job = *f.job;
  const bool threeD = state.range(0) == 3;
  for (auto _ : state) {
    for (int p = 1; p <= kPiles; ++p) {
      if (threeD) {
        stiffness::Mat6 K;
        stiffness::PILSTF3D(job, p, 1, K);
        benchmark::DoNotOptimize(K);
      } else {
        stiffness::Mat3 K;
        stiffness::PILSTF2D(job, p, 1, K);
        benchmark::DoNotOptimize(K);
      }
    }
  }
}
BENCHMARK(BM_PileHeads)->ArgName("dims")->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
