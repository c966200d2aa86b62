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

double& at(Mat6x6& K, int i, int j) { return K(6 * (j - 1) + i); }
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

void CAPENV(const Solution& sol, const Vec6& L, const Vec6& D) {
  foldCapEnvelopes(sol, std::span<const double>(L.raw(), 6), std::span<const double>(D.raw(), 6));
}

namespace {

// What the result stage reports: the state of the last accepted step.
struct Accepted {
  Vec6 Pt, F;
  Vec12 c12;
  Mat6x6 Kc;  // as formed, before the symmetrisation
  int iterations = 0;
  CapPassiveData passive;
  std::int32_t NFAILB = 0, NFAILP = 0, NFAILT = 0;
  AcceptedWarnings warnings;  // the pile-warning records of its last evaluation
  AcceptedBalance balance;  // its equilibrium (group/cap_newton.hpp)
};

std::span<const double> sp(const Vec6& v) { return std::span<const double>(v.raw(), 6); }
std::span<const double> sp(const Vec12& v) { return std::span<const double>(v.raw(), 12); }

class Solver {
 public:
  Solver(const Solution& sol, std::int32_t kind, std::int32_t& status, Analysis3D& a, ResultTableWriter& writer)
      : sol_(sol), job_(sol.job), io_(sol.io), kind_(kind), status_(status), a_(a), writer_(writer) {
    const model::Job& job = job_;
    point_ = kind == 0 && job.loop.ICASE >= 1 && job.loop.ICASE <= model::cap::NLCASE &&
             job.loads.LCSPEC(job.loop.ICASE) >= 1;
  }

  void run() {
    const auto& ctl = job_.ctl;
    eval_.pass = model::Pass::Solve;
    eval_.warnings = false;
    sol_.py.KSOLCOND = 0;
    if (!usableIncrements(sol_, kind_, status_)) return;
    if (job_.opt.IGRPRED > 0) startGroupFactors();
    P0_ = a_.Papp;
    Pt_ = a_.Papp;
    U_.fill(0.0);
    Uc_.fill(0.0);
    F_.fill(0.0);
    Kc_.fill(0.0);
    c12_.fill(0.0);
    X12t_.fill(0.0);
    X12tc_.fill(0.0);
    traceHeading(sol_);
    floors_ = closureFloors(job_);
    io_.flush(unit::RUNFILE);
    if (ctl.FACINC > 1.0) {
      // No step: the zero state is the solution for no load.
      eval_.TCUR = 1.0;
      iter_ = 0;
      results();
      return;
    }
    const bool ran = steps_.run(
        sol_,
        [this](double T, double) {
          eval_.TCUR = T;
          for (int k = 1; k <= 6; ++k) PT_(k) = T * P0_(k);
          eq_ = Equilibrium::of(job_, sp(PT_), 3);
          clearClosureCounts(sol_);
          hasPrev_ = false;
          dUs_.fill(0.0);
          X12s_.fill(0.0);
        },
        [this](double T) { return iterate(T); },
        [this](double) {
          for (int k = 1; k <= 6; ++k) Uc_(k) += dUs_(k);
          U_ = Uc_;
          X12tc_ = X12t_;
          keep();
        },
        [this] {
          U_ = Uc_;
          X12t_ = X12tc_;
        });
    if (!ran) return;
    finish();
  }
  bool recorded() const { return recorded_; }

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

  // The Newton iterations of one load step (CapNewton), with the calls
  // below; the loads of the step's fraction T, T P0, are formed at the
  // step's start.
  Outcome iterate(double T) { return CapNewton<Solver>::iterate(*this, T); }

  void clearFailures() { NFAILB_ = NFAILP_ = NFAILT_ = 0; }
  PileFailures failures() const { return {NFAILB_, NFAILP_, NFAILT_}; }
  PileFailures acceptedFailures() const { return {acc_.NFAILB, acc_.NFAILP, acc_.NFAILT}; }
  void restoreWarnings() const { acc_.warnings.restore(sol_); }

  // The multipliers of closely spaced piles for the current movement.
  Outcome startIteration() {
    if (job_.opt.IGRPRED > 0) {
      groupFactors();
      if (status_ != 0) return Outcome::Ended;
    }
    return Outcome::Continue;
  }

  Outcome evaluate(double, Vec6& R) { return evaluate(PT_, R); }

  // The group force of the bordered system's right-hand side, as the
  // result stage reads it, is the one at the accepted state.
  void acceptAtCheck() {
    for (int k = 1; k <= 6; ++k) c12_(k) = F_(k);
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
    Kc_ = K_;
    dumpIteration(sol_, it);
    dumpStiffness(sol_, std::span<const double>(K_.raw(), 36), 6, false);
    return Outcome::Continue;
  }

  void symmetrise() { symmetriseCap(K_.raw(), 6); }

  bool solveIncrement(const Vec6& R, Vec6& dU) { return solve(K_, R, dU, X12_, b12_); }

  void advance(const Vec6& dU, const Vec6& R) {
    moveCap(U_, dUs_, Uprev_, dUsPrev_, dUprev_, dU, 6);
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
      dumpVectors(sol_, {sp(X12_), sp(b12_), sp(X12s_), sp(X12t_), sp(b12_), sp(c12_)}, true, false);
    } else {
      dumpVectors(sol_, {sp(dU), sp(R), sp(dUs_), sp(U_), sp(Pt_), sp(F_)}, false, false);
    }
  }

  void norms(const Vec6& dU, IterationNorms& n) const {
    DRNORM(dU, n.IncDsp, n.IncRot);
    DRNORM(dUs_, n.TotDsp, n.TotRot);
    DRMAXAB(dU, n.MaxDsp, n.MaxRot);
  }

  // The residual R against the load: at a point of definition the
  // moments are taken about the point, and only the prescribed loads
  // count (where a displacement is prescribed the residual is the
  // reaction).
  Residual balance(const Vec6& R) const {
    Vec6 r = R;
    std::int32_t counts[6] = {1, 1, 1, 1, 1, 1};
    if (point_) {
      momentsAtPoint(R, a_.Xpt, r);
      for (int k = 1; k <= 6; ++k) counts[k - 1] = a_.flags(k) != 0 ? 1 : 0;
    }
    const double pf = largestPileForce(sol_.grp.pileForce6, job_.piles.NPILES, 3);
    return eq_.measure(sp(r), 3, pf, counts);
  }

  // The pile forces at U, the cap's soil force and the residual R for the
  // loads PT of the fraction; Continue when the iteration goes on.
  Outcome evaluate(const Vec6& PT, Vec6& R) {
    io_.open(unit::WARNSCR, job_.names.file(rec::WARNSCR));
    io_.truncate(unit::WARNSCR);
    eval_.warnings = true;
    const pile::PileLoopSummary s = FVEC(sol_, F_, U_, status_, Closure::AtLeastRecorded, eval_);
    io_.close(unit::WARNSCR);
    eval_.warnings = false;
    NFAILB_ = s.NFAILB;
    NFAILP_ = s.NFAILP;
    NFAILT_ = s.NFAILT;
    if (status_ != 0) return Outcome::Ended;
    if (sol_.py.KSOLCOND == 1) return Outcome::Cut;
    Pt_ = PT;
    embeddedCapForce3D(sol_, U_, F_, passive_, status_, eval_);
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

  void norm(const Vec6& v, double& t, double& r) const { DRNORM(v, t, r); }

  void retreat(double lambda) {
    for (int k = 1; k <= 6; ++k) {
      U_(k) = Uprev_(k) + lambda * dUprev_(k);
      dUs_(k) = dUsPrev_(k) + lambda * dUprev_(k);
    }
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
    std::int32_t ierr = 0;
    MATINV(std::span<double>(A.raw(), 144), 12, 12, ierr);
    if (ierr != 0) return false;
    Ainv_ = A;
    PTRES12(b12, c12_, R, F_, a_.Upt, U_, a_.Xpt, a_.flags);
    MATV12(values(X12), values(A), values(b12));
    for (int k = 1; k <= 6; ++k) {
      dU(k) = X12(k);
      if (!std::isfinite(dU(k))) return false;
    }
    return true;
  }

  // Keeps the state of an accepted step for the result stage.
  void keep() {
    acc_.Pt = Pt_;
    acc_.F = F_;
    acc_.c12 = c12_;
    acc_.Kc = Kc_;
    acc_.iterations = iter_;
    acc_.passive = passive_;
    acc_.NFAILB = NFAILB_;
    acc_.NFAILP = NFAILP_;
    acc_.NFAILT = NFAILT_;
    acc_.warnings.keep(sol_, 3 * (NFAILB_ + NFAILP_ + NFAILT_));
    acc_.balance.keep(sol_, balanced_, residual_);
  }

  // How the recording pass closes the piles: in the counts of solves of
  // the accepted state, so that the pile tables show the forces that were
  // balanced against the load.
  Closure acceptedClosure() const { return acc_.balance.closure(sol_, steps_.anyConverged, job_.piles.NPILES); }

  void warnIfUnbalanced() const { acc_.balance.warn(sol_, steps_.anyConverged, false); }

  void endWithoutResults() {
    if (sol_.grp.KESTMODE == 1) sol_.grp.KESTATE = -1;
    eval_.pass = model::Pass::Solve;
  }

  void finish() {
    if (CapNewton<Solver>::endsWithoutResults(*this)) return;
    Pt_ = acc_.Pt;
    F_ = acc_.F;
    c12_ = acc_.c12;
    Kc_ = acc_.Kc;
    iter_ = acc_.iterations;
    passive_ = acc_.passive;
    results();
  }

  // ---- Result stage.

  void row3(int u, double a, double b, double c) {
    report::PRTBLANK(io_, u, 5);
    report::PRTREAL(io_, u, 19, 5, a);
    report::PRTREAL(io_, u, 19, 5, b);
    report::PRTREAL(io_, u, 19, 5, c);
    report::PRTEOL(io_, u);
  }

  void forceTitle(int u) {
    const auto& L = job_.lbl;
    const std::string_view f4 = L.UFORCE4;
    io_.write(u, R"((/,/,11X,"VERT. LOAD,",A4,4X,"HOR. LOAD Y,",A4,3X,"HOR. LOAD Z,",A4))", {f4, f4, f4});
  }
  void momentTitle(int u) {
    const auto& L = job_.lbl;
    const std::string_view s2 = L.ULEN2, f3 = L.UFORCE3;
    io_.write(u, R"((/,10X,"MOMENT X ,",A2,"-",A3,4X,"MOMENT Y,",A2,"-",A3,4X,"MOMENT Z,",A2,"-",A3))",
              {s2, f3, s2, f3, s2, f3});
  }
  void displacementTitle(int u) {
    const std::string_view s2 = job_.lbl.ULEN2;
    io_.write(u, R"((/,/,10X,"  VERTICAL ,",A2,6X,"HORIZONTAL Y,",A2,5X,"HORIZONTAL Z,",A2))", {s2, s2, s2});
  }
  void rotationTitle(int u) {
    io_.write(u, R"((/,10X,"ANGLE ROT. X,","RAD",4X,"ANGLE ROT. Y,","RAD",4X,"ANGLE ROT. Z,","RAD"))");
  }

  void originBlock(int u, const Vec6& P) {
    io_.write(u, R"((/,/,5X,"* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"))");
    forceTitle(u);
    row3(u, P(1), P(2), P(3));
    momentTitle(u);
    row3(u, P(4), P(5), P(6));
    io_.write(u, R"((/,/,5X,"* DISPLACEMENT OF GROUPED PILE ","FOUNDATION AT ORIGIN *"))");
    displacementTitle(u);
    row3(u, U_(1), U_(2), U_(3));
    rotationTitle(u);
    row3(u, U_(4), U_(5), U_(6));
  }

  // The point block; marks on the report, the origin block's titles on the
  // summary.
  void pointBlock(int u, bool marks, const Vec6& up, const Vec6& pp, const std::string& mp, const std::string& mu) {
    const auto& L = job_.lbl;
    const std::string_view f4 = L.UFORCE4, f3 = L.UFORCE3, s2 = L.ULEN2, c2 = L.UOLEN2;
    auto m = [](const std::string& s, int k) { return std::string_view(s).substr(static_cast<std::size_t>(k - 1), 1); };
    io_.write(u, R"((/,/,5X,"* POINT OF DEFINITION"," DISPLACEMENT/LOADS *"))");
    io_.write(u, R"((/,/,10X,"  COORD. X ,",A2,6X,"   COORD. Y ,",A2,5X,"   COORD. Z ,",A2))", {c2, c2, c2});
    row3(u, report::UNLEN(job_, a_.Xpt(1)), report::UNLEN(job_, a_.Xpt(2)), report::UNLEN(job_, a_.Xpt(3)));
    io_.write(u, R"((/,/,5X,"* CONCENTRATED LOAD"," AT SPECIFIED POINT *"))");
    if (marks)
      io_.write(u, R"((/,/,11X,"VERT. LOAD,",A4,A1,3X,"HOR. LOAD Y,",A4,A1,2X,"HOR. LOAD Z,",A4,A1))",
                {f4, m(mp, 1), f4, m(mp, 2), f4, m(mp, 3)});
    else
      forceTitle(u);
    row3(u, pp(1), pp(2), pp(3));
    if (marks)
      io_.write(u,
                R"((/,10X,"MOMENT X ,",A2,"-",A3,A1,3X,"MOMENT Y,",A2,"-",A3,A1,3X,"MOMENT Z,",A2,"-",A3,A1))",
                {s2, f3, m(mp, 4), s2, f3, m(mp, 5), s2, f3, m(mp, 6)});
    else
      momentTitle(u);
    row3(u, pp(4), pp(5), pp(6));
    io_.write(u, R"((/,/,5X,"* DISPLACEMENT OF GROUPED PILE ","FOUNDATION AT SPECIFIED POINT *"))");
    if (marks)
      io_.write(u, R"((/,/,10X,"  VERTICAL ,",A2,A1,5X,"HORIZONTAL Y,",A2,A1,4X,"HORIZONTAL Z,",A2,A1))",
                {s2, m(mu, 1), s2, m(mu, 2), s2, m(mu, 3)});
    else
      displacementTitle(u);
    row3(u, up(1), up(2), up(3));
    if (marks)
      io_.write(u, R"((/,10X,"ANGLE ROT. X,","RAD",A1,3X,"ANGLE ROT. Y,","RAD",A1,3X,"ANGLE ROT. Z,","RAD",A1))",
                {m(mu, 4), m(mu, 5), m(mu, 6)});
    else
      rotationTitle(u);
    row3(u, up(4), up(5), up(6));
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


  void results() {
    auto& g = sol_.grp;
    const auto& loop = job_.loop;
    const double r = steps_.reached;
    if (loop.KDOFMODE == 2) {
      const int d = loop.IPOINT;
      const double p = d >= 1 && d <= 6 ? Pt_(d) : 0.0;
      flexRecords(sol_, p, sp(U_), std::fabs(p) < kZeroLoad);
      warnIfUnbalanced();
      statusLine(sol_, line::COMPLETED);
      eval_.pass = model::Pass::Solve;
      return;
    }
    if (g.KESTMODE == 1) {
      warnIfUnbalanced();
      a_.Pout = Pt_;
      a_.Uout = U_;
      if (g.KESTATE > 0) {
        const int k = g.IDOFTARG;
        if (targetTest(sol_, k >= 1 && k <= 6 ? U_(k) : 0.0)) stiffnessPass();
        eval_.pass = model::Pass::Solve;
        return;
      }
      // A trial whose piles may fail ends without results: no table, no
      // envelope, no recording pass.
      resultsOutcome(sol_, r);
      eval_.pass = model::Pass::Solve;
      return;
    }
    if (job_.opt.IGRPRED > 0) reductionFactors();
    eval_.TCUR = r;
    Vec6 P;
    for (int k = 1; k <= 6; ++k) P(k) = r * P0_(k);
    io_.write(unit::RESFILE, R"((/,/,/,5X,"* TABLE L *   COMPUTATION ON PILE CAP"))");
    if (point_) {
      // The equivalent load at the origin is the negated pile reaction.
      Vec6 F;
      for (int k = 1; k <= 6; ++k) F(k) = c12_(k);
      VNEG6(values(F), values(P));
      Vec6 Ppt, up, pp;
      for (int k = 1; k <= 6; ++k) Ppt(k) = a_.Ppt(k) * r;
      bool shown = false;
      PTDISP(U_, P, a_.Xpt, up, pp, Ppt, a_.flags, shown);
      std::string mp, mu;
      PTLABEL(a_.flags, mp, mu);
      if (shown) {
        pointBlock(unit::RESFILE, true, up, pp, mp, mu);
        pointBlock(unit::SUMFILE, false, up, pp, mp, mu);
      }
    }
    a_.Papp = P;
    originBlock(unit::RESFILE, P);
    io_.write(unit::RESFILE, R"((/,/,10X,"NUMBER OF GLOBAL ITERATIONS = ",I4))", {iter_});
    traceIterationCount(sol_, iter_);
    warnIfUnbalanced();
    capSummary(sol_, sp(P), sp(U_), false);
    if (g.IDOFTARG >= 1 && g.IDOFTARG <= 6) g.DEFCOMP = U_(g.IDOFTARG);
    io_.write(unit::SUMFILE, R"((/,/,/,5X,"* TABLE L *   COMPUTATION ON PILE CAP"))");
    originBlock(unit::SUMFILE, P);
    frontEndCapTable(sol_, std::span<const double>(P.raw(), 6), std::span<const double>(U_.raw(), 6));
    CAPENV(sol_, P, U_);
    resultsOutcome(sol_, r);
    eval_.pass = model::Pass::Record;
    const auto& ctl = job_.ctl;
    if (ctl.KPRINT > 0) {
      if (job_.opt.ICAPOPT >= 1 && job_.capin.ICAPSPR == 0) {
        const std::string_view f3 = job_.lbl.UFORCE3, l3 = job_.lbl.UOLEN3;
        for (int u : {unit::RESFILE, unit::SUMFILE}) {
          io_.write(u, R"((/,/,5X,"* PASIVE RESISTANCE IN PILE CAP *"))");
          io_.write(u, R"((/,13X,"HOR. LOAD Y,",A3,4X,"HOR. LOAD Z,",A3,6X,"POSITION,",A3))", {f3, f3, l3});
          row3(u, passive_.FpY, passive_.FpZ, report::UNLEN(job_, passive_.position));
        }
      }
      // The reaction block of the cap on soil springs, once per analysis.
      capReactionBlock(sol_, U_, status_, eval_);
      if (status_ != 0) {
        eval_.pass = model::Pass::Solve;
        return;
      }
      for (int u : {unit::RESFILE, unit::SUMFILE})
        io_.write(u, R"((/,/,/,5X,"* TABLE M *   COMPUTATION ON INDIVIDUAL PILE"))");
    }
    // The recording pass: every pile stores its results.
    Vec6 F;
    FVEC(sol_, F, U_, status_, acceptedClosure(), eval_);
    if (status_ != 0) {
      eval_.pass = model::Pass::Solve;
      return;
    }
    writer_.ENVEWR(0, 0, status_);
    eval_.pass = model::Pass::Solve;
    if (status_ != 0) return;
    recorded_ = true;
  }

  // The cap matrix and the equivalent springs of every pile.
  void stiffnessPass() {
    io_.write(unit::EQSTFFILE, R"((5X,"* EQV. STIFFNESS MATRIX AT ORIGIN *"))");
    for (int i = 1; i <= 6; ++i) {
      report::PRTBLANK(io_, unit::EQSTFFILE, 5);
      for (int j = 1; j <= 6; ++j) report::PRTREAL(io_, unit::EQSTFFILE, 19, 5, at(Kc_, i, j));
      report::PRTEOL(io_, unit::EQSTFFILE);
    }
    eval_.pass = model::Pass::Stiffness;
    Vec6 F;
    FVEC(sol_, F, U_, status_, Closure::ToTolerance, eval_);
    if (status_ != 0) return;
    EQSTFWR(sol_);
    eval_.pass = model::Pass::Solve;
    statusLine(sol_, line::COMPLETED);
  }

  const Solution sol_;
  const model::Job& job_;
  platform::FileUnits& io_;
  // The pass, the load fraction, the warning switch and the multipliers of
  // closely spaced piles of the solver's evaluations of the piles.
  model::Evaluation eval_;
  const std::int32_t kind_;
  std::int32_t& status_;
  Analysis3D& a_;
  ResultTableWriter& writer_;
  bool point_ = false;
  bool recorded_ = false;  // the recording pass wrote the pile tables

  Vec6 P0_, Pt_, U_, Uc_, dUs_, F_;
  Vec12 c12_, X12s_, X12t_, X12tc_;
  Mat6x6 Kc_;
  // The last iteration's system and increment, and the state before it,
  // for the damping of its increment.
  Mat6x6 Kused_;
  Mat12 Ainv_;
  Vec6 Uprev_, dUsPrev_, dUprev_;
  Vec12 X12prev_, X12sPrev_, X12tPrev_;
  bool hasPrev_ = false;
  CapPassiveData passive_;
  // The loads of the step, the tangent of the iteration and the bordered
  // system's solution and right-hand side of its increment.
  Vec6 PT_;
  Mat6x6 K_;
  Vec12 X12_, b12_;
  LoadStepping steps_;
  ClosureFloors floors_;
  Equilibrium eq_;
  bool balanced_ = true;  // the state accepted last balances its load
  Residual residual_;
  int iter_ = 0;
  std::int32_t NFAILB_ = 0, NFAILP_ = 0, NFAILT_ = 0;
  Accepted acc_;
};

}  // namespace

void SOLVE3D(model::Job& job, std::int32_t kind, std::int32_t& status, Analysis3D& a, ResultTableWriter& writer) {
  // The virtual pile of a cap on soil springs: its rows follow from the
  // input alone.
  if (job.opt.ICAPOPT >= 1 && job.capin.ICAPSPR == 1 && !prepareCapPile(job, status)) return;
  Solver s(job, kind, status, a, writer);
  s.run();
  // An analysis whose pile tables were written counts in the envelopes.
  if (s.recorded()) job.loop.NENVC += 1;
}

}  // namespace quorl::group
