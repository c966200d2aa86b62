// A job as users write it, run whole through the engine's entry: a
// three-dimensional group of 20 x 20 steel pipe piles of 914 mm in 100
// segments, 30 m long, under a rigid cap, in four layers (soft clay, dense
// sand, stiff clay with free water, dense sand; SI units), the outer rows
// battered outward, two load cases (dead load with lateral loads and
// moments, wind along Y) and their combination, each with the axial force
// distribution along the piles asked for (KAXDIST 1) and a first load
// increment of 0.2 (FACINC).
//
// BM_Job/side/threads/distribution runs the job of side x side piles on
// `threads` threads with the distribution on (1) or off (0), from the
// reading of its input to the end-of-run report, in a fresh folder, and
// gives its wall time, the Newton iterations of its three analyses (counted
// from the run log), the time per iteration and per pile and iteration, how
// many analyses completed, the run's own timing report (the loops over the
// piles, the result writer, the rest), and the peak resident memory of the
// process so far (run one figure per process, --benchmark_filter, for the
// memory of that job alone).  The 5 x 5 job is the same job, small enough
// for a profiler.  BM_PileSolutions times the 13 solutions of every pile of a
// Newton iteration of the 20 x 20 job, with the distribution and without,
// with the solves per lateral closure and the heap allocations per pile
// solution.
//
//   ./build-release/bench/quorl_user_job_bench
//   ./build-release/bench/quorl_user_job_bench --benchmark_filter='BM_Job/20/1/1/'
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "bench_job.hpp"
#include "control/run.hpp"
#include "group/group3d.hpp"
#include "group/pilestf.hpp"
#include "pile/pilesol.hpp"
#include "pile/ptrans.hpp"
#include "pile/threads.hpp"
#include "platform/clock.hpp"

namespace {

using namespace quorl;

constexpr double kSpacing = 2.75;  // three diameters
constexpr double kBatter = 9.46;   // degrees off the vertical: 1 in 6

std::string number(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6g", v);
  return b;
}

// The pile group: side x side piles at kSpacing, fixed heads; the piles of
// the outer rows along Y battered outward in Y, those of the outer rows
// along Z (but for the corners) outward in Z.
std::string pileGroup(int side) {
  std::string t = "PILE GROUP\n" + std::to_string(side * side) + "  piles\n";
  const double half = 0.5 * kSpacing * (side - 1);
  for (int iz = 0; iz < side; ++iz)
    for (int iy = 0; iy < side; ++iy) {
      const double y = kSpacing * iy - half, z = kSpacing * iz - half;
      double alpha = 0.0, beta = 90.0;
      if (iy == 0 || iy == side - 1) {
        beta = iy == 0 ? 90.0 + kBatter : 90.0 - kBatter;
      } else if (iz == 0 || iz == side - 1) {
        alpha = 90.0;
        beta = iz == 0 ? 90.0 + kBatter : 90.0 - kBatter;
      }
      t += "2 2 1 0 0 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " + number(y) + " " + number(z) + " " + number(alpha) +
           " " + number(beta) + " 0.0\n";
    }
  return t;
}

// The control records of a case or combination: the thread count, the
// tolerances of the examples and the first increment.  The print record
// that follows carries the distribution switch (KAXDIST, its seventh value
// for a case, sixth for a combination).
std::string control(int threads) {
  return "1 0 " + std::to_string(threads) + " 1 1 100 100  static - iteration limits\n" +
         "0.000001 0.000001 0.2 0.1  tolerances - load factors\n";
}

// The job of side x side piles; the load scales with the number of piles.
std::string jobText(int side, int threads, int distribution) {
  const double n = side * side;
  const double width = kSpacing * side;
  const std::string d = std::to_string(distribution);
  std::string t;
  t += "A " + std::to_string(side) + " X " + std::to_string(side) +
       " GROUP OF 914 MM STEEL PIPE PILES - OUTER ROWS BATTERED - 3D\n";
  t += "SI UNITS - KILONEWTONS AND METRES - RIGID CAP NOT EMBEDDED\n";
  t += "OPTIONS\n2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0  SI - 3D - all options off\n";
  t += "PILE CAP\n" + number(width) + " " + number(width) + " 2.5  cap length Y - width Z - thickness X\n";
  t += "LOAD CASES\n2 0 0 0 0  two load cases - no envelopes\n";
  t += control(threads);
  t += "DEAD LOAD WITH LATERAL LOADS AND MOMENTS\n0 0 0 0 0 0 0 0  type dead - ordinary analysis\n";
  t += "1 1 1.0 0 0.0 0.0 " + d + " 0  print cap and heads - scale 1 - axial distribution\n";
  t += "0  unused\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1  column print flags\n";
  t += "1  one concentrated load\n" + number(2500.0 * n) + " " + number(300.0 * n) + " " + number(2000.0 * n) + " " +
       number(150.0 * n) + " " + number(1000.0 * n) + " " + number(50.0 * n) +
       " 0.0 0.0 0.0  FX FY MZ FZ MY MX X Y Z\n";
  t += "0  no distributed-load rows\n0  no stiffness levels\n";
  t += control(threads);
  t += "WIND LOAD ALONG Y\n4 0 0 0 0 0 0 0  type wind - ordinary analysis\n";
  t += "1 1 1.0 0 0.0 0.0 " + d + " 0  print cap and heads - scale 1 - axial distribution\n";
  t += "0  unused\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1  column print flags\n";
  t += "1  one concentrated load\n" + number(300.0 * n) + " " + number(250.0 * n) + " " + number(2500.0 * n) +
       " 0.0 0.0 0.0 0.0 0.0 0.0  FX FY MZ FZ MY MX X Y Z\n";
  t += "0  no distributed-load rows\n0  no stiffness levels\n";
  t += "LOAD COMBINATIONS\n1 0 0 0 0  one combination - no envelopes\n";
  t += control(threads);
  t += "1.0 DEAD PLUS 0.75 WIND\n1.0 1.0 2  bending and shear factors - two members\n";
  t += "1 1 0 0.0 0.0 " + d + " 0  print cap and heads - axial distribution\n";
  t += "0  unused\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1  column print flags\n";
  t += "2  member count again\n1 1.0  case 1 and its factor\n2 0.75  case 2 and its factor\n";
  t += "DISTRIBUTED LOAD SETS\n0  no sets\n";
  t += pileGroup(side);
  t += "PILE PROPERTIES\n1  one pile property\n1 1  property 1 - one section\n";
  t += "100 30.0 1  segments - length - driven pile\n";
  t += "0.0 30.0 1 200000000.0 0 0  from - to - cross section - E - no sets\n";
  t += "CROSS SECTIONS\n1  one cross section\n1 1 1  number - circular pipe\n'STEEL PIPE 914 X 25 MM'\n";
  t += "0.914 0.864 0.0 0.0 0.0 0.0 0.0 0.0  outside and inside diameter\n";
  t += "77000000.0 0.069829 0.0069047 0.0069047 0.0 1063330.0 7017.0 7440.0 0.0 0  G - A - I - GJ - Mn - Vn\n";
  t += "SOIL LAYERS\n4  four soil layers\n";
  t += "1 1  layer 1 - soft clay\n0.0 7.0  top and bottom X\n2 9  two records of nine values\n";
  t += "6.0 15.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0  values at the top\n";
  t += "6.0 30.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0  values at the bottom\n";
  t += "2 4  layer 2 - dense sand\n7.0 20.0  top and bottom X\n2 9  two records of nine values\n";
  t += "10.0 0.0 38.0 33900.0 0.0 0.0 0.0 0.0 0.0  values at the top\n";
  t += "10.0 0.0 40.0 33900.0 0.0 0.0 0.0 0.0 0.0  values at the bottom\n";
  t += "3 2  layer 3 - stiff clay with free water\n20.0 24.0  top and bottom X\n2 9  two records of nine values\n";
  t += "9.0 120.0 0.0 271000.0 0.0 0.005 0.0 0.0 0.0  values at the top\n";
  t += "9.0 150.0 0.0 271000.0 0.0 0.005 0.0 0.0 0.0  values at the bottom\n";
  t += "4 4  layer 4 - dense sand\n24.0 45.0  top and bottom X\n2 9  two records of nine values\n";
  t += "10.5 0.0 40.0 33900.0 0.0 0.0 0.0 0.0 0.0  values at the top\n";
  t += "10.5 0.0 40.0 33900.0 0.0 0.0 0.0 0.0 0.0  values at the bottom\n";
  return t;
}

// The sum over the analyses of the seconds the run log gives after `what`
// (the timing report of each analysis: "Serial processing :" and the like).
double seconds(const std::string& log, const std::string& what) {
  double sum = 0.0;
  for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
    sum += std::strtod(log.c_str() + at + what.size(), nullptr);
  return sum;
}

double peakMegabytes() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_Job(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  const int distribution = static_cast<int>(state.range(2));
  bench::preparedJob(jobText(side, threads, distribution));  // the job's folder, Names.dat and input
  bench::RunCounts r;
  double elapsed = 0.0, parallel = 0.0, serial = 0.0, print = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int rc = control::runJob(platform::systemClock());
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (rc != 0) {
      state.SkipWithError("the run did not complete");
      return;
    }
    r = bench::runCounts();
    const std::string run = bench::fileText("job.run");
    parallel = seconds(run, "Paral. processing :");
    serial = seconds(run, "Serial processing :");
    print = seconds(run, "Print. processing :");
  }
  state.counters["analyses"] = r.analyses;
  state.counters["completed"] = r.completed;
  state.counters["newton_iterations"] = r.iterations;
  if (r.iterations > 0) {
    state.counters["ms_per_iteration"] = 1e3 * elapsed / r.iterations;
    state.counters["us_per_pile_iteration"] = 1e6 * elapsed / (static_cast<double>(r.iterations) * side * side);
  }
  // The run's own timing report, summed over its analyses: the loops over
  // the piles, the result writer and the rest (the reading and echo of the
  // input within the first analysis).
  state.counters["parallel_s"] = parallel;
  state.counters["print_s"] = print;
  state.counters["serial_s"] = serial;
  state.counters["peak_RSS_MB"] = peakMegabytes();
  char here[4096];
  if (::getcwd(here, sizeof here)) state.SetLabel(here);  // the job's folder, with its reports
}
// Wall time: the run's threads work while the calling thread waits.
// The job with the distribution at 1, 2, 4 and 8 threads and the counts
// of QUORL_BENCH_THREADS.
void jobArgs(benchmark::internal::Benchmark* b) {
  for (const int n : bench::threadCounts()) b->Args({20, n, 1});
}
BENCHMARK(BM_Job)
    ->Apply(jobArgs)
    ->Args({20, 1, 0})
    ->Args({20, 8, 0})
    ->Args({5, 1, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// The solutions of one Newton iteration of every pile on one thread, as
// the tangent of a flexible cap's springs makes them: at the head
// displacement of the cap displacement of the dead load's step at the full
// load, then twelve more (PILESTF), on the job prepared as the analysis
// loop prepares load case 1, with the distribution (argument 1) or without
// (0).  The time per pile solution, the solves per lateral closure and the
// heap allocations per pile solution.
void BM_PileSolutions(benchmark::State& state) {
  std::unique_ptr<model::Job> job = bench::preparedJob(jobText(20, 1, static_cast<int>(state.range(0))));
  pile::ensureThreads(job->work, 1);
  Vec6 U;
  U(1) = 3.88e-3;
  U(2) = 1.086e-2;
  U(3) = 5.40e-3;
  U(4) = 3.87e-6;
  U(5) = 5.62e-6;
  U(6) = 2.52e-5;
  int failed = 0;
  std::int64_t closures = 0, solves = 0;
  const auto iteration = [&] {
    for (int p = 1; p <= job->piles.NPILES; ++p) {
      model::PileState& s = job->work.pile(p);
      s.diag.clear();
      pile::Mat6 TT, T, RT, R, K;
      pile::PTRANS(job->piles, p, TT, T, RT, R);
      Vec6 u, F;
      group::times6(T, U, u);
      pile::LateralPile c{{*job, p, s, {}}, pile::work(job->work, 0), nullptr};
      pile::PILESOL(c, F, u);
      if (!s.diag.notClosed) c.fixedSolves = c.work.lateral.solves;
      ++closures;
      solves += c.work.lateral.solves;
      group::PILESTF(c, K, u);
      benchmark::DoNotOptimize(K);
      if (s.diag.failed() && failed == 0) failed = p;
    }
  };
  iteration();  // the records of the curves
  closures = solves = 0;
  std::int64_t allocations = 0, solutions = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const std::int64_t before = bench::allocations();
    const auto start = std::chrono::steady_clock::now();
    iteration();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += bench::allocations() - before;
    solutions += 13 * job->piles.NPILES;
  }
  if (failed != 0) state.SkipWithError(("pile " + std::to_string(failed) + " failed").c_str());
  state.counters["allocs_per_pile_solve"] = static_cast<double>(allocations) / static_cast<double>(solutions);
  state.counters["solves_per_closure"] = static_cast<double>(solves) / static_cast<double>(closures);
  state.counters["us_per_pile_solution"] = 1e6 * seconds / static_cast<double>(solutions);
}
BENCHMARK(BM_PileSolutions)->Arg(1)->Arg(0)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
