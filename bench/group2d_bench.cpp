// The group force of a two-dimensional job of 2000 nonlinear piles (soft
// clay over sand, fixed heads): the time of one Newton iteration of the
// cap, which costs seven group-force evaluations (the force and the six
// perturbations of the central-difference tangent), at 1 and 8 threads, and
// the heap allocations per pile solution.
//
//   ./build-release/bench/quorl_group2d_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include "control/run.hpp"
#include "echo/echo.hpp"
#include "group/solve2d.hpp"
#include "group/threads.hpp"
#include "input/readinp.hpp"
#include "platform/clock.hpp"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// Every allocation counts; the replacements pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace quorl;

constexpr int kPiles = 2000;

// The sample job with an input axial curve, its two pile rows replaced by
// 2000 rows along Y.
std::string bigJob() {
  std::ifstream in(std::string(QUORL_EXAMPLES_DIR) + "/two_piles_2d_axial_curve.inp");
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  const auto from = text.find("PILE GROUP\n");
  const auto to = text.find("PILE PROPERTIES\n");
  std::string rows = "PILE GROUP\n" + std::to_string(kPiles) + "\n";
  for (int p = 1; p <= kPiles; ++p) {
    const double y = -36.0 * (kPiles - 1) / 2.0 + 36.0 * (p - 1);
    rows += "2 1 1 0 1 0\n0.0 0.0 1.0 1.0 1.0\n0.0 " + std::to_string(y) + " 0.0 0.0\n";
  }
  return text.substr(0, from) + rows + text.substr(to);
}

struct Fixture {
  std::unique_ptr<model::Job> job;
  std::int32_t status = 0;

  Fixture() {
    char tmpl[] = "/tmp/quorl-group2d-bench-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir || ::chdir(dir) != 0) std::abort();
    std::ofstream("job.inp") << bigJob();
    std::ofstream names("Names.dat");
    names << "0.1.0\nbanner one\nbanner two\nbench\njob.inp\n";
    for (const char* ext : {".echo", ".out", ".sum", ".plt", ".run", ".sta", ".rdat", ".prog", ".axc", ".flx", ".dof",
                            ".pscr", ".stop", ".eqk", ".capk", ".wscr", ".itr", ".lst", ".gra", ".stfd", ".csum"})
      names << "job" << ext << "\n";
    names.close();
    job = std::make_unique<model::Job>(platform::systemClock());
    control::OPENFILES(*job, status);
    input::READINP(*job, status);
    echo::ECHOINP(*job, status);
    if (status != 0) std::abort();
    echo::copyControlOfCase(*job, 1);
    job->timing.NPROCS = group::processorCount();
    job->KPASS = 0;
  }
};

Fixture& fixture() {
  static Fixture f;  // built once for all benchmarks
  return f;
}

// One Newton iteration's worth of group-force evaluations at a cap
// displacement well into the nonlinear range of the soft clay.
void newtonIteration(model::Job& job, std::int32_t& status) {
  group::Cap3 U, F;
  U(1) = 0.05;
  U(2) = 0.8;
  U(3) = 1.0e-4;
  group::FVEC2D(job, F, U, status);
  for (int j = 1; j <= 3; ++j)
    for (double s : {-1.0, 1.0}) {
      group::Cap3 Uj = U;
      Uj(j) += s * (j == 3 ? 1e-8 : 1e-5);
      group::FVEC2D(job, F, Uj, status);
    }
  benchmark::DoNotOptimize(F);
}

void BM_NewtonIteration(benchmark::State& state) {
  Fixture& f = fixture();
  f.job->ctl.NTHREQ = static_cast<std::int32_t>(state.range(0));
  newtonIteration(*f.job, f.status);  // warm the thread team and the workspaces
  for (auto _ : state) newtonIteration(*f.job, f.status);
  if (f.status != 0) {
    std::string why = "the group force failed: status " + std::to_string(f.status);
    for (const auto& l : f.job->faultDetail) why += " /" + l;
    state.SkipWithError(why.c_str());
  }
  state.counters["threads"] = f.job->timing.NTHUSED;
  state.counters["piles_not_closed"] = f.job->py.KSOLCOND;
}
BENCHMARK(BM_NewtonIteration)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_AllocationsPerPileSolve(benchmark::State& state) {
  Fixture& f = fixture();
  f.job->ctl.NTHREQ = static_cast<std::int32_t>(state.range(0));
  newtonIteration(*f.job, f.status);
  long allocations = 0, solves = 0;
  for (auto _ : state) {
    const long before = gAllocations.load();
    newtonIteration(*f.job, f.status);
    allocations += gAllocations.load() - before;
    solves += 7 * kPiles;
  }
  state.counters["allocs_per_pile_solve"] = static_cast<double>(allocations) / static_cast<double>(solves);
}
BENCHMARK(BM_AllocationsPerPileSolve)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
