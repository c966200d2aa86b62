/*
 * Checks the load increments before stepping, keeps the pile warnings of an accepted step,
 * supplies the scales of the convergence tests and settles the results of an analysis. capLever
 * links the scales: closureFloors divides the pile tolerance by it, Equilibrium::of turns moments
 * into forces with it, and measure turns the force scale back into one for moments.
 * Equilibrium::of has to see the load of the fraction before measure is used. Results go into
 * sol.grp and sol.results, which stay writable through a const Solution.
 */
#include "group/stepping.hpp"

#include <algorithm>
#include <cmath>

#include "model/data_error.hpp"
#include "pile/result_store.hpp"
#include "report/print.hpp"

namespace quorl::group {

std::int32_t usableIncrements(const Solution& sol, std::int32_t kind) {
  const auto& ctl = sol.job.ctl;
  const std::string where =
      std::string(kind == 0 ? "LOAD CASE " : "LOAD COMBINATION ") + std::to_string(sol.job.loop.ICASE);
  std::int32_t status = 0;
  // Negated comparisons also refuse a value that is not a number. With an increment of 0 the
  // fraction would never grow, and with a minimum of 0 the halving would never end.
  if (!(ctl.FACINC > 0.0) || !std::isfinite(ctl.FACINC))
    model::dataError(sol.faultDetail, status, "LOAD INCREMENT FACTOR " + std::to_string(ctl.FACINC) + " IS NOT ABOVE 0", where);
  else if (!(ctl.FACMIN > 0.0) || !std::isfinite(ctl.FACMIN))
    model::dataError(sol.faultDetail, status, "MINIMUM LOAD INCREMENT " + std::to_string(ctl.FACMIN) + " IS NOT ABOVE 0", where);
  return status;
}

void AcceptedWarnings::keep(const Solution& sol, std::int32_t records) {
  // Cleared first: without records, or when the file does not open, restore later leaves an empty
  // file.
  records_.clear();
  auto& io = sol.io;
  if (records <= 0 || !io.open(unit::WARNSCR, sol.job.names.file(rec::WARNSCR))) return;
  std::string text;
  for (std::int32_t i = 0; i < records && io.readText(unit::WARNSCR, 256, text).ok(); ++i) records_.push_back(text);
  io.close(unit::WARNSCR);
}

void AcceptedWarnings::restore(const Solution& sol) const {
  auto& io = sol.io;
  if (!io.open(unit::WARNSCR, sol.job.names.file(rec::WARNSCR))) return;
  // Emptied first, so that a longer set from a cut attempt leaves no records behind.
  io.truncate(unit::WARNSCR);
  for (const std::string& w : records_) io.write(unit::WARNSCR, "(A)", {std::string_view(w)});
  io.close(unit::WARNSCR);
}

bool targetTest(const Solution& sol, double Uk) {
  auto& g = sol.grp;
  // A target of 0 has no relative error: only an exact hit meets it.
  const double e = g.DEFTARG != 0.0 ? std::fabs((Uk - g.DEFTARG) / g.DEFTARG) : (Uk == 0.0 ? 0.0 : INFINITY);
  g.DEFCOMP = Uk;
  using model::Kestate;
  // The last trial stands whatever its error.
  if (g.KESTATE == Kestate::LastTrial) {
    estimationLine(sol, true, Uk, g.DEFTARG, 100.0 * e);
  } else if (g.KESTATE == Kestate::AnotherTrial) {
    estimationLine(sol, false, Uk, g.DEFTARG, 100.0 * e);
    // ESTTOL is a percentage: with 2, an error of 0.015 is accepted and 0.03 asks for another
    // trial.
    if (e > g.ESTTOL / 100.0) {
      statusLine(sol, line::ANOTHER_TRIAL);
      return false;
    }
    g.KESTATE = Kestate::Finished;
  } else if (g.KESTATE == Kestate::LoadBasis) {
    g.KESTATE = Kestate::Finished;
  }
  return true;
}

void resultsOutcome(const Solution& sol, double r) {
  if (r < 1.0) {
    warnPartialLoad(sol, r);
    statusLine(sol, line::PARTIAL_LOAD, r);
  } else {
    statusLine(sol, line::COMPLETED);
  }
}

void foldCapEnvelopes(const Solution& sol, std::span<const double> P, std::span<const double> U) {
  auto& r = sol.results;
  const int n = static_cast<int>(P.size());
  for (int i = 1; i <= n; ++i) {
    const double p = P[static_cast<std::size_t>(i - 1)], u = U[static_cast<std::size_t>(i - 1)];
    // Both bounds start at this analysis, so no earlier extreme survives.
    if (sol.job.loop.NENVC == 1) {
      r.CAPMIN(i) = r.CAPMAX(i) = p;
      // Displacements start at 7 in two dimensions too; 4 to 6 then stay untouched.
      r.CAPMIN(6 + i) = r.CAPMAX(6 + i) = u;
    }
    pile::UPDMAX(r.CAPMAX(i), p);
    pile::UPDMAX(r.CAPMAX(6 + i), u);
    pile::UPDMIN(r.CAPMIN(i), p);
    pile::UPDMIN(r.CAPMIN(6 + i), u);
  }
}

double capLever(const model::Job& job) {
  const auto& P = job.piles;
  const bool plane = job.opt.KANALYS == 2;
  double lever = 0.0, spacing = 0.0;
  for (int p = 1; p <= P.NPILES; ++p) {
    const double r = plane ? std::hypot(P.XHEAD(p), P.YHEAD(p)) : std::hypot(P.XPILE(p), P.YPILE(p), P.ZPILE(p));
    lever = std::max(lever, r);
    const int prop = P.PPROP(p);
    if (prop >= 1 && prop <= model::kPropRows) {
      // A spacing of 0 means none found yet.
      const double h = job.nodes.HINC(prop);
      if (h > 0.0 && (spacing == 0.0 || h < spacing)) spacing = h;
    }
  }
  // A single pile at the origin with nodes 0.5 apart gives 0.5, not 0.
  return std::max(lever, spacing);
}

ClosureFloors closureFloors(const model::Job& job) {
  ClosureFloors f;
  const double tol = job.ctl.TOLPILE;
  // An unusable tolerance leaves both floors at 0.
  if (!(tol > 0.0) || !std::isfinite(tol)) return f;
  const double lever = capLever(job);
  f.translation = tol;
  f.rotation = lever > 0.0 ? tol / lever : tol;
  return f;
}

Equilibrium Equilibrium::of(const model::Job& job, std::span<const double> P, int nf) {
  Equilibrium e;
  const double tolcap = job.ctl.TOLCAP;
  // TOLCAP can only tighten: 1e-4 is taken, 1e-2 leaves 1e-3.
  if (tolcap > 0.0 && tolcap < kDefault) e.tolerance = tolcap;
  const double L = capLever(job);
  e.lever = L > 0.0 ? L : 1.0;
  double f = 0.0, m = 0.0;
  for (std::size_t k = 0; k < P.size(); ++k) {
    const double v = std::isfinite(P[k]) ? std::fabs(P[k]) : 0.0;
    if (static_cast<int>(k) < nf) f = std::max(f, v);
    else m = std::max(m, v);
  }
  // Force 100, moment 600 and lever 4 give max(100, 150) = 150.
  e.loadScale = std::max(f, m / e.lever);
  return e;
}

Residual Equilibrium::measure(std::span<const double> R, int nf, double pileForce,
                              std::span<const std::int32_t> counts) const {
  Residual r;
  const double S = std::max(loadScale, pileForce);
  for (std::size_t k = 0; k < R.size(); ++k) {
    // Components beyond the end of counts do count.
    if (k < counts.size() && counts[k] == 0) continue;
    // With S = 150 and lever 4, moments are measured against 600.
    const double scale = static_cast<int>(k) < nf ? S : S * lever;
    const double v = std::fabs(R[k]);
    // Nothing to balance against: any residual is all of it; a residual
    // that is not a number balances nothing.
    const double ratio = !std::isfinite(v) ? INFINITY : scale > 0.0 ? v / scale : (v > 0.0 ? INFINITY : 0.0);
    // A tie keeps the lower component; a zero residual leaves component 0.
    if (ratio > r.ratio) {
      r.ratio = ratio;
      r.component = static_cast<int>(k) + 1;
      r.value = R[k];
    }
  }
  return r;
}

}  // namespace quorl::group
