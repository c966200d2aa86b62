// The lateral pile solution benchmark: one nonlinear pile solved to
// closure, solves per second and heap allocations per solve.
//
// The pile: 1200 in long in 100 segments, a section of diameter 24 in and
// EI = 2.3e11 lb in^2, in sand (soil type 4, unit weight 0.06 lb/in^3,
// friction angle 35 degrees) from the head down, fixed head pushed 0.5 in
// sideways.  The secant moduli change with the deflections, so the solution
// takes several solves before no deflection changes by 1e-5 in.
//
// Run build/bench/quorl_lateral_pile_bench on a Release build.  The
// counters: "allocs/solve" the heap allocations of one pile solution (the
// target is 0), "solves/iter" the finite-difference solves one closure
// takes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "alloc_count.hpp"
#include "model/job.hpp"
#include "pile/llp2d.hpp"
#include "pile/nodes.hpp"
#include "platform/clock.hpp"
#include "report/units.hpp"


namespace {

using namespace quorl;

// The job of one pile in sand, its nodes prepared as before an analysis.
std::unique_ptr<model::Job> sandPile(int segments) {
  auto job = std::make_unique<model::Job>(platform::systemClock());
  model::Job& j = *job;
  j.con.TOL5 = 1e-5;
  j.con.TOL6 = 1e-6;
  j.con.TOL14 = 1e-14;
  j.opt.IUNITS = 1;
  j.opt.KANALYS = 2;
  report::UNITLABEL(j, 1);
  j.ctl.KCYCLIC = 1;
  j.ctl.TOLPILE = 1e-5;
  j.ctl.MAXITPILE = 100;
  j.ctl.BENDRF = 1.0;
  j.ctl.SHEARRF = 1.0;

  auto& P = j.piles;
  P.NPILES = 1;
  P.PPROP(1) = 1;
  P.XHEAD(1) = P.XPILE(1) = 0.0;
  P.PGROUND(1) = 0.0;
  P.PFAC(1) = P.YFAC(1) = 1.0;
  P.PCONY(1) = 2;  // fixed head
  P.PSPRY(1) = 0.0;
  P.PANGLE(1) = P.PALPHA(1) = 0.0;
  P.KAXCURV(1) = -1;
  P.PFAXL(1) = 1.0;
  P.PNPILE(1) = 1.0;

  const double L = 1200.0, EI = 2.3e11, b = 24.0, Iz = 16286.0;
  auto& R = j.props;
  R.PRLEN(1) = L;
  R.PRINC(1) = segments;
  R.PRNSEC(1) = 1;
  R.PRTYPE(1) = 1;
  auto& S = j.SECTAB;
  S.SXTOP(1, 1) = 0.0;
  S.SXBOT(1, 1) = L;
  S.SXTOP(1, 2) = 1.2 * L;
  S.SDTOP(1, 1) = S.SDBOT(1, 1) = b;
  S.SEMOD(1, 1) = EI / Iz;
  S.SEIZTOP(1, 1) = S.SEIZBOT(1, 1) = EI;
  S.SIZTOP(1, 1) = S.SIZBOT(1, 1) = Iz;
  S.SATOP(1, 1) = S.SABOT(1, 1) = 450.0;
  S.SMNTOP(1, 1) = S.SMNBOT(1, 1) = 2e7;
  S.SVNTOP(1, 1) = S.SVNBOT(1, 1) = 5e5;

  const double bottom = L + 100.0, phi = 35.0 * std::acos(-1.0) / 180.0;
  auto& Z = j.soil;
  Z.NLAYWK = 1;
  Z.LAYTYPE(1) = 4;
  Z.ZLTOP(1) = -1.0;
  Z.ZLBOT(1) = bottom;
  Z.ZLTOP(2) = bottom;
  Z.NSLPT(1) = Z.NSLPT(2) = 2;
  Z.SLDEP(1) = Z.SLDEP2(1) = -1.0;
  Z.SLDEP(2) = Z.SLDEP2(2) = bottom;
  for (int k = 1; k <= 2; ++k) {
    Z.SLK(k) = 100.0;
    Z.SLSTR(k) = 0.0;
    Z.SLGAM(k) = 0.06;
    Z.SLPHI(k) = phi;
  }
  pile::prepareNodeTables(j);
  pile::ensureThreads(j.work, 1);
  return job;
}

// One pile solution per iteration: the lateral solve to closure at a fixed
// head, with the pile's nodes formed once beforehand (nodesInside: also the
// node walk of every evaluation, as the group solver calls it).
void solve(benchmark::State& s, bool nodesInside) {
  const auto job = sandPile(100);
  model::Job& j = *job;
  model::PileState& st = j.work.pile(1);
  pile::PileWork& w = pile::work(j.work, 0);
  model::NodeVec um, nf;
  um.fill(0.0);
  nf.fill(0.0);
  pile::Transform2D T;
  T.fill(0.0);
  T(1) = T(5) = T(9) = 1.0;
  pile::LateralHead head;
  head.y0 = head.u(2) = 0.5;
  st.diag.clear();
  pile::NODE2D({j, 1, st, {}});

  double H = 0.0, Mh = 0.0;
  std::int64_t solves = 0, calls = 0, failures = 0;
  const std::int64_t before = quorl::bench::allocations();
  for (auto _ : s) {
    st.diag.clear();
    if (nodesInside) pile::NODE2D({j, 1, st, {}});
    pile::LateralPile lp{{j, 1, st, {pile::Pass::Solve}}, w, nullptr};
    if (const auto f = pile::LLP2D(lp, head, T, um, nf)) {
      H = f->H;
      Mh = f->Mh;
    } else {
      ++failures;
    }
    solves += w.lateral.solves;
    ++calls;
    // As inputs only: g++ may hand a double to the read-write form of the
    // barrier in a general register and lose the value written back (the
    // head force then showed as 0).
    benchmark::DoNotOptimize(std::as_const(H));
    benchmark::DoNotOptimize(std::as_const(Mh));
  }
  const std::int64_t allocations = quorl::bench::allocations() - before;
  if (failures != 0) s.SkipWithError("the pile did not close");
  s.counters["solves/s"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
  s.counters["allocs/solve"] = calls ? static_cast<double>(allocations) / static_cast<double>(calls) : 0.0;
  s.counters["solves/iter"] = calls ? static_cast<double>(solves) / static_cast<double>(calls) : 0.0;
  s.counters["H"] = H;
  // The bytes the record of the pile's curves holds per node visit.
  const model::PyCurveCache& k = st.pyCache;
  s.counters["record_bytes/visit"] =
      k.nVisits > 0 ? (static_cast<double>(k.nVisits) * sizeof(model::PyNodeVisit) +
                       static_cast<double>(k.nValues) * sizeof(double)) / k.nVisits
                    : 0.0;
}

void BM_LateralPileSandClosure(benchmark::State& s) { solve(s, false); }
void BM_LateralPileSandClosureWithNodes(benchmark::State& s) { solve(s, true); }

BENCHMARK(BM_LateralPileSandClosure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LateralPileSandClosureWithNodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
