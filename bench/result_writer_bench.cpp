// Wall time of the result writer after an analysis (kind 0) of 2000 piles
// of 100 segments in two dimensions, at one and two threads, with the
// report's node tables off (option 0) and at every node (option 3), and the
// cost of the writer's one fork and join of two sections against the
// whole call (and against one fork and join per pile, for comparison).
//
// Usage: quorl_result_writer_bench [Google Benchmark options]
// Run it on a Release build.

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "model/job.hpp"
#include "model/unit_table.hpp"
#include "platform/clock.hpp"
#include "report/units.hpp"
#include "results/result_writer.hpp"

namespace {

namespace fs = std::filesystem;
using namespace quorl;

constexpr int kPiles = 2000;
constexpr int kSegments = 100;

class SteadyClock final : public platform::Clock {
 public:
  double wallSeconds() override { return omp_get_wtime(); }
  platform::LocalTime localTime() override { return {2026, 1, 1, 0, 0, 0}; }
};

struct BenchJob {
  SteadyClock clock;
  std::unique_ptr<model::Job> job = std::make_unique<model::Job>(clock);
  fs::path dir = fs::temp_directory_path() / ("quorl_result_writer_bench_" + std::to_string(::getpid()));

  BenchJob(std::int32_t threads, std::int32_t option) {
    fs::create_directories(dir);
    auto& j = *job;
    j.opt.IUNITS = 1;
    j.opt.KANALYS = 2;
    report::UNITLABEL(j, 1);
    report::COLLABELS(j, 2);
    j.names.record(rec::PILESCR) = (dir / "job.pscr").string();
    j.io.open(unit::RESFILE, (dir / "job.out").string());
    j.io.open(unit::SUMFILE, (dir / "job.sum").string());
    j.io.open(unit::RESDATA, (dir / "job.rdat").string());
    j.io.open(unit::STATFILE, (dir / "job.sta").string());
    j.piles.NPILES = kPiles;
    j.props.PRINC(1) = kSegments;
    j.nodes.HINC(1) = 12.0;
    j.ctl.KAXDIST = 1;
    j.ctl.KPRINT = option;
    j.ctl.NPRNODE = 1;
    j.ctl.NTHREQ = threads;
    j.timing.NPROCS = omp_get_num_procs();
    j.loop.ICASE = 1;
    for (int c = 26; c <= 50; ++c) j.loads.LCINT(1, c) = 1;
    j.results.ensurePiles(kPiles);
    for (int p = 1; p <= kPiles; ++p) {
      j.piles.PPROP(p) = 1;
      j.piles.KAXCURV(p) = -1;
      auto& r = j.results.pile(p);
      for (int c = 1; c <= 26; ++c) r.PILRES(c) = std::sin(p + 0.1 * c);
      for (int s = 4; s <= kSegments + 4; ++s)
        for (int c = 1; c <= 25; ++c) r.NODRES(s, c) = std::cos(0.01 * p + 0.3 * s + c) * 1.0e3;
    }
  }
  ~BenchJob() {
    job->io.closeAll();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_KindZeroCall(benchmark::State& state) {
  BenchJob b(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) {
    std::int32_t status = 0;
    b.job->timing.TPRINT = 0;
    results::ENVEWR2D(*b.job, b.job->io, 0, 0, status);
    if (status != 0) state.SkipWithError("writer failed");
    state.counters["print_s"] = b.job->timing.TPRINT;
  }
  state.counters["threads"] = b.job->timing.NTHUSED;
}
BENCHMARK(BM_KindZeroCall)->ArgsProduct({{1, 2}, {0, 3}})->Unit(benchmark::kMillisecond)->UseRealTime();

// One fork and join of two empty sections on two threads: what the writer
// pays once per call.
void BM_ForkJoinTwoSections(benchmark::State& state) {
  int sink = 0;
  for (auto _ : state) {
#pragma omp parallel sections num_threads(2)
    {
#pragma omp section
      { benchmark::DoNotOptimize(sink); }
#pragma omp section
      { benchmark::DoNotOptimize(sink); }
    }
  }
}
BENCHMARK(BM_ForkJoinTwoSections)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What one fork and join per pile would cost for 2000 piles.
void BM_ForkJoinPerPile(benchmark::State& state) {
  int sink = 0;
  for (auto _ : state) {
    for (int p = 0; p < kPiles; ++p) {
#pragma omp parallel sections num_threads(2)
      {
#pragma omp section
        { benchmark::DoNotOptimize(sink); }
#pragma omp section
        { benchmark::DoNotOptimize(sink); }
      }
    }
  }
}
BENCHMARK(BM_ForkJoinPerPile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
