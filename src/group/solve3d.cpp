#include "group/solve3d.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <string>
#include <vector>

#include "group/cap_newton.hpp"
#include "group/embedded_cap.hpp"
#include "group/eqstfwr.hpp"
#include "group/matrix.hpp"
#include "group/solver_records.hpp"
#include "group/stepping.hpp"
#include "model/data_error.hpp"
#include "model/single.hpp"
#include "model/unit_table.hpp"
#include "pile/result_store.hpp"
#include "report/print.hpp"
#include "report/units.hpp"
#include "soil/group_factors.hpp"

namespace quorl::group {

CapNorms DRNORM(const Vec6& v) {
  return {std::sqrt(v(1) * v(1) + v(2) * v(2) + v(3) * v(3)), std::sqrt(v(4) * v(4) + v(5) * v(5) + v(6) * v(6))};
}

CapNorms DRMAXAB(const Vec6& v) {
  return {std::max({std::fabs(v(1)), std::fabs(v(2)), std::fabs(v(3))}),
          std::max({std::fabs(v(4)), std::fabs(v(5)), std::fabs(v(6))})};
}

bool solveCap(const Mat6x6& K, const Vec6& R, Vec6& dU) {
  // The inverse of the tangent (MATINV on a copy: the tangent itself is
  // kept as formed), then dU = K^-1 R.
  Mat6x6 Kinv = K;
  if (!inverted(Kinv, 6)) return false;
  MATV6(values(dU), values(Kinv), values(R));
  for (int i = 1; i <= 6; ++i)
    if (!std::isfinite(dU(i))) return false;
  return true;
}

namespace {

std::span<const double> all(const Vec6& v) { return std::span<const double>(v.raw(), 6); }
std::span<const double> all(const Vec12& v) { return std::span<const double>(v.raw(), 12); }

// The three-dimensional cap (CapPolicy): six degrees of freedom, the group
// force of the piles (FVEC) with the soil's force on an embedded cap, the
// tangent of the piles (STIFF) and of that soil, the bordered system of a
// point of definition, and the multipliers of closely spaced piles for the
// direction of the cap movement.
class Space {
 public:
  using Vec = Vec6;
  using Mat = Mat6x6;
  using Analysis = Analysis3D;
  using State = CapState<Vec6>;
  static constexpr int kNdof = 6;
  static constexpr int kForces = 3;
  static constexpr StepTest::Dim kDim = StepTest::Dim::Space;
  static constexpr bool kTwoD = false;
  // The first iteration never ends at the iteration limit.
  static constexpr int kFirstLimitedIteration = 2;
  static constexpr bool kHandsBackLoads = true;

  explicit Space(const CapContext<Analysis3D>& c)
      : sol_(c.sol), job_(c.sol.job), io_(c.sol.io), a_(c.analysis), point_(c.point) {}

  // ---- The group force and the residual
  // After a tangent whose pile solutions failed, the next group force
  // ends the analysis with that status: the force of piles whose run has
  // already failed is not evaluated (it is 0).
  pile::PileLoopSummary forceAt(const State& s, Vec6& F, Closure closure) {
    if (held_ != 0) {
      F.fill(0.0);
      pile::PileLoopSummary ended;
      ended.status = held_;
      return ended;
    }
    return FVEC(sol_, F, s.U, closure, s.eval);
  }
  // The status of a failed tangent that no group force has tested yet.
  std::int32_t heldStatus() const { return held_; }
  static PileFailures failures(const pile::PileLoopSummary& p) { return {p.NFAILB, p.NFAILP, p.NFAILT}; }

  // The loads of the step's fraction T, the cap's soil force and the
  // residual R of the group force just evaluated.
  Outcome residual(double T, State& s, Vec6& R) {
    for (int k = 1; k <= 6; ++k) s.Pt(k) = T * a_.Papp(k);
    const EvaluationStatus e = embeddedCapForce3D(sol_, s.U, s.F, passive_, s.eval);
    if (e.failed()) return Outcome::ended(e.status);
    if (e.notClosed) return Outcome::NotClosed;
    for (int k = 1; k <= 6; ++k) R(k) = -(s.Pt(k) + s.F(k));
    return Outcome::Continue;
  }
  Vec6 atPoint(const Vec6& R) const {
    Vec6 r = R;
    momentsAtPoint(R, a_.Xpt, r);
    return r;
  }
  double largestPileForce() const { return group::largestPileForce(sol_.grp.pileForce6, job_.piles.NPILES, 3); }

  // ---- The increment
  // The tangent of the piles and of the cap's own soil, and its dump; the
  // matrix as formed is kept for the result stage.  A status of the piles'
  // tangent does not end the iteration here: the tangent holds every pile
  // and the iteration goes on to the next group force, which ends the
  // analysis with the status (forceAt).
  Outcome tangent(const State& s, int it, Mat6x6& formed) {
    const pile::PileLoopSummary piles = STIFF(sol_, K_, s.U, Closure::SameSolves, s.eval);
    if (piles.status != 0 && held_ == 0) held_ = piles.status;
    const EvaluationStatus cap = embeddedCapTangent3D(sol_, s.U, K_, s.eval);
    if (cap.failed()) return Outcome::ended(cap.status);
    if (piles.notClosed || cap.notClosed) return Outcome::NotClosed;
    formed = K_;
    dumpIteration(sol_, it);
    dumpStiffness(sol_, std::span<const double>(K_.raw(), 36), 6, kTwoD);
    return Outcome::Continue;
  }
  void symmetrise() { symmetriseCap(K_.raw(), 6); }

  // The increment of the iteration; false when the system is singular or
  // gives no finite increment.
  bool solveIncrement(const State& s, const Vec6& R, Vec6& dU) {
    if (!point_) return solveCap(K_, R, dU);
    Mat12 A;
    PTMAT12(A, K_, a_.Xpt, a_.flags);
    if (!inverted(A, 12)) return false;
    Ainv_ = A;
    return bordered(s, R, b12_, c12_, X12_, dU);
  }

  // The bordered system's state after the move, with its vectors' dump;
  // the system of the move stands for the damping of the increment.
  void moved(const State& s, const Vec6& dU, const Vec6& R) {
    hasPrev_ = true;
    if (point_) {
      X12prev_ = X12_;
      X12sPrev_ = X12s_;
      X12tPrev_ = X12t_;
      // The displacement increments sum over the step and the analysis; the
      // constraint values are those of the current solution.
      for (int k = 1; k <= 6; ++k) {
        X12s_(k) += X12_(k);
        X12t_(k) += X12_(k);
        X12s_(6 + k) = X12t_(6 + k) = X12_(6 + k);
      }
      dumpVectors(sol_, {all(X12_), all(b12_), all(X12s_), all(X12t_), all(b12_), all(c12_)}, true, kTwoD);
    } else {
      dumpVectors(sol_, {all(dU), all(R), all(s.dUs), all(s.U), all(s.Pt), all(s.F)}, false, kTwoD);
    }
  }

  bool canDamp() const { return hasPrev_; }

  // The correction that the last iteration's system gives for the
  // residual R at U (the damping comes before the next tangent replaces
  // it); false when there is none.
  bool correction(const State& s, const Vec6& R, Vec6& dU) {
    if (!point_) return solveCap(K_, R, dU);
    Vec12 b, c, X;
    return bordered(s, R, b, c, X, dU);
  }

  static CapNorms norm(const Vec6& v) { return DRNORM(v); }
  static CapNorms maxNorm(const Vec6& v) { return DRMAXAB(v); }

  // ---- The stepping
  // The multipliers of closely spaced piles, which the evaluations apply,
  // and the loads before the first step.
  void prepare(State& s) {
    if (job_.opt.IGRPRED > 0) s.eval.factors = startGroupFactors();
    s.Pt = a_.Papp;
    io_.flush(unit::RUNFILE);
  }
  void stepStart(double) {
    hasPrev_ = false;
    X12s_.fill(0.0);
  }

  // The multipliers of closely spaced piles for the current movement.
  Outcome startIteration(const State& s) {
    if (job_.opt.IGRPRED > 0)
      if (const std::int32_t status = groupFactors(s); status != 0) return Outcome::ended(status);
    return Outcome::Continue;
  }

  void retreat(double lambda) {
    if (point_)
      for (int k = 1; k <= 6; ++k) {
        X12s_(k) = X12sPrev_(k) + lambda * X12prev_(k);
        X12t_(k) = X12tPrev_(k) + lambda * X12prev_(k);
      }
  }

  // What space keeps of an accepted state: the bordered system's
  // solution summed over the analysis, from which a cut attempt goes on,
  // and the soil's force on an embedded cap of its last evaluation, which
  // the passive block on the report shows.
  struct Kept {
    Vec12 X12t;
    CapPassiveData passive;
  };

  // The accepted cap is the last accepted one moved by the step.
  Vec6 acceptedCap(const State& s, const Vec6& last) const {
    Vec6 U = last;
    for (int k = 1; k <= 6; ++k) U(k) += s.dUs(k);
    return U;
  }
  Kept kept() const { return {X12t_, passive_}; }
  void restore(const Kept& k) {
    X12t_ = k.X12t;
    passive_ = k.passive;
  }

  // ---- The result stages
  bool flexZeroLoad(int, double P) const { return std::fabs(P) < model::kSingleTol14; }

  void beforeCapTable() {
    if (job_.opt.IGRPRED > 0) reductionFactors();
  }

  // TABLE L: the loads of the fraction reached at the origin, and at a
  // point of definition the negated pile reaction (the group force of the
  // accepted state, s.F) moved to the point.
  results::CapTable capTable(double r, const State& s) const {
    results::CapTable t;
    t.ndof = 6;
    Vec6 P;
    for (int k = 1; k <= 6; ++k) P(k) = r * a_.Papp(k);
    if (point_) {
      // The equivalent load at the origin is the negated pile reaction.
      VNEG6(values(s.F), values(P));
      Vec6 Ppt;
      for (int k = 1; k <= 6; ++k) Ppt(k) = a_.Ppt(k) * r;
      bool shown = false;
      PTDISP(s.U, P, a_.Xpt, t.up, t.pp, Ppt, a_.flags, shown);
      PTLABEL(a_.flags, t.loadMarks, t.displacementMarks);
      t.point = shown;
      t.Xpt = a_.Xpt;
    }
    t.P = P;
    t.U = s.U;
    return t;
  }

  void foldEnvelopes(const results::CapTable& t, const Vec6& U) const {
    CAPENV(sol_, std::span<const double, 6>(t.P.raw(), 6), std::span<const double, 6>(U.raw(), 6));
  }

  bool passive(PassiveValues& v) const {
    if (!(job_.opt.ICAPOPT >= 1 && job_.capin.ICAPSPR == 0)) return false;
    v[0] = passive_.FpY;
    v[1] = passive_.FpZ;
    v[2] = report::UNLEN(job_, passive_.position);
    return true;
  }

  void equivalentSprings() { EQSTFWR(sol_); }

 private:
  // The increment dU that the last bordered system gives for the residual
  // R at the cap state: its right-hand side b with the companion c, and
  // its solution X; false when dU is not finite.
  bool bordered(const State& s, const Vec6& R, Vec12& b, Vec12& c, Vec12& X, Vec6& dU) const {
    PTRES12(b, c, R, s.F, a_.Upt, s.U, a_.Xpt, a_.flags);
    MATV12(values(X), values(Ainv_), values(b));
    for (int k = 1; k <= 6; ++k) {
      dU(k) = X(k);
      if (!std::isfinite(dU(k))) return false;
    }
    return true;
  }

  // The multipliers of closely spaced piles of the analysis: the solver's
  // own (the group state's), which its evaluations apply.  The first
  // analysis of the run takes the job's rows, as the echo set them; a later
  // one starts from the latest recombination.
  model::Multipliers startGroupFactors() {
    auto& F = sol_.grp.factors;
    if (!sol_.grp.factorsSet) {
      const auto& P = job_.piles;
      F.PFAC = P.PFAC;
      F.YFAC = P.YFAC;
      F.PFACY = P.PFACY;
      F.YFACY = P.YFACY;
      F.PFACZ = P.PFACZ;
      F.YFACZ = P.YFACZ;
      sol_.grp.factorsSet = true;
    }
    return F.inEffect();
  }

  // The multipliers of closely spaced piles for the current direction of
  // movement: with IGRPRED = 1 the Y and Z estimates for the senses of the
  // movement, then their combination for its direction.  The status of
  // an estimate that failed (0: none).
  std::int32_t groupFactors(const State& s) {
    const auto& o = job_.opt;
    auto& F = sol_.grp.factors;
    const int n = job_.piles.NPILES;
    std::int32_t status = 0;
    double cy = 0.0, cz = 0.0;
    if (o.IGRPRED == 3) {
      cy = std::fabs(o.GRPDIR(1));
      cz = std::fabs(o.GRPDIR(2));
      if (cy == 0.0 && cz == 0.0) cy = cz = 1.0;
    } else {
      if (o.IGRPRED == 1) {
        status = soil::GRPRED(job_, s.U(2) < 0.0 ? -1.0 : 1.0, F.PFACY, F.YFACY, sol_.faultDetail);
        if (status == 0) status = soil::GRPREDZ(job_, s.U(3) < 0.0 ? -1.0 : 1.0, F.PFACZ, F.YFACZ, sol_.faultDetail);
      }
      cy = std::fabs(s.U(2));
      cz = std::fabs(s.U(3));
      if (cy == 0.0 && cz == 0.0) {
        cy = std::fabs(s.Pt(2));
        cz = std::fabs(s.Pt(3));
        if (cy == 0.0 && cz == 0.0) {
          cy = 1.0;
          cz = 0.0;
        }
      }
    }
    soil::combineGroupFactors(n, F, cy, cz);
    return status;
  }

  void reductionFactors() {
    const int option = job_.opt.IGRPRED;
    for (int u : {unit::RESFILE, unit::SUMFILE}) {
      io_.write(u, R"((/,7X,"REDUCTION FACTORS FOR CLOSELY-SPACED PILE",1X,"GROUPS, COMBINED Y AND Z DIRECTIONS"))");
      if (option != 3)
        io_.write(u, R"((7X,"ESTIMATED USING MOVEMENT IN",1X,"THE DIRECTION OF PILE CAP DISPLACEMENTS"))");
      else
        io_.write(u, R"((7X,"USING A PREDEFINED MOVEMENT"))");
      io_.write(u, R"((7X,"                                 "))");
      io_.write(u, R"((7X,"     GROUP NO     P-FACTOR     Y-FACTOR        ",/))");
    }
    // The multipliers in effect of the latest recombination.
    const auto& F = sol_.grp.factors;
    for (int p = 1; p <= job_.piles.NPILES; ++p)
      for (int u : {unit::RESFILE, unit::SUMFILE}) {
        report::PRTBLANK(io_, u, 12);
        report::PRTINT(io_, u, 5, p);
        report::PRTBLANK(io_, u, 5);
        report::PRTREAL(io_, u, 12, 4, F.PFAC(p));
        report::PRTBLANK(io_, u, 1);
        report::PRTREAL(io_, u, 12, 4, F.YFAC(p));
        report::PRTEOL(io_, u);
      }
  }

  const Solution sol_;
  const model::Job& job_;
  platform::FileUnits& io_;
  Analysis3D& a_;
  const bool point_;
  Vec12 X12s_, X12t_;
  // The last iteration's bordered system, and the state before it, for
  // the damping of its increment.
  Mat12 Ainv_;
  Vec12 X12prev_, X12sPrev_, X12tPrev_;
  bool hasPrev_ = false;
  // The tangent of the iteration and the bordered system's solution and
  // right-hand side of its increment.
  Mat6x6 K_;
  Vec12 X12_, b12_;
  // The status of the piles' tangent, held for the next group force.
  std::int32_t held_ = 0;
  // The companion of the bordered system's right-hand side of the latest
  // increment.
  Vec12 c12_;
  // The soil's force on an embedded cap of the latest evaluation (of the
  // accepted state once restored).
  CapPassiveData passive_;
};

static_assert(CapPolicy<Space>);

}  // namespace

AnalysisEnd SOLVE3D(const Solution& sol, std::int32_t kind, ResultStage stage, Analysis3D& a) {
  return solveAnalysis<Space>(sol, kind, stage, a);
}

}  // namespace quorl::group
