// Calls per second of the axial force at a pile head with the axial force
// distribution along the pile (AXFORCE with KAXDIST = 1 on a generated
// curve: the t-z curves and the tip's q-w curve, the search of the tip
// movement, the node values), and the heap allocations per call.  The
// argument 1 gives the pile the room of the record of its t-z and q-w
// tables, as the echo does for an analysis that asks for the distribution
// (the tables built at the first call of each sign, marched on by the
// others); 0 leaves it without, so that every call builds them afresh.
//
// The job: one driven pile 30 m long in 100 segments, of diameter 0.6 m, in
// five soil layers (sand, soft clay, API sand, stiff clay, sand; SI units),
// its load-settlement curve generated once as the echo does.  The calls
// run through head displacements spread over both branches of the curve.
//
// Usage: quorl_axforce_bench [Google Benchmark options]
// Run it on a Release build.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "alloc_count.hpp"
#include "echo/echo_curves.hpp"
#include "model/job.hpp"
#include "model/soil.hpp"
#include "model/unit_table.hpp"
#include "pile/axfdist.hpp"
#include "pile/axforce.hpp"


namespace {

using namespace quorl;
namespace st = model::soiltype;

constexpr double kPi = 3.14159265358979323846;

struct Layer {
  std::int32_t type;
  double top, bottom, gamma, c, phiDeg, e50;
};

// The job of the benchmark, its curve generated; nullptr when the
// generation failed.
std::unique_ptr<model::Job> makeJob(const std::filesystem::path& dir) {
  auto job = std::make_unique<model::Job>(platform::systemClock());
  for (const auto& [u, name] : {std::pair{unit::RESFILE, "job.out"}, std::pair{unit::RUNFILE, "job.run"},
                                std::pair{unit::AXCURVES, "job.axc"}, std::pair{unit::LSTABLE, "job.lst"},
                                std::pair{unit::ECHOFILE, "job.echo"}, std::pair{unit::PLOTFILE, "job.plot"}})
    if (!job->io.open(u, (dir / name).string())) return nullptr;
  job->opt.IUNITS = 2;
  job->opt.KANALYS = 2;

  auto& P = job->piles;
  P.NPILES = 1;
  P.PPROP(1) = 1;
  P.PFAXL(1) = 1.0;
  job->fdn.NPROPIN = 1;
  auto& R = job->props;
  const double L = 30.0, D = 0.6, E = 2.5e7;
  R.PRLEN(1) = L;
  R.PRINC(1) = 100;
  R.PRNSEC(1) = 1;
  R.PRTYPE(1) = 1;
  auto& T = job->SECTAB;
  T.SXTOP(1, 1) = 0.0;
  T.SXTOP(1, 2) = L;
  T.SXBOT(1, 1) = L;
  T.SEMOD(1, 1) = E;
  T.SDTOP(1, 1) = T.SDBOT(1, 1) = D;
  T.SATOP(1, 1) = T.SABOT(1, 1) = kPi * D * D / 4.0;
  T.SGJTOP(1, 1) = T.SGJBOT(1, 1) = E / 2.6 * kPi * D * D * D * D / 32.0;

  const Layer layers[] = {
      {st::SAND, 0.0, 5.0, 9.0, 0.0, 32.0, 0.0},         {st::SOFT_CLAY, 5.0, 11.0, 7.0, 40.0, 0.0, 0.01},
      {st::SAND_API, 11.0, 18.0, 10.0, 0.0, 35.0, 0.0},  {st::STIFF_CLAY_NO_FREE_WATER, 18.0, 26.0, 9.0, 150.0, 0.0, 0.005},
      {st::SAND, 26.0, 40.0, 10.5, 0.0, 38.0, 0.0},
  };
  auto& S = job->soil;
  int l = 0;
  for (const Layer& y : layers) {
    ++l;
    S.LAYTYPE(l) = y.type;
    S.ZLTOP(l) = y.top;
    S.ZLBOT(l) = y.bottom;
    for (int k = 0; k < 2; ++k) {
      const int p = 2 * l - 1 + k;
      S.SLDEP(p) = S.SLDEP2(p) = k == 0 ? y.top : y.bottom;
      S.SLGAM(p) = y.gamma;
      S.SLSTR(p) = y.c;
      S.SLPHI(p) = y.phiDeg * kPi / 180.0;
      S.SLE50(p) = y.e50;
    }
  }
  S.NLAYWK = l;
  S.NSLPT(1) = S.NSLPT(2) = 2 * l;
  job->fdn.NLAYIN = l;

  std::int32_t status = 0;
  echo::generateAxialCurves(*job, status);
  if (status != 0) return nullptr;
  // The load case that asks for the distribution.
  job->loads.NLCASE = 1;
  job->loads.LCINT(1, 21) = 1;
  job->ctl.KAXDIST = 1;
  return job;
}

void BM_AxialForceWithDistribution(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quorl_axforce_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::unique_ptr<model::Job> job = makeJob(dir);
  if (!job) {
    state.SkipWithError("the curve generation failed");
    return;
  }
  // Displacements across both branches of the curve, none at a curve point.
  const auto& C = job->curves;
  double xs[18];
  int n = 0;
  for (int i = 1; i < 19; ++i)
    if (i != 9 && i != 10) xs[n++] = 0.5 * (C.AXDISPG(1, i) + C.AXDISPG(1, i + 1));
  xs[n++] = 0.25 * C.AXDISPG(1, 11);
  xs[n++] = 0.25 * C.AXDISPG(1, 9);

  if (state.range(0) == 1) pile::reserveAxialRecords(*job);
  model::PileState& pile = job->work.pile(1);
  pile::PileWork& work = pile::work(job->work, 0);
  model::NodeVec movement, force;
  double sum = 0.0;
  int k = 0;
  long long calls = 0;
  const long long before = quorl::bench::allocations();
  for (auto _ : state) {
    pile.diag.clear();
    double N = 0.0;
    pile::AXFORCE({{*job, 1, pile, {}}, work, nullptr}, xs[k], N, movement, force);
    sum += N;
    benchmark::DoNotOptimize(sum);
    k = (k + 1) % n;
    ++calls;
  }
  const long long allocations = quorl::bench::allocations() - before;
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
  state.counters["allocs/call"] = calls > 0 ? static_cast<double>(allocations) / static_cast<double>(calls) : 0.0;
  state.counters["not converged"] = pile.diag.axialNotConverged ? 1.0 : 0.0;
  state.counters["status"] = pile.diag.status();
  job->io.closeAll();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_AxialForceWithDistribution)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
