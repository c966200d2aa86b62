// The load-stepping Newton iteration of a rigid cap, shared by the two- and
// three-dimensional solutions (group/solve2d.hpp, group/solve3d.hpp).
//
// CapIteration drives the analysis: the stepping (LoadStepping) runs the
// steps, and in each step the Newton iterations take at every iteration
// the group force at the cap displacement U and the residual of the step's
// load, the test of equilibrium when the last increment passed the
// displacement tests, the damping of an increment that overshoots, the
// tangent, the increment and the step test.  After the stepping the caller
// runs the result stage of its kind of analysis, which reports the state
// of the last accepted step: the cap tables, envelopes and recording pass
// of an ordinary analysis, the records of a flexibility level, or the
// stiffness pass of an estimation trial.  The iteration owns the state
// every dimension shares (CapState) and the one accepted state, of which a
// dimension's own part is a value the dimension makes and the iteration
// stores and gives back (P::Kept).  What differs
// by dimension (the vectors, the group force and its tangent, the solution
// of the cap system or of the bordered system of a point of definition,
// the embedded cap, the multipliers of closely spaced piles, the rules of
// the step test and the record layouts) a policy class supplies, checked
// by the concept CapPolicy, which names every hook: a dimension that does
// nothing in one says so in its own code, and a hook it lacks or misspells
// is a compile error.  The rules of the step test stand side by side in
// one table (StepTest).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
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

// The cap in the iteration, which the iteration owns and lends to the
// calls of its dimension: the evaluation every pile solution receives (its
// pass, load fraction, warning switch and multipliers of closely spaced
// piles), the cap displacement U, the step's movement dUs, the group force
// F of the latest evaluation and the loads Pt of the fraction.
template <class Vec>
struct CapState {
  model::Evaluation eval;
  Vec U, dUs, F, Pt;
};

// What the calls of a dimension are made with: the solution, the
// analysis, and whether it has a point of definition.  A call that fails
// says so in what it returns (an Outcome with the run status, or the
// summary of its pile loop).
template <class A>
struct CapContext {
  const Solution& sol;
  A& analysis;
  bool point = false;
};

// The values of the passive-resistance block of the report.
using PassiveValues = std::array<double, 3>;

// ---- What a dimension supplies -----------------------------------------
//
// A dimension is a policy class P (the two-dimensional one in
// group/solve2d.cpp, the three-dimensional one in group/solve3d.cpp) made
// from a CapContext.  Its requirements come in groups, so that the compiler
// names the group a policy falls short of.

// The vectors and the rules of the dimension: the cap vector and matrix,
// the analysis, the degrees of freedom and the force components among them
// (the rest are moments), the rules of the step test, the record layouts
// of the run log, the report and the progress file (those of the
// two-dimensional solution or not), the first iteration that the
// iteration limit ends, and whether TABLE L's loads go back to the caller
// in Papp.
template <class P>
concept CapDimension = requires {
  typename P::Vec;
  typename P::Mat;
  typename P::Analysis;
  requires std::same_as<decltype(P::kNdof), const int>;
  requires std::same_as<decltype(P::kForces), const int>;
  requires std::same_as<decltype(P::kDim), const StepTest::Dim>;
  requires std::same_as<decltype(P::kTwoD), const bool>;
  requires std::same_as<decltype(P::kFirstLimitedIteration), const int>;
  requires std::same_as<decltype(P::kHandsBackLoads), const bool>;
} && std::constructible_from<P, const CapContext<typename P::Analysis>&>;

// The group force and the residual:
//   forceAt(s, F, closure): the group force at s.U into F, with the
//     summary of the pile loop;
//   failures(summary): the piles of that loop that may fail;
//   residual(T, s, R): the loads s.Pt of the fraction T and the residual R
//     of the group force s.F just evaluated (Continue when the iteration
//     goes on);
//   atPoint(R): the residual with its moments about the point of
//     definition;
//   largestPileForce(): the largest force of a pile head just evaluated;
//   heldStatus(): the run status of a failed tangent that no group force
//     has tested yet (0: none), which the analysis ends with when no
//     group force follows.
template <class P>
concept CapGroupForce = CapDimension<P> && requires(P& p, const P& cp, CapState<typename P::Vec>& s,
                                                   const CapState<typename P::Vec>& cs, typename P::Vec& v,
                                                   const typename P::Vec& cv, Closure c, double T,
                                                   const pile::PileLoopSummary& sum) {
  { p.forceAt(cs, v, c) } -> std::same_as<pile::PileLoopSummary>;
  { P::failures(sum) } -> std::same_as<PileFailures>;
  { p.residual(T, s, v) } -> std::same_as<Outcome>;
  { cp.atPoint(cv) } -> std::same_as<typename P::Vec>;
  { cp.largestPileForce() } -> std::same_as<double>;
  { cp.heldStatus() } -> std::same_as<std::int32_t>;
};

// The Newton increment:
//   tangent(s, it, K): the tangent and its dump, with the matrix as formed
//     into K; symmetrise(): the first iteration's tangent made symmetric;
//   solveIncrement(s, R, dU) (false: singular); moved(s, dU, R): what
//     follows the cap's move by dU (the vectors' dump);
//   canDamp(), correction(s, R, c): the last system's correction for R
//     (false: none);
//   norm(v), maxNorm(v): the norms of the translations and the rotations
//     of v (Euclidean; largest magnitude).
template <class P>
concept CapIncrement = CapDimension<P> && requires(P& p, const P& cp, const CapState<typename P::Vec>& cs,
                                                   typename P::Vec& v, const typename P::Vec& cv,
                                                   typename P::Mat& K, int it) {
  { p.tangent(cs, it, K) } -> std::same_as<Outcome>;
  p.symmetrise();
  { p.solveIncrement(cs, cv, v) } -> std::same_as<bool>;
  p.moved(cs, cv, cv);
  { cp.canDamp() } -> std::same_as<bool>;
  { p.correction(cs, cv, v) } -> std::same_as<bool>;
  { P::norm(cv) } -> std::same_as<CapNorms>;
  { P::maxNorm(cv) } -> std::same_as<CapNorms>;
};

// The stepping:
//   prepare(s): the dimension's start of the analysis;
//   stepStart(T): the start of an attempt of the step to the fraction T;
//   startIteration(s): the work before an iteration's evaluation;
//   retreat(lambda): what else goes back with the cap to lambda of the
//     last increment;
//   acceptedCap(s, U): the cap of a step just accepted, from the state
//     that passed and the cap U accepted before it;
//   kept(): the dimension's part of the state of a step just accepted,
//     P::Kept, a value the iteration stores with the rest of that state;
//   restore(k): the dimension's part of an accepted state k back, when an
//     attempt is cut and for the result stage.
template <class P>
concept CapStepping = CapDimension<P> && std::semiregular<typename P::Kept> &&
                      requires(P& p, const P& cp, CapState<typename P::Vec>& s,
                               const CapState<typename P::Vec>& cs, const typename P::Vec& cv,
                               const typename P::Kept& k, double T) {
  p.prepare(s);
  p.stepStart(T);
  { p.startIteration(cs) } -> std::same_as<Outcome>;
  p.retreat(T);
  { cp.acceptedCap(cs, cv) } -> std::same_as<typename P::Vec>;
  { cp.kept() } -> std::same_as<typename P::Kept>;
  p.restore(k);
};

// The result stages:
//   flexZeroLoad(k, P): the loaded degree of freedom k of a flexibility
//     level carries no load (P the load reached);
//   beforeCapTable(): what the report shows before TABLE L;
//   capTable(r, s): TABLE L at the fraction r reached;
//   foldEnvelopes(t, U): the cap envelopes of the table's loads and U;
//   passive(v): the values of the passive-resistance block (false: none);
//   equivalentSprings(): the equivalent springs of the stiffness pass.
template <class P>
concept CapResultStages = CapDimension<P> && requires(P& p, const P& cp, const CapState<typename P::Vec>& cs,
                                                      const typename P::Vec& cv, const results::CapTable& t,
                                                      PassiveValues& pv, int k, double r) {
  { cp.flexZeroLoad(k, r) } -> std::same_as<bool>;
  p.beforeCapTable();
  { p.capTable(r, cs) } -> std::same_as<results::CapTable>;
  cp.foldEnvelopes(t, cv);
  { cp.passive(pv) } -> std::same_as<bool>;
  p.equivalentSprings();
};

template <class P>
concept CapPolicy = CapDimension<P> && CapGroupForce<P> && CapIncrement<P> && CapStepping<P> && CapResultStages<P>;

// The result stage an analysis runs after its stepping, which its caller
// names: a level of a per-degree-of-freedom flexibility run (its records),
// a trial of a stiffness estimation (its target test and stiffness pass),
// or an ordinary analysis (its cap table, envelopes and recording pass).
enum class ResultStage { Flexibility, EstimationTrial, CapTables };

// The stage that the run's analysis loop calls for with the modes it has
// set: a per-degree-of-freedom run (KDOFMODE 2) its flexibility level, a
// stiffness estimation (KESTMODE 1) its trial, any other analysis its cap
// tables.  For callers that take their stage from the loop's modes.
ResultStage resultStageOf(const model::Job& job);

// What an analysis came to, by value: its run status (0, or the status of
// what ended it) and whether its recording pass stored the results of
// every pile, whose tables the caller then writes.
struct [[nodiscard]] AnalysisEnd {
  std::int32_t status = 0;
  bool recorded = false;
};

// ---- The iteration ------------------------------------------------------

// The load-stepping Newton iteration of the dimension P and its result
// stages.  step() runs the stepping; then the caller runs the result stage
// of its analysis (one of the three below, or report() with the stage
// named).  The run status the analysis comes to is its own (status()),
// which the caller hands on.
template <CapPolicy P>
class CapIteration {
 public:
  using Vec = typename P::Vec;
  using Mat = typename P::Mat;
  using Analysis = typename P::Analysis;

  CapIteration(const Solution& sol, std::int32_t kind, Analysis& a)
      : sol_(sol),
        job_(sol.job),
        kind_(kind),
        a_(a),
        point_(hasPoint(sol.job, kind)),
        policy_(CapContext<Analysis>{sol_, a, point_}) {}

  // The run status of the analysis: 0, or the status of what ended it
  // (a status the dimension still holds from a tangent when the analysis
  // ended without another group force).
  std::int32_t status() const { return status_ != 0 ? status_ : policy_.heldStatus(); }

  // The load stepping.  False when the analysis ends without a result
  // stage: its increments are a data error, or an iteration ended it (with
  // its run status).
  [[nodiscard]] bool step() {
    s_.eval.pass = model::Pass::Solve;
    s_.eval.warnings = false;
    status_ = usableIncrements(sol_, kind_);
    if (status_ != 0) return false;
    traceHeading(sol_);
    floors_ = closureFloors(job_);
    policy_.prepare(s_);
    if (job_.ctl.FACINC > 1.0) {
      // No step: the zero state is the solution for no load.
      s_.eval.TCUR = 1.0;
      return true;
    }
    const bool ran = steps_.run(
        sol_,
        [&](double T, double) {
          s_.eval.TCUR = T;
          clearClosureCounts(sol_);
          s_.dUs.fill(0.0);
          Vec PT;
          for (int k = 1; k <= P::kNdof; ++k) PT(k) = T * a_.Papp(k);
          eq_ = Equilibrium::of(job_, values(PT), P::kForces);
          policy_.stepStart(T);
        },
        [&](double T) { return last_ = iterate(T); },
        [&](double) { keep(); },
        [&] { cut(); });
    if (!ran) status_ = last_.status();
    return ran;
  }

  // The result stage `stage`; true when its recording pass stored the
  // pile results (only the cap tables of an ordinary analysis have one).
  [[nodiscard]] bool report(ResultStage stage) {
    switch (stage) {
      case ResultStage::Flexibility:
        flexibilityLevel();
        return false;
      case ResultStage::EstimationTrial:
        return estimationTrial();
      case ResultStage::CapTables:
        break;
    }
    return capTables();
  }

  // The result stage of a level of a flexibility run: its records, or
  // those of a level without results.
  void flexibilityLevel() {
    if (!settle().results) {
      flexFailed(sol_, P::kNdof);
      return;
    }
    const int k = job_.loop.IPOINT;
    const double Pk = k >= 1 && k <= P::kNdof ? s_.Pt(k) : 0.0;
    flexRecords(sol_, Pk, values(s_.U), policy_.flexZeroLoad(k, Pk));
    warnIfUnbalanced();
    statusLine(sol_, line::COMPLETED);
  }

  // The result stage of a trial of a stiffness estimation: the loads and
  // the displacement of the trial, its target test and the stiffness pass;
  // a trial whose piles may fail, or without results, has failed.  A
  // failed trial that has results (its piles may fail) gives the results
  // of an ordinary analysis instead: TABLE L, the envelopes and the
  // recording pass.  True when that pass stored the pile results.
  [[nodiscard]] bool estimationTrial() {
    const Settled settled = settle();
    auto& g = sol_.grp;
    if (settled.mayFail || !settled.results) g.KESTATE = model::Kestate::Failed;
    if (!settled.results) return false;
    a_.Pout = s_.Pt;
    a_.Uout = s_.U;
    if (g.KESTATE > model::Kestate::Finished) {
      warnIfUnbalanced();
      const int k = g.IDOFTARG;
      if (targetTest(sol_, k >= 1 && k <= P::kNdof ? s_.U(k) : 0.0)) stiffnessPass();
      return false;
    }
    return ordinaryResults();
  }

  // The result stage of an ordinary analysis: TABLE L, the trace of the
  // iterations, the cap summary and envelopes, the outcome, and the
  // recording pass of the piles.  True when that pass stored the pile
  // results.
  [[nodiscard]] bool capTables() {
    if (!settle().results) return false;
    return ordinaryResults();
  }

 private:
  // The results of an ordinary analysis at the accepted state (settled,
  // with results, and restored).
  [[nodiscard]] bool ordinaryResults() {
    auto& g = sol_.grp;
    const double r = steps_.reached;
    policy_.beforeCapTable();
    s_.eval.TCUR = r;
    results::CapTable t = policy_.capTable(r, s_);
    t.iterations = iter_;
    if constexpr (P::kHandsBackLoads)
      for (int k = 1; k <= P::kNdof; ++k) a_.Papp(k) = t.P(k);
    results::TABLEL(job_, sol_.io, t);
    traceIterationCount(sol_, iter_);
    warnIfUnbalanced();
    capSummary(sol_, values(t.P), values(s_.U), P::kTwoD);
    if (g.IDOFTARG >= 1 && g.IDOFTARG <= P::kNdof) g.DEFCOMP = s_.U(g.IDOFTARG);
    policy_.foldEnvelopes(t, s_.U);
    resultsOutcome(sol_, r);
    s_.eval.pass = model::Pass::Record;
    if (job_.ctl.KPRINT > 0) {
      PassiveValues v{0, 0, 0};
      if (policy_.passive(v)) results::passiveBlock(job_, sol_.io, P::kNdof, v);
      results::tableMHeading(sol_.io);
    }
    // The recording pass: every pile stores its results, which the pile
    // tables then show.
    Vec F;
    status_ = policy_.forceAt(s_, F, acceptedClosure()).status;
    return status_ == 0;
  }

  // The analysis has a point of definition when it is a load case that
  // gives one (LCSPEC above 0).
  static bool hasPoint(const model::Job& job, std::int32_t kind) {
    const auto& loop = job.loop;
    return kind == 0 && loop.ICASE >= 1 && loop.ICASE <= model::cap::NLCASE && job.loads.LCSPEC(loop.ICASE) > 0;
  }

  // The NDOF components of a cap vector (or of a table's vector of six).
  template <class V>
  static std::span<const double> values(const V& v) {
    return std::span<const double>(v.raw(), P::kNdof);
  }

  // The state of the last accepted step, from which a cut attempt starts
  // again and which the result stages report: the cap, the loads and the
  // group force of its last evaluation, its tangent as formed (before the
  // symmetrisation), its iterations (shown when the stepping ended on it),
  // the piles that may fail there with their warning records, its
  // equilibrium, and the dimension's own part.  Before any step is
  // accepted it is the cap at rest.
  struct Accepted {
    Vec U, Pt, F;
    Mat K;
    int iterations = 0;
    PileFailures failures;
    AcceptedWarnings warnings;
    AcceptedBalance balance;
    typename P::Kept own;
  };

  // What the end of the stepping came to: whether a result stage reports
  // a state, and whether piles may fail at it.
  struct Settled {
    bool results = false;
    bool mayFail = false;
  };

  // The group force at the cap displacement with the pile warnings of the
  // evaluation in their scratch file, the piles that may fail, and the
  // residual R of the loads of the fraction T.
  Outcome evaluate(double T, Vec& R) {
    auto& io = sol_.io;
    io.open(unit::WARNSCR, job_.names.file(rec::WARNSCR));
    io.truncate(unit::WARNSCR);
    s_.eval.warnings = true;
    const pile::PileLoopSummary p = policy_.forceAt(s_, s_.F, Closure::AtLeastRecorded);
    io.close(unit::WARNSCR);
    s_.eval.warnings = false;
    fails_ = P::failures(p);
    if (p.status != 0) return Outcome::ended(p.status);
    if (p.notClosed) return Outcome::NotClosed;
    return policy_.residual(T, s_, R);
  }

  // The residual R against the load: at a point of definition the
  // moments are taken about the point, and only the prescribed loads
  // count (where a displacement is prescribed the residual is the
  // reaction).
  Residual balance(const Vec& R) const {
    std::int32_t counts[P::kNdof];
    for (int k = 1; k <= P::kNdof; ++k) counts[k - 1] = 1;
    if (!point_) return eq_.measure(values(R), P::kForces, policy_.largestPileForce(), counts);
    for (int k = 1; k <= P::kNdof; ++k) counts[k - 1] = a_.flags(k) != 0 ? 1 : 0;
    return eq_.measure(values(policy_.atPoint(R)), P::kForces, policy_.largestPileForce(), counts);
  }

  IterationNorms norms(const Vec& dU) const {
    const CapNorms inc = P::norm(dU), tot = P::norm(s_.dUs), max = P::maxNorm(dU);
    IterationNorms n;
    n.IncDsp = inc.translation;
    n.IncRot = inc.rotation;
    n.TotDsp = tot.translation;
    n.TotRot = tot.rotation;
    n.MaxDsp = max.translation;
    n.MaxRot = max.rotation;
    relativeNorms(n);
    return n;
  }

  // The cap at lambda of the last increment.
  void retreat(double lambda) {
    for (int k = 1; k <= P::kNdof; ++k) {
      s_.U(k) = Uprev_(k) + lambda * dUprev_(k);
      s_.dUs(k) = dUsPrev_(k) + lambda * dUprev_(k);
    }
    policy_.retreat(lambda);
  }

  // The last increment is shortened while it does not bring the cap
  // nearer equilibrium: while the correction that the last system gives
  // for the new residual is not smaller than the increment itself, the
  // cap goes back by half the rest of it and its force is evaluated again
  // (NewtonDamping); a part whose step movement is within the tolerance
  // (at least the step test's floor) takes no part.
  Outcome damp(double T, Vec& R) {
    const CapNorms d0 = P::norm(dUprev_), D = P::norm(s_.dUs);
    const double floor = StepTest::limits(P::kDim).floor, tol = job_.ctl.TOLCAP;
    const CapNorms least{std::max(floor, tol * D.translation), std::max(floor, tol * D.rotation)};
    return NewtonDamping::run(
        d0, least,
        [&]() -> std::optional<CapNorms> {
          Vec c;
          if (!policy_.correction(s_, R, c)) return std::nullopt;
          return P::norm(c);
        },
        [&](double lambda) {
          retreat(lambda);
          return evaluate(T, R);
        });
  }

  // Keeps the state of a step just accepted; the cap stands at it.
  void keep() {
    acc_.U = policy_.acceptedCap(s_, acc_.U);
    s_.U = acc_.U;
    acc_.own = policy_.kept();
    acc_.Pt = s_.Pt;
    acc_.F = s_.F;
    acc_.K = Kformed_;
    acc_.iterations = iter_;
    acc_.failures = fails_;
    acc_.warnings.keep(sol_, 3 * fails_.total());
    acc_.balance.keep(sol_, balanced_, residual_);
  }

  // A cut attempt: the cap and the dimension back at the last accepted
  // state.
  void cut() {
    s_.U = acc_.U;
    policy_.restore(acc_.own);
  }

  // The state of the last accepted step back for the result stage (none:
  // no iteration).
  void restoreAccepted() {
    if (!steps_.anyConverged) {
      iter_ = 0;
      return;
    }
    s_.Pt = acc_.Pt;
    s_.F = acc_.F;
    Kformed_ = acc_.K;
    // After a last attempt that was cut (at the iteration limit: a cut for
    // a pile that did not close or a singular system has no results) the
    // cap table shows that attempt's count, the iteration it was cut at.
    if (steps_.lastConverged) iter_ = acc_.iterations;
    policy_.restore(acc_.own);
  }

  // How the recording pass closes the piles: in the counts of solves of
  // the accepted state, so that the pile tables show the forces that were
  // balanced against the load.
  Closure acceptedClosure() const {
    return acc_.balance.closure(sol_, steps_.anyConverged, job_.piles.NPILES);
  }

  void warnIfUnbalanced() const { acc_.balance.warn(sol_, steps_.anyConverged, P::kTwoD); }

  // The end of the stepping: the piles that may fail at the state
  // reported (the accepted one after a cut attempt) get their warnings; a
  // lateral solution that did not close or a singular system in the last
  // attempt, and a stepping without an accepted step, end the analysis
  // with their status lines.  The pile condition of the analysis goes to
  // the flag block: 3 when piles may fail, else 1 or 2 for the cut that
  // ended the stepping.  An analysis with results has the state of its
  // last accepted step back for the result stage.
  Settled settle() {
    const bool useAccepted = steps_.anyConverged && !steps_.lastConverged;
    PileFailures f = fails_;
    if (useAccepted) {
      f = acc_.failures;
      if (f.total() > 0) acc_.warnings.restore(sol_);
    }
    Settled out;
    std::int32_t condition = 0;
    if (f.total() > 0) {
      copyPileWarnings(sol_, f.B, f.P, f.T, P::kTwoD);
      sol_.io.flush(unit::RUNFILE);
      out.mayFail = true;
      condition = model::condition::MAY_FAIL;
    } else if (last_ == Outcome::NotClosed) {
      condition = model::condition::NOT_CLOSED;
    } else if (last_ == Outcome::Singular) {
      condition = model::condition::SINGULAR_CAP;
    }
    sol_.py.KSOLCOND = condition;
    if (condition == model::condition::NOT_CLOSED || condition == model::condition::SINGULAR_CAP) {
      statusLine(sol_, condition == model::condition::NOT_CLOSED ? line::PILES_NOT_CLOSED : line::SINGULAR);
      return out;
    }
    if (steps_.step > 0 && !steps_.anyConverged) {
      statusLine(sol_, line::CAP_NOT_CONVERGED);
      return out;
    }
    out.results = true;
    restoreAccepted();
    return out;
  }

  // The cap matrix and the equivalent springs of every pile.
  void stiffnessPass() {
    results::capStiffness(sol_.io, std::span<const double>(Kformed_.raw(), P::kNdof * P::kNdof), P::kNdof);
    s_.eval.pass = model::Pass::Stiffness;
    Vec F;
    status_ = policy_.forceAt(s_, F, Closure::ToTolerance).status;
    if (status_ != 0) return;
    policy_.equivalentSprings();
    statusLine(sol_, line::COMPLETED);
    s_.eval.pass = model::Pass::Solve;
  }

  Outcome iterate(double T) {
    const auto& ctl = job_.ctl;
    // The displacement tests passed at the last iteration: this one's own
    // evaluation, at the state they accepted, tests the equilibrium.
    bool testing = false, passed = false, last = false;
    double lastRatio = INFINITY;
    for (int it = 1;; ++it) {
      iter_ = it;
      fails_ = {};
      progressLine(sol_, kind_, steps_.step, T, it, P::kTwoD);
      if (stopRequested(sol_)) return Outcome::ended(status::STOPPED);
      if (const Outcome o = policy_.startIteration(s_); o != Outcome::Continue) return o;
      Vec R;
      if (const Outcome o = evaluate(T, R); o != Outcome::Continue) return o;
      if (testing) {
        const Residual res = balance(R);
        const bool holds = eq_.holds(res);
        const bool stalled = T < 1.0 && res.ratio > Equilibrium::kStalled * lastRatio;
        if (holds || stalled || last) {
          balanced_ = holds;
          residual_ = res;
          iter_ = it - 1;
          return Outcome::Converged;
        }
        lastRatio = res.ratio;
        testing = false;
      }
      if (it > 1 && policy_.canDamp()) {
        if (const Outcome o = damp(T, R); o != Outcome::Continue) return o;
      }
      if (const Outcome o = policy_.tangent(s_, it, Kformed_); o != Outcome::Continue) return o;
      if (it == 1) policy_.symmetrise();
      Vec dU;
      if (!policy_.solveIncrement(s_, R, dU)) {
        warnSingular(sol_);
        sol_.io.flush(unit::RUNFILE);
        return Outcome::Singular;
      }
      moveCap(s_.U, s_.dUs, Uprev_, dUsPrev_, dUprev_, dU, P::kNdof);
      policy_.moved(s_, dU, R);
      const IterationNorms n = norms(dU);
      traceIteration(sol_, it, n);
      if (StepTest::passes(P::kDim, it, n, ctl, floors_)) testing = passed = true;
      // At the iteration limit a step whose displacements have passed
      // their tests is accepted at the state reached, balanced or not.
      if (it >= P::kFirstLimitedIteration && it > ctl.MAXITCAP) {
        if (!passed) return Outcome::Cut;
        testing = last = true;
      }
    }
  }

  const Solution sol_;
  const model::Job& job_;
  const std::int32_t kind_;
  std::int32_t status_ = 0;
  Analysis& a_;
  const bool point_;
  P policy_;

  CapState<Vec> s_;
  // The tangent as formed; the state before the last increment and the
  // increment, for its damping.
  Mat Kformed_;
  Vec Uprev_, dUsPrev_, dUprev_;
  LoadStepping steps_;
  ClosureFloors floors_;
  Equilibrium eq_;
  bool balanced_ = true;  // the state accepted last balances its load
  Residual residual_;
  int iter_ = 0;
  PileFailures fails_;
  Outcome last_ = Outcome::Continue;  // how the last attempt of a step ended
  Accepted acc_;
};

// One analysis by the dimension P of the analysis a, with the result
// stage its caller names: its run status and whether the recording pass
// stored the pile results.
template <CapPolicy P>
AnalysisEnd solveAnalysis(const Solution& sol, std::int32_t kind, ResultStage stage, typename P::Analysis& a) {
  CapIteration<P> c(sol, kind, a);
  const bool recorded = c.step() && c.report(stage);
  return {c.status(), recorded};
}

}  // namespace quorl::group
