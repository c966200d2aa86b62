// The load-stepping Newton iteration of a rigid cap, shared by the two- and
// three-dimensional solutions (group/solve2d.hpp, group/solve3d.hpp).
//
// CapNewton drives the analysis: the stepping (LoadStepping) runs the
// steps, and in each step the Newton iterations take at every iteration
// the group force at the cap displacement U and the residual of the step's
// load, the test of equilibrium when the last increment passed the
// displacement tests, the damping of an increment that overshoots, the
// tangent, the increment and the step test; after the stepping the result
// stage reports the state of the last accepted step (its cap tables,
// envelopes and recording pass, or the records of a flexibility level or
// the stiffness pass of an estimation trial).  The state every solver
// shares is CapSolver's.  What differs by dimension (the vectors, the group force
// and its tangent, the solution of the cap system or of the bordered
// system of a point of definition, the embedded cap, the multipliers of
// closely spaced piles) the solver supplies through the calls below; the
// rules of the step test stand side by side in one table (StepTest).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "group/closure.hpp"
#include "group/solver_records.hpp"
#include "group/stepping.hpp"
#include "model/job.hpp"
#include "model/pyframe.hpp"
#include "model/status_codes.hpp"
#include "pile/pile_loop.hpp"
#include "results/cap_tables.hpp"

namespace quorl::group {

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

// What an analysis is handed and hands back: the loads at the origin, the
// point of definition, and the loads and the displacement at the origin
// of a stiffness-estimation trial.  V is the cap vector, X the point's
// coordinates, F the flags of its prescribed loads.
template <class V, class X, class F>
struct CapAnalysis {
  V Papp;     // in: the full loads at the origin (three dimensions, out: the loads TABLE L shows)
  V Ppt;      // prescribed loads at the point of definition
  V Upt;      // prescribed displacements there
  X Xpt;      // its coordinates
  F flags;    // per degree of freedom: nonzero a load, 0 a displacement prescribed
  // Out, in a stiffness-estimation trial: the loads of the last accepted
  // iteration and the cap displacement.
  V Pout;
  V Uout;
};

// The state of the last accepted step, which the result stage reports:
// the loads and the group force of its last evaluation, its tangent as
// formed (before the symmetrisation), its iterations, the piles that may
// fail there with their warning records, its equilibrium, and what a
// dimension keeps of its own (Own).
template <class Vec, class Mat, class Own>
struct AcceptedState {
  Vec Pt, F;
  Mat K;
  int iterations = 0;
  PileFailures failures;
  AcceptedWarnings warnings;
  AcceptedBalance balance;
  Own own;
};

// The state of a cap solver that CapNewton works on, for the cap vector V,
// the cap matrix M, the dimension's own part Own of the accepted state and
// the analysis A (CapAnalysis).  The analysis has a point of definition
// when it is a load case that gives one (LCSPEC above 0).
template <class V, class M, class Own, class A>
struct CapSolver {
  CapSolver(const Solution& sol, std::int32_t kind, std::int32_t& status, A& a)
      : sol_(sol), job_(sol.job), io_(sol.io), kind_(kind), status_(status), a_(a) {
    const auto& loop = job_.loop;
    point_ = kind == 0 && loop.ICASE >= 1 && loop.ICASE <= model::cap::NLCASE && job_.loads.LCSPEC(loop.ICASE) > 0;
  }

  // The start of an analysis: the solution pass with the pile warnings
  // off, the load increments checked (false: a data error ends the
  // analysis), the trace heading and the closure floors.
  bool start() {
    eval_.pass = model::Pass::Solve;
    eval_.warnings = false;
    sol_.py.KSOLCOND = 0;
    if (!usableIncrements(sol_, kind_, status_)) return false;
    traceHeading(sol_);
    floors_ = closureFloors(job_);
    return true;
  }

  const Solution sol_;
  const model::Job& job_;
  platform::FileUnits& io_;
  // The pass, the load fraction, the warning switch (and in three
  // dimensions the multipliers of closely spaced piles) of the solver's
  // evaluations of the piles.
  model::Evaluation eval_;
  const std::int32_t kind_;
  std::int32_t& status_;
  A& a_;
  bool point_ = false;
  bool recorded_ = false;  // the recording pass stored the pile results

  // The cap displacement, the step's movement, the group force, the loads
  // of the fraction and the tangent as formed; the state before the last
  // increment and the increment, for its damping.
  V U_, dUs_, F_, Pt_;
  M Kformed_;
  V Uprev_, dUsPrev_, dUprev_;
  LoadStepping steps_;
  ClosureFloors floors_;
  Equilibrium eq_;
  bool balanced_ = true;  // the state accepted last balances its load
  Residual residual_;
  int iter_ = 0;
  PileFailures fails_;
  // The dimension's own state that goes with the accepted state.
  Own own_;
  AcceptedState<V, M, Own> acc_;
};

// One analysis by the solver S of the analysis a; true when the recording
// pass stored the pile results.
template <class S, class A>
bool solveAnalysis(const Solution& sol, std::int32_t kind, std::int32_t& status, A& a) {
  S s(sol, kind, status, a);
  s.run();
  return s.recorded_;
}

// The load-stepping Newton iteration of the solver S and its result stage.
// S is a CapSolver; it supplies its dimension (kDim, kNdof, Vec) and the
// calls
//   forceAt(F, closure): the group force at U_ (the pile loop's summary);
//   residual(T, R): the loads of the fraction T and the residual R from
//     the group force just evaluated (Continue when the iteration goes on);
//   startIteration(): the work before the evaluation (Continue to go on);
//   momentsAtPoint(R, r): R with its moments about the point of definition;
//   largestPileForce(): the largest force of a pile head just evaluated;
//   acceptAtCheck(): what the accepted state takes from the evaluation
//     that tested it;
//   canDamp(), correction(R, c): the last system's correction for R;
//   norm(v, t, r), maxNorm(v, t, r): the norms of the translations and the
//     rotations of v (Euclidean; largest magnitude);
//   retreatOwn(lambda): what else goes back with the cap to lambda of the
//     last increment;
//   tangent(it): the tangent and its dump; symmetrise();
//   solveIncrement(R, dU) (false: singular); moved(dU, R): what follows
//     the cap's move by dU (the vectors' dump);
//   flexZeroLoad(k, P): the loaded degree of freedom k of a flexibility
//     run carries no load (P the load reached);
//   beforeCapTable(): what the report shows before TABLE L;
//   capTable(r): TABLE L at the fraction r reached;
//   passive(v): the values of the passive-resistance block (false: none);
//   beforePileTables(): what the report shows before TABLE M (false: the
//     run status was set);
//   equivalentSprings(): the equivalent springs of the stiffness pass.
template <class S>
struct CapNewton {
  using Vec = typename S::Vec;
  static constexpr bool kTwoD = S::kDim == StepTest::Dim::Plane;

  // The NDOF components of a cap vector (of any table type).
  template <class V>
  static std::span<const double> values(const V& v) {
    return std::span<const double>(v.raw(), S::kNdof);
  }
  template <std::size_t N, class V>
  static std::span<const double, N> values(const V& v) {
    return std::span<const double, N>(v.raw(), N);
  }
  // The force components of a cap vector: X and Y in two dimensions,
  // X, Y and Z in three.
  static constexpr int kForces = kTwoD ? 2 : 3;

  // The group force at the cap displacement with the pile warnings of the
  // evaluation in their scratch file, the piles that may fail, and the
  // residual of the loads of the fraction T.
  static Outcome evaluate(S& s, double T, Vec& R) {
    auto& io = s.io_;
    io.open(unit::WARNSCR, s.job_.names.file(rec::WARNSCR));
    io.truncate(unit::WARNSCR);
    s.eval_.warnings = true;
    const pile::PileLoopSummary p = s.forceAt(s.F_, Closure::AtLeastRecorded);
    io.close(unit::WARNSCR);
    s.eval_.warnings = false;
    s.fails_ = {p.NFAILB, p.NFAILP, kTwoD ? 0 : p.NFAILT};
    if (s.status_ != 0) return Outcome::Ended;
    if (s.sol_.py.KSOLCOND == model::condition::NOT_CLOSED) return Outcome::Cut;
    return s.residual(T, R);
  }

  // The residual R against the load: at a point of definition the
  // moments are taken about the point, and only the prescribed loads
  // count (where a displacement is prescribed the residual is the
  // reaction).
  static Residual balance(const S& s, const Vec& R) {
    Vec r = R;
    std::int32_t counts[S::kNdof];
    for (int k = 1; k <= S::kNdof; ++k) counts[k - 1] = 1;
    if (s.point_) {
      s.momentsAtPoint(R, r);
      for (int k = 1; k <= S::kNdof; ++k) counts[k - 1] = s.a_.flags(k) != 0 ? 1 : 0;
    }
    return s.eq_.measure(values(r), kForces, s.largestPileForce(), counts);
  }

  static void norms(const S& s, const Vec& dU, IterationNorms& n) {
    s.norm(dU, n.IncDsp, n.IncRot);
    s.norm(s.dUs_, n.TotDsp, n.TotRot);
    s.maxNorm(dU, n.MaxDsp, n.MaxRot);
  }

  // The cap at lambda of the last increment.
  static void retreat(S& s, double lambda) {
    for (int k = 1; k <= S::kNdof; ++k) {
      s.U_(k) = s.Uprev_(k) + lambda * s.dUprev_(k);
      s.dUs_(k) = s.dUsPrev_(k) + lambda * s.dUprev_(k);
    }
    s.retreatOwn(lambda);
  }

  // The last increment is shortened while it does not bring the cap
  // nearer equilibrium: while the correction that the last system gives
  // for the new residual is not smaller than the increment itself, the
  // cap goes back by half the rest of it and its force is evaluated again
  // (NewtonDamping); a part whose step movement is within the tolerance
  // (at least the step test's floor) takes no part.
  static Outcome damp(S& s, double T, Vec& R) {
    double d0 = 0, r0 = 0, D = 0, Rt = 0;
    s.norm(s.dUprev_, d0, r0);
    s.norm(s.dUs_, D, Rt);
    const double floor = StepTest::limits(S::kDim).floor, tol = s.job_.ctl.TOLCAP;
    const double td = std::max(floor, tol * D), tr = std::max(floor, tol * Rt);
    return NewtonDamping::run(
        d0, r0, td, tr,
        [&](double& d, double& r) {
          Vec c;
          if (!s.correction(R, c)) return false;
          s.norm(c, d, r);
          return true;
        },
        [&](double lambda) {
          retreat(s, lambda);
          return evaluate(s, T, R);
        });
  }

  // Keeps the state of an accepted step for the result stage.
  static void keep(S& s) {
    auto& a = s.acc_;
    a.Pt = s.Pt_;
    a.F = s.F_;
    a.K = s.Kformed_;
    a.iterations = s.iter_;
    a.failures = s.fails_;
    a.warnings.keep(s.sol_, 3 * s.fails_.total());
    a.balance.keep(s.sol_, s.balanced_, s.residual_);
    a.own = s.own_;
  }

  // How the recording pass closes the piles: in the counts of solves of
  // the accepted state, so that the pile tables show the forces that were
  // balanced against the load.
  static Closure acceptedClosure(const S& s) {
    return s.acc_.balance.closure(s.sol_, s.steps_.anyConverged, s.job_.piles.NPILES);
  }

  static void warnIfUnbalanced(const S& s) { s.acc_.balance.warn(s.sol_, s.steps_.anyConverged, kTwoD); }

  // The failures of the analysis at the end of its stepping: the piles
  // that may fail at the state reported (the accepted one after a cut
  // attempt) get their warnings and condition 3; a lateral solution that
  // did not close or a singular system, and a stepping without an accepted
  // step, end the analysis with their status lines (and the failure
  // records of a flexibility level).  True when the analysis ends here,
  // without results.
  static bool endsWithoutResults(S& s) {
    const Solution& sol = s.sol_;
    const bool useAccepted = s.steps_.anyConverged && !s.steps_.lastConverged;
    PileFailures f = s.fails_;
    if (useAccepted) {
      f = s.acc_.failures;
      if (f.total() > 0) s.acc_.warnings.restore(sol);
    }
    if (f.total() > 0) {
      copyPileWarnings(sol, f.B, f.P, f.T, kTwoD);
      sol.io.flush(unit::RUNFILE);
      sol.py.KSOLCOND = model::condition::MAY_FAIL;
      if (sol.grp.KESTMODE == 1) sol.grp.KESTATE = -1;
    }
    const std::int32_t cond = sol.py.KSOLCOND;
    bool ends = false;
    if (cond == model::condition::NOT_CLOSED || cond == model::condition::SINGULAR_CAP) {
      statusLine(sol, cond == model::condition::NOT_CLOSED ? line::PILES_NOT_CLOSED : line::SINGULAR);
      // A level of a flexibility run without results has its failure
      // records, also after an accepted step: the tables of the run read
      // one column per level.
      if (s.job_.loop.KDOFMODE == 2) flexFailed(sol, S::kNdof);
      ends = true;
    } else if (s.steps_.step > 0 && !s.steps_.anyConverged) {
      if (s.job_.loop.KDOFMODE == 2) flexFailed(sol, S::kNdof);
      statusLine(sol, line::CAP_NOT_CONVERGED);
      ends = true;
    }
    if (ends && sol.grp.KESTMODE == 1) sol.grp.KESTATE = -1;
    return ends;
  }

  // The stepping of the analysis and its result stage: first(T) starts
  // an attempt of the step to the fraction T, accepted() keeps an
  // accepted step's state and cut() goes back to the last accepted one.
  template <class First, class Accepted, class Cut>
  static void run(S& s, First&& first, Accepted&& accepted, Cut&& cut) {
    if (s.job_.ctl.FACINC > 1.0) {
      // No step: the zero state is the solution for no load.
      s.eval_.TCUR = 1.0;
    } else {
      const bool ran = s.steps_.run(
          s.sol_,
          [&](double T, double) {
            s.eval_.TCUR = T;
            clearClosureCounts(s.sol_);
            s.dUs_.fill(0.0);
            first(T);
          },
          [&](double T) { return iterate(s, T); },
          [&](double) {
            accepted();
            keep(s);
          },
          cut);
      if (!ran) return;
    }
    finish(s);
  }

  // The result stage after the stepping: the state of the last accepted
  // step; a flexibility level's records, a stiffness-estimation trial's
  // target test and stiffness pass, or the cap tables, the envelopes and
  // the recording pass of the piles.
  static void finish(S& s) {
    if (endsWithoutResults(s)) return;
    if (s.steps_.anyConverged) {
      const auto& a = s.acc_;
      s.Pt_ = a.Pt;
      s.F_ = a.F;
      s.Kformed_ = a.K;
      s.iter_ = a.iterations;
      s.own_ = a.own;
    } else {
      s.iter_ = 0;
    }
    const Solution& sol = s.sol_;
    const auto& job = s.job_;
    const int n = S::kNdof;
    if (job.loop.KDOFMODE == 2) {
      const int k = job.loop.IPOINT;
      const double P = k >= 1 && k <= n ? s.Pt_(k) : 0.0;
      flexRecords(sol, P, values(s.U_), s.flexZeroLoad(k, P));
      warnIfUnbalanced(s);
      statusLine(sol, line::COMPLETED);
      return;
    }
    auto& g = sol.grp;
    const double r = s.steps_.reached;
    if (g.KESTMODE == 1) {
      warnIfUnbalanced(s);
      s.a_.Pout = s.Pt_;
      s.a_.Uout = s.U_;
      if (g.KESTATE > 0) {
        const int k = g.IDOFTARG;
        if (targetTest(sol, k >= 1 && k <= n ? s.U_(k) : 0.0)) stiffnessPass(s);
        return;
      }
      // A trial whose piles may fail ends without results: no table, no
      // envelope, no recording pass.
      resultsOutcome(sol, r);
      return;
    }
    s.beforeCapTable();
    s.eval_.TCUR = r;
    const results::CapTable t = s.capTable(r);
    results::TABLEL(job, s.io_, t);
    traceIterationCount(sol, s.iter_);
    warnIfUnbalanced(s);
    capSummary(sol, values(t.P), values(s.U_), kTwoD);
    if (g.IDOFTARG >= 1 && g.IDOFTARG <= n) g.DEFCOMP = s.U_(g.IDOFTARG);
    if constexpr (kTwoD) CAPENV2D(sol, values<3>(t.P), values<3>(s.U_));
    else CAPENV(sol, values<6>(t.P), values<6>(s.U_));
    resultsOutcome(sol, r);
    s.eval_.pass = model::Pass::Record;
    if (job.ctl.KPRINT > 0) {
      double v[3] = {0, 0, 0};
      if (s.passive(v)) results::passiveBlock(job, s.io_, n, v);
      if (!s.beforePileTables()) return;
      results::tableMHeading(s.io_);
    }
    // The recording pass: every pile stores its results, which the pile
    // tables then show.
    Vec F;
    s.forceAt(F, acceptedClosure(s));
    if (s.status_ != 0) return;
    s.recorded_ = true;
  }

  // The cap matrix and the equivalent springs of every pile.
  static void stiffnessPass(S& s) {
    results::capStiffness(s.io_, std::span<const double>(s.Kformed_.raw(), S::kNdof * S::kNdof), S::kNdof);
    s.eval_.pass = model::Pass::Stiffness;
    Vec F;
    s.forceAt(F, Closure::ToTolerance);
    if (s.status_ != 0) return;
    s.equivalentSprings();
    statusLine(s.sol_, line::COMPLETED);
    s.eval_.pass = model::Pass::Solve;
  }

  static Outcome iterate(S& s, double T) {
    const auto& ctl = s.job_.ctl;
    // The displacement tests passed at the last iteration: this one's own
    // evaluation, at the state they accepted, tests the equilibrium.
    bool testing = false, passed = false, last = false;
    double lastRatio = INFINITY;
    for (int it = 1;; ++it) {
      s.iter_ = it;
      s.sol_.py.KSOLCOND = 0;
      s.fails_ = {};
      progressLine(s.sol_, s.kind_, s.steps_.step, T, it, kTwoD);
      if (stopRequested(s.sol_)) {
        s.status_ = status::STOPPED;
        return Outcome::Ended;
      }
      if (const auto o = s.startIteration(); o != Outcome::Continue) return o;
      Vec R;
      if (const auto o = evaluate(s, T, R); o != Outcome::Continue) return o;
      if (testing) {
        const Residual res = balance(s, R);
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
      Vec dU;
      if (!s.solveIncrement(R, dU)) {
        warnSingular(s.sol_);
        s.sol_.io.flush(unit::RUNFILE);
        s.sol_.py.KSOLCOND = model::condition::SINGULAR_CAP;
        return Outcome::Cut;
      }
      moveCap(s.U_, s.dUs_, s.Uprev_, s.dUsPrev_, s.dUprev_, dU, S::kNdof);
      s.moved(dU, R);
      IterationNorms n;
      norms(s, dU, n);
      relativeNorms(n);
      traceIteration(s.sol_, it, n);
      if (StepTest::passes(S::kDim, it, n, ctl, s.floors_)) testing = passed = true;
      // The three-dimensional solution never ends its first iteration at
      // the iteration limit.
      if (!kTwoD && it == 1) continue;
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
