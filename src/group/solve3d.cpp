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
#include "model/unit_table.hpp"
#include "pile/result_store.hpp"
#include "report/print.hpp"
#include "report/units.hpp"
#include "soil/group_factors.hpp"

namespace quorl::group {
namespace {

// Single-precision constants of the tests, as the double values compared.
constexpr double kZeroLoad = 9.9999998245167e-15;     // 1.0e-14
constexpr double kPivot = 1e-12;                      // smallest pivot of the scaled cap matrix

double at(const Mat6x6& K, int i, int j) { return K(6 * (j - 1) + i); }

}  // namespace

void DRNORM(const Vec6& v, double& d, double& r) {
  d = std::sqrt(v(1) * v(1) + v(2) * v(2) + v(3) * v(3));
  r = std::sqrt(v(4) * v(4) + v(5) * v(5) + v(6) * v(6));
}

void DRMAXAB(const Vec6& v, double& d, double& r) {
  d = std::max({std::fabs(v(1)), std::fabs(v(2)), std::fabs(v(3))});
  r = std::max({std::fabs(v(4)), std::fabs(v(5)), std::fabs(v(6))});
}

bool solveCap(const Mat6x6& K, const Vec6& R, Vec6& dU) {
  double D[7];
  for (int i = 1; i <= 6; ++i) {
    const double k = at(K, i, i);
    if (!std::isfinite(k) || k == 0.0) return false;
    D[i] = 1.0 / std::sqrt(std::fabs(k));
  }
  // S y = D R with S = D K D, then dU = D y.
  double S[7][7], b[7];
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) S[i][j] = at(K, i, j) * D[i] * D[j];
    b[i] = D[i] * R(i);
  }
  for (int c = 1; c <= 6; ++c) {
    int piv = c;
    for (int i = c + 1; i <= 6; ++i)
      if (std::fabs(S[i][c]) > std::fabs(S[piv][c])) piv = i;
    if (!(std::fabs(S[piv][c]) >= kPivot)) return false;
    if (piv != c) {
      for (int j = 1; j <= 6; ++j) std::swap(S[c][j], S[piv][j]);
      std::swap(b[c], b[piv]);
    }
    for (int i = c + 1; i <= 6; ++i) {
      const double m = S[i][c] / S[c][c];
      if (m == 0.0) continue;
      for (int j = c; j <= 6; ++j) S[i][j] -= m * S[c][j];
      b[i] -= m * b[c];
    }
  }
  double y[7];
  for (int i = 6; i >= 1; --i) {
    double s = b[i];
    for (int j = i + 1; j <= 6; ++j) s -= S[i][j] * y[j];
    y[i] = s / S[i][i];
  }
  for (int i = 1; i <= 6; ++i) {
    dU(i) = D[i] * y[i];
    if (!std::isfinite(dU(i))) return false;
  }
  return true;
}

namespace {

// The solver's own state, which the accepted state keeps besides the
// common part: the group force of the bordered system's right-hand side,
// and the passive resistance of an embedded cap.
struct Own3D {
  Vec12 c12;
  CapPassiveData passive;
};

std::span<const double> sp(const Vec6& v) { return std::span<const double>(v.raw(), 6); }
std::span<const double> sp(const Vec12& v) { return std::span<const double>(v.raw(), 12); }

class Solver : public CapSolver<Vec6, Mat6x6, Own3D, Analysis3D> {
 public:
  using CapSolver::CapSolver;

  void run() {
    if (!start()) return;
    if (job_.opt.IGRPRED > 0) startGroupFactors();
    P0_ = a_.Papp;
    Pt_ = a_.Papp;
    U_.fill(0.0);
    Uc_.fill(0.0);
    F_.fill(0.0);
    Kformed_.fill(0.0);
    own_.c12.fill(0.0);
    X12t_.fill(0.0);
    X12tc_.fill(0.0);
    io_.flush(unit::RUNFILE);
    CapNewton<Solver>::run(
        *this,
        [this](double T) {
          for (int k = 1; k <= 6; ++k) PT_(k) = T * P0_(k);
          eq_ = Equilibrium::of(job_, sp(PT_), 3);
          hasPrev_ = false;
          X12s_.fill(0.0);
        },
        [this] {
          for (int k = 1; k <= 6; ++k) Uc_(k) += dUs_(k);
          U_ = Uc_;
          X12tc_ = X12t_;
        },
        [this] {
          U_ = Uc_;
          X12t_ = X12tc_;
        });
  }

 private:
  // The multipliers of closely spaced piles of the analysis: the solver's
  // own (the group state's), which its evaluations apply.  The first
  // analysis of the run takes the job's rows, as the echo set them; a later
  // one starts from the latest recombination.
  void startGroupFactors() {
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
    eval_.factors = F.inEffect();
  }

  // The multipliers of closely spaced piles for the current direction of
  // movement: with IGRPRED = 1 the Y and Z estimates for the senses of the
  // movement, then their combination for its direction.
  void groupFactors() {
    const auto& o = job_.opt;
    auto& F = sol_.grp.factors;
    const int n = job_.piles.NPILES;
    double cy = 0.0, cz = 0.0;
    if (o.IGRPRED == 3) {
      cy = std::fabs(o.GRPDIR(1));
      cz = std::fabs(o.GRPDIR(2));
      if (cy == 0.0 && cz == 0.0) cy = cz = 1.0;
    } else {
      if (o.IGRPRED == 1) {
        soil::GRPRED(job_, U_(2) < 0.0 ? -1.0 : 1.0, F.PFACY, F.YFACY, sol_.faultDetail, status_);
        soil::GRPREDZ(job_, U_(3) < 0.0 ? -1.0 : 1.0, F.PFACZ, F.YFACZ, sol_.faultDetail, status_);
      }
      cy = std::fabs(U_(2));
      cz = std::fabs(U_(3));
      if (cy == 0.0 && cz == 0.0) {
        cy = std::fabs(Pt_(2));
        cz = std::fabs(Pt_(3));
        if (cy == 0.0 && cz == 0.0) {
          cy = 1.0;
          cz = 0.0;
        }
      }
    }
    soil::combineGroupFactors(n, F, cy, cz);
  }

  friend struct CapNewton<Solver>;
  using Vec = Vec6;
  static constexpr StepTest::Dim kDim = StepTest::Dim::Space;
  static constexpr int kNdof = 6;

  pile::PileLoopSummary forceAt(Vec6& F, Closure closure) { return FVEC(sol_, F, U_, status_, closure, eval_); }

  // The multipliers of closely spaced piles for the current movement.
  Outcome startIteration() {
    if (job_.opt.IGRPRED > 0) {
      groupFactors();
      if (status_ != 0) return Outcome::Ended;
    }
    return Outcome::Continue;
  }

  // The group force of the bordered system's right-hand side, as the
  // result stage reads it, is the one at the accepted state.
  void acceptAtCheck() {
    for (int k = 1; k <= 6; ++k) own_.c12(k) = F_(k);
  }
  bool canDamp() const { return hasPrev_; }

  // The tangent of the piles and of the cap's own soil, and its dump; the
  // matrix as formed is kept for the result stage.
  Outcome tangent(int it) {
    STIFF(sol_, K_, U_, status_, Closure::SameSolves, eval_);
    if (status_ != 0) return Outcome::Ended;
    embeddedCapTangent3D(sol_, U_, K_, status_, eval_);
    if (status_ != 0) return Outcome::Ended;
    if (sol_.py.KSOLCOND == model::condition::NOT_CLOSED) return Outcome::Cut;
    Kformed_ = K_;
    dumpIteration(sol_, it);
    dumpStiffness(sol_, std::span<const double>(K_.raw(), 36), 6, false);
    return Outcome::Continue;
  }

  void symmetrise() { symmetriseCap(K_.raw(), 6); }

  bool solveIncrement(const Vec6& R, Vec6& dU) { return solve(K_, R, dU, X12_, b12_); }

  void moved(const Vec6& dU, const Vec6& R) {
    Kused_ = K_;
    hasPrev_ = true;
    if (point_) {
      X12prev_ = X12_;
      X12sPrev_ = X12s_;
      X12tPrev_ = X12t_;
      for (int k = 1; k <= 12; ++k) {
        X12s_(k) += X12_(k);
        X12t_(k) += X12_(k);
      }
      dumpVectors(sol_, {sp(X12_), sp(b12_), sp(X12s_), sp(X12t_), sp(b12_), sp(own_.c12)}, true, false);
    } else {
      dumpVectors(sol_, {sp(dU), sp(R), sp(dUs_), sp(U_), sp(Pt_), sp(F_)}, false, false);
    }
  }

  void norm(const Vec6& v, double& d, double& r) const { DRNORM(v, d, r); }
  void maxNorm(const Vec6& v, double& d, double& r) const { DRMAXAB(v, d, r); }

  void momentsAtPoint(const Vec6& R, Vec6& r) const { group::momentsAtPoint(R, a_.Xpt, r); }
  double largestPileForce() const { return group::largestPileForce(sol_.grp.pileForce6, job_.piles.NPILES, 3); }

  // The loads PT of the step's fraction, the cap's soil force and the
  // residual R of the group force just evaluated.
  Outcome residual(double, Vec6& R) {
    Pt_ = PT_;
    embeddedCapForce3D(sol_, U_, F_, own_.passive, status_, eval_);
    if (status_ != 0) return Outcome::Ended;
    for (int k = 1; k <= 6; ++k) R(k) = -(Pt_(k) + F_(k));
    return Outcome::Continue;
  }

  // The correction that the last iteration's system gives for the
  // residual R at U; false when there is none.
  bool correction(const Vec6& R, Vec6& dU) {
    if (!point_) return solveCap(Kused_, R, dU);
    Vec12 b, c, X;
    PTRES12(b, c, R, F_, a_.Upt, U_, a_.Xpt, a_.flags);
    MATV12(values(X), values(Ainv_), values(b));
    for (int k = 1; k <= 6; ++k) {
      dU(k) = X(k);
      if (!std::isfinite(dU(k))) return false;
    }
    return true;
  }

  void retreatOwn(double lambda) {
    if (point_)
      for (int k = 1; k <= 12; ++k) {
        X12s_(k) = X12sPrev_(k) + lambda * X12prev_(k);
        X12t_(k) = X12tPrev_(k) + lambda * X12prev_(k);
      }
  }

  // The increment of the iteration; false when the system is singular or
  // gives no finite increment.
  bool solve(const Mat6x6& K, const Vec6& R, Vec6& dU, Vec12& X12, Vec12& b12) {
    if (!point_) return solveCap(K, R, dU);
    Mat12 A;
    PTMAT12(A, K, a_.Xpt, a_.flags);
    if (!inverted(A, 12)) return false;
    Ainv_ = A;
    PTRES12(b12, own_.c12, R, F_, a_.Upt, U_, a_.Xpt, a_.flags);
    MATV12(values(X12), values(A), values(b12));
    for (int k = 1; k <= 6; ++k) {
      dU(k) = X12(k);
      if (!std::isfinite(dU(k))) return false;
    }
    return true;
  }

  bool flexZeroLoad(int, double P) const { return std::fabs(P) < kZeroLoad; }

  void beforeCapTable() {
    if (job_.opt.IGRPRED > 0) reductionFactors();
  }

  // TABLE L: the loads of the fraction reached at the origin, and at a
  // point of definition the negated pile reaction moved to the point.
  results::CapTable capTable(double r) {
    results::CapTable t;
    t.ndof = 6;
    Vec6 P;
    for (int k = 1; k <= 6; ++k) P(k) = r * P0_(k);
    if (point_) {
      // The equivalent load at the origin is the negated pile reaction.
      Vec6 F;
      for (int k = 1; k <= 6; ++k) F(k) = own_.c12(k);
      VNEG6(values(F), values(P));
      Vec6 Ppt;
      for (int k = 1; k <= 6; ++k) Ppt(k) = a_.Ppt(k) * r;
      bool shown = false;
      PTDISP(U_, P, a_.Xpt, t.up, t.pp, Ppt, a_.flags, shown);
      PTLABEL(a_.flags, t.loadMarks, t.displacementMarks);
      t.point = shown;
      t.Xpt = a_.Xpt;
    }
    a_.Papp = P;
    t.P = P;
    t.U = U_;
    t.iterations = iter_;
    return t;
  }

  bool passive(double* v) const {
    if (!(job_.opt.ICAPOPT >= 1 && job_.capin.ICAPSPR == 0)) return false;
    v[0] = own_.passive.FpY;
    v[1] = own_.passive.FpZ;
    v[2] = report::UNLEN(job_, own_.passive.position);
    return true;
  }

  // The reaction block of the cap on soil springs, once per analysis.
  bool beforePileTables() {
    capReactionBlock(sol_, U_, status_, eval_);
    return status_ == 0;
  }
  void equivalentSprings() { EQSTFWR(sol_); }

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


  Vec6 P0_, Uc_;
  Vec12 X12s_, X12t_, X12tc_;
  // The last iteration's system, and the bordered system's state before
  // it, for the damping of its increment.
  Mat6x6 Kused_;
  Mat12 Ainv_;
  Vec12 X12prev_, X12sPrev_, X12tPrev_;
  bool hasPrev_ = false;
  // The loads of the step, the tangent of the iteration and the bordered
  // system's solution and right-hand side of its increment.
  Vec6 PT_;
  Mat6x6 K_;
  Vec12 X12_, b12_;
};

}  // namespace

bool SOLVE3D(const Solution& sol, std::int32_t kind, std::int32_t& status, Analysis3D& a) {
  return solveAnalysis<Solver>(sol, kind, status, a);
}

}  // namespace quorl::group
