// The load-stepping Newton iteration of a rigid cap, shared by the two- and
// three-dimensional solutions (group/solve2d.hpp, group/solve3d.hpp).
//
// The stepping (LoadStepping) runs the steps; CapNewton runs the Newton
// iterations of one step: at every iteration the group force at the cap
// displacement U and the residual of the step's load, the test of
// equilibrium when the last increment passed the displacement tests, the
// damping of an increment that overshoots, the tangent, the increment and
// the step test.  What differs by dimension (the vectors, the group force
// and its tangent, the solution of the cap system or of the bordered
// system of a point of definition, the embedded cap, the multipliers of
// closely spaced piles) the solver supplies through the calls below; the
// rules of the step test stand side by side in one table (StepTest).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "group/closure.hpp"
#include "group/solver_records.hpp"
#include "group/stepping.hpp"
#include "model/job.hpp"
#include "model/pyframe.hpp"
#include "model/status_codes.hpp"

namespace quorl::group {

// The numbered status lines of an analysis (statusLine).
namespace line {
inline constexpr int COMPLETED = 1;           // the analysis completed
inline constexpr int PARTIAL_LOAD = 2;        // results for a part of the load
inline constexpr int CAP_NOT_CONVERGED = 3;   // no step converged on the cap
inline constexpr int PILES_NOT_CLOSED = 6;    // a lateral pile solution did not close
inline constexpr int SINGULAR = 7;            // the cap system is singular
inline constexpr int ANOTHER_TRIAL = 10;      // another trial of the target search follows
}  // namespace line

// The step test: the translations of the cap's last increment pass when
// any row of the table passes for them, the rotations likewise, and the
// step has converged when both pass.  The norms are those of the iteration
// (IterationNorms): Err the increment relative to the step's movement, Inc
// the increment, Tot the step's movement, Max the increment's largest
// component.
//
//   rule                                              2-D       3-D
//   Err <= TOLCAP                                     yes       yes
//   Inc <= the floor                                  1e-10     1e-12
//   Tot <= the floor                                  1e-10     1e-12
//   from iteration 41: Inc or Tot <= 1e-8             no        yes
//   KTOLALT = 1: Max <= TOLCAPD (TOLCAPR)             yes       yes
//   Inc <= what the pile solutions resolve            yes       yes
//     (ClosureFloors: TOLPILE, over the lever for rotations)
//
// The first iteration of a step is never tested.  The floors are the
// single-precision constants of the tests, as the double values compared.
struct StepTest {
  enum class Dim { Plane, Space };

  // The norms of one part (translations or rotations) and its limits.
  struct Part {
    double err = 0, inc = 0, tot = 0, max = 0;
    double alternative = 0;  // TOLCAPD or TOLCAPR
    double resolved = 0;     // the closure floor
  };
  struct Limits {
    double floor = 0;
    bool late = false;  // the floor of the late iterations applies
  };
  struct Rule {
    const char* what;
    bool plane, space;
    bool (*passes)(const Part&, const model::ControlBlock&, const Limits&, int iteration);
  };

  static constexpr double kFloorPlane = 1.000000013351432e-10;  // 1.0e-10
  static constexpr double kFloorSpace = 9.999999960041972e-13;  // 1.0e-12
  static constexpr double kFloorLate = 9.99999993922529e-09;    // 1.0e-8, from iteration 41
  static constexpr int kLateIteration = 41;

  static constexpr Rule kRules[] = {
      {"relative increment", true, true,
       [](const Part& p, const model::ControlBlock& c, const Limits&, int) { return p.err <= c.TOLCAP; }},
      {"increment below the floor", true, true,
       [](const Part& p, const model::ControlBlock&, const Limits& l, int) { return p.inc <= l.floor; }},
      {"step movement below the floor", true, true,
       [](const Part& p, const model::ControlBlock&, const Limits& l, int) { return p.tot <= l.floor; }},
      {"late floor", false, true,
       [](const Part& p, const model::ControlBlock&, const Limits& l, int it) {
         return l.late && it >= kLateIteration && (p.inc <= kFloorLate || p.tot <= kFloorLate);
       }},
      {"absolute increment", true, true,
       [](const Part& p, const model::ControlBlock& c, const Limits&, int) {
         return c.KTOLALT == 1 && p.max <= p.alternative;
       }},
      {"below the pile resolution", true, true,
       [](const Part& p, const model::ControlBlock&, const Limits&, int) { return p.inc <= p.resolved; }},
  };

  static Limits limits(Dim d) { return d == Dim::Plane ? Limits{kFloorPlane, false} : Limits{kFloorSpace, true}; }

  // True when one part passes under the rules of dimension d.
  static bool part(Dim d, const Part& p, const model::ControlBlock& ctl, int iteration) {
    const Limits l = limits(d);
    for (const Rule& r : kRules)
      if ((d == Dim::Plane ? r.plane : r.space) && r.passes(p, ctl, l, iteration)) return true;
    return false;
  }

  // True when the increment of iteration `iteration` ends the step's
  // displacement tests.
  static bool passes(Dim d, int iteration, const IterationNorms& n, const model::ControlBlock& ctl,
                     const ClosureFloors& floors) {
    if (iteration <= 1) return false;
    const Part t{n.ErrDsp, n.IncDsp, n.TotDsp, n.MaxDsp, ctl.TOLCAPD, floors.translation};
    const Part r{n.ErrRot, n.IncRot, n.TotRot, n.MaxRot, ctl.TOLCAPR, floors.rotation};
    return part(d, t, ctl, iteration) && part(d, r, ctl, iteration);
  }
};

// The norms of an iteration from the increment's and the step's norms:
// the increment relative to the step's movement (the increment itself
// where the step has not moved).
inline void relativeNorms(IterationNorms& n) {
  n.ErrDsp = n.TotDsp != 0.0 ? n.IncDsp / n.TotDsp : n.IncDsp;
  n.ErrRot = n.TotRot != 0.0 ? n.IncRot / n.TotRot : n.IncRot;
}

// The piles that may fail in bearing (B), in pull-out (P) and in torsion
// (T, three dimensions only) at an evaluation.
struct PileFailures {
  std::int32_t B = 0, P = 0, T = 0;
  std::int32_t total() const { return B + P + T; }
};

// The symmetric part of the first iteration's tangent of NDOF degrees of
// freedom (stored by columns): (K + K') / 2, the mean of each pair formed
// once, column by column.
inline void symmetriseCap(double* K, int ndof) {
  for (int j = 2; j <= ndof; ++j)
    for (int i = 1; i < j; ++i) {
      double& a = K[(j - 1) * ndof + (i - 1)];
      double& b = K[(i - 1) * ndof + (j - 1)];
      a = b = (a + b) / 2.0;
    }
}

// The cap moves by the increment dU: U and the step's movement dUs grow by
// it, and the state before it (Uprev, dUsPrev) and the increment (dUprev)
// are kept for its damping.
template <class V>
void moveCap(V& U, V& dUs, V& Uprev, V& dUsPrev, V& dUprev, const V& dU, int ndof) {
  Uprev = U;
  dUsPrev = dUs;
  dUprev = dU;
  for (int k = 1; k <= ndof; ++k) {
    U(k) += dU(k);
    dUs(k) += dU(k);
  }
}

// What the accepted state keeps of its equilibrium: the counts of solves
// in which its piles closed, which the recording pass makes again so that
// the pile tables show the forces that were balanced, whether they balance
// the load, and their residual.
struct AcceptedBalance {
  std::vector<std::int32_t> solves;
  bool balanced = true;
  Residual residual;

  void keep(const Solution& sol, bool isBalanced, const Residual& r) {
    solves = sol.grp.pileSolves;
    balanced = isBalanced;
    residual = r;
  }

  // How the recording pass closes the piles: in the counts of solves of
  // the accepted state; without an accepted step, each pile to its
  // tolerance.
  Closure closure(const Solution& sol, bool accepted, int piles) const;

  // The warning of an accepted state whose forces do not balance the load.
  void warn(const Solution& sol, bool accepted, bool twoD) const;
};

// The Newton iterations of one load step of the solver S, which supplies:
//   kDim (StepTest::Dim), kNdof, Vec (its cap vector), startIteration() (the
//   work before the evaluation: Continue to go on), evaluate(T, R),
//   balance(R), acceptAtCheck() (what the accepted state takes from the
//   evaluation that tested it), canDamp(), correction(R, c) (the last
//   system's correction for R), norm(v, t, r), retreat(lambda) (the cap at
//   lambda of the last increment), tangent(it) (the tangent and its dump),
//   symmetrise(), solveIncrement(R, dU) (false: singular), advance(dU, R)
//   (the cap moves by dU; the vectors' dump), norms(dU, n), failures() and
//   acceptedFailures() (the piles that may fail at the last evaluation and
//   at the accepted state), restoreWarnings() and endWithoutResults(), and
//   the members sol_, job_, kind_, status_, steps_, floors_, eq_,
//   balanced_, residual_, iter_, dUprev_ and dUs_.
template <class S>
struct CapNewton {
  // The last increment is shortened while it does not bring the cap
  // nearer equilibrium: while the correction that the last system gives
  // for the new residual is not smaller than the increment itself, the
  // cap goes back by half the rest of it and its force is evaluated again
  // (NewtonDamping); a part whose step movement is within the tolerance
  // (at least the step test's floor) takes no part.
  static Outcome damp(S& s, double T, typename S::Vec& R) {
    double d0 = 0, r0 = 0, D = 0, Rt = 0;
    s.norm(s.dUprev_, d0, r0);
    s.norm(s.dUs_, D, Rt);
    const double floor = StepTest::limits(S::kDim).floor, tol = s.job_.ctl.TOLCAP;
    const double td = std::max(floor, tol * D), tr = std::max(floor, tol * Rt);
    return NewtonDamping::run(
        d0, r0, td, tr,
        [&](double& d, double& r) {
          typename S::Vec c;
          if (!s.correction(R, c)) return false;
          s.norm(c, d, r);
          return true;
        },
        [&](double lambda) {
          s.retreat(lambda);
          return s.evaluate(T, R);
        });
  }

  // The failures of the analysis at the end of its stepping: the piles
  // that may fail at the state reported (the accepted one after a cut
  // attempt) get their warnings and condition 3; a lateral solution that
  // did not close or a singular system, and a stepping without an accepted
  // step, end the analysis with their status lines (and the failure
  // records of a flexibility level).  True when the analysis ends here,
  // without results.
  static bool endsWithoutResults(S& s) {
    const Solution& sol = s.sol_;
    const bool twoD = S::kDim == StepTest::Dim::Plane;
    const bool useAccepted = s.steps_.anyConverged && !s.steps_.lastConverged;
    PileFailures f = s.failures();
    if (useAccepted) {
      f = s.acceptedFailures();
      if (f.total() > 0) s.restoreWarnings();
    }
    if (f.total() > 0) {
      copyPileWarnings(sol, f.B, f.P, f.T, twoD);
      sol.io.flush(unit::RUNFILE);
      sol.py.KSOLCOND = model::condition::MAY_FAIL;
      if (sol.grp.KESTMODE == 1) sol.grp.KESTATE = -1;
    }
    const std::int32_t cond = sol.py.KSOLCOND;
    if (cond == model::condition::NOT_CLOSED || cond == model::condition::SINGULAR_CAP) {
      statusLine(sol, cond == model::condition::NOT_CLOSED ? line::PILES_NOT_CLOSED : line::SINGULAR);
      // A level of a flexibility run without results has its failure
      // records, also after an accepted step: the tables of the run read
      // one column per level.
      if (s.job_.loop.KDOFMODE == 2) flexFailed(sol, S::kNdof);
      s.endWithoutResults();
      return true;
    }
    if (s.steps_.step > 0 && !s.steps_.anyConverged) {
      if (s.job_.loop.KDOFMODE == 2) flexFailed(sol, S::kNdof);
      statusLine(sol, line::CAP_NOT_CONVERGED);
      s.endWithoutResults();
      return true;
    }
    return false;
  }

  static Outcome iterate(S& s, double T) {
    const auto& ctl = s.job_.ctl;
    const bool twoD = S::kDim == StepTest::Dim::Plane;
    // The displacement tests passed at the last iteration: this one's own
    // evaluation, at the state they accepted, tests the equilibrium.
    bool testing = false, passed = false, last = false;
    double lastRatio = INFINITY;
    for (int it = 1;; ++it) {
      s.iter_ = it;
      s.sol_.py.KSOLCOND = 0;
      s.clearFailures();
      progressLine(s.sol_, s.kind_, s.steps_.step, T, it, twoD);
      if (stopRequested(s.sol_)) {
        s.status_ = status::STOPPED;
        return Outcome::Ended;
      }
      if (const auto o = s.startIteration(); o != Outcome::Continue) return o;
      typename S::Vec R;
      if (const auto o = s.evaluate(T, R); o != Outcome::Continue) return o;
      if (testing) {
        const Residual res = s.balance(R);
        const bool holds = s.eq_.holds(res);
        const bool stalled = T < 1.0 && res.ratio > Equilibrium::kStalled * lastRatio;
        if (holds || stalled || last) {
          s.balanced_ = holds;
          s.residual_ = res;
          s.iter_ = it - 1;
          s.acceptAtCheck();
          return Outcome::Converged;
        }
        lastRatio = res.ratio;
        testing = false;
      }
      if (it > 1 && s.canDamp()) {
        if (const auto o = damp(s, T, R); o != Outcome::Continue) return o;
      }
      if (const auto o = s.tangent(it); o != Outcome::Continue) return o;
      if (it == 1) s.symmetrise();
      typename S::Vec dU;
      if (!s.solveIncrement(R, dU)) {
        warnSingular(s.sol_);
        s.sol_.io.flush(unit::RUNFILE);
        s.sol_.py.KSOLCOND = model::condition::SINGULAR_CAP;
        return Outcome::Cut;
      }
      s.advance(dU, R);
      IterationNorms n;
      s.norms(dU, n);
      relativeNorms(n);
      traceIteration(s.sol_, it, n);
      if (StepTest::passes(S::kDim, it, n, ctl, s.floors_)) testing = passed = true;
      // The three-dimensional solution never ends its first iteration at
      // the iteration limit.
      if (!twoD && it == 1) continue;
      // At the iteration limit a step whose displacements have passed
      // their tests is accepted at the state reached, balanced or not.
      if (it > ctl.MAXITCAP) {
        if (!passed) return Outcome::Cut;
        testing = last = true;
      }
    }
  }
};

}  // namespace quorl::group
