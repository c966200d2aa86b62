#include "group/solve2d.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "group/cap_newton.hpp"
#include "group/eqstfwr.hpp"
#include "group/matrix.hpp"
#include "group/solver_records.hpp"
#include "group/stepping.hpp"
#include "pile/threads.hpp"
#include "model/data_error.hpp"
#include "model/single.hpp"
#include "model/unit_table.hpp"
#include "pile/axforce.hpp"
#include "pile/llp2d.hpp"
#include "pile/nodes.hpp"
#include "pile/result_store.hpp"

namespace quorl::group {
namespace {

// Single-precision constants of the tests, as the double values compared.
constexpr double kGroundTol = model::sp(-1.0e-6f);

double& at(Mat3& K, int i, int j) { return K.raw()[colMajor(i, j, 3)]; }
double at(const Mat3& K, int i, int j) { return K.raw()[colMajor(i, j, 3)]; }

bool finite3(const Cap3& x) { return std::isfinite(x(1)) && std::isfinite(x(2)) && std::isfinite(x(3)); }

// The first three components of a table vector of six: the plane's in
// TABLE L.
std::span<double, 3> first3(Vec6& v) { return std::span<double, 3>(v.raw(), 3); }

}  // namespace

pile::PileLoopSummary FVEC2D(const Solution& sol, Cap3& F, const Cap3& U, Closure closure,
                             const model::Evaluation& ev) {
  F.fill(0.0);
  // The cap's horizontal movement, at which the user p-y curves of the
  // piles read the cap resistance.
  const PileLoopStart L(sol, sol.grp.pileForce, closure, ev, std::fabs(U(2)), true);
  std::array<double, 3>* out = sol.grp.pileForce.data();
  const double U1 = U(1), U2 = U(2), U3 = U(3);

  pile::PileLoopSummary sum = pile::forEachPile(
      sol.job, sol.piles(), 1, L.n, L.threads,
      [&, out](const model::Job& jb, int p, model::PileState& state, pile::PileWork& work) {
        std::array<double, 3>& f = out[p - 1];
        f = {0.0, 0.0, 0.0};
        const auto& P = jb.piles;
        pile::Transform2D A, AT;
        pile::PTRANS2D(P, p, A, AT);
        pile::LateralHead head;
        head.u(1) = A(1) * U1 + A(2) * U2 + A(3) * U3;
        head.u(2) = A(4) * U1 + A(5) * U2 + A(6) * U3;
        head.u(3) = U3;
        double N = 0.0;
        pile::LateralPile lp = L.lateral(jb, p, state, work);
        pile::AXFORCE(lp, head.u(1), N, work.AXMOV, work.AXFRC);
        if (state.diag.failed()) return;
        N *= P.PFAXL(p);
        pile::NODE2D(lp);
        if (state.diag.failed()) return;
        head.y0 = head.u(2);
        head.theta = head.u(3);
        head.N = N;
        const std::optional<pile::HeadForces> lateral = pile::LLP2D(lp, head, A, work.AXMOV, work.AXFRC);
        if (state.diag.failed()) return;
        L.closed(p, lateral.has_value(), work);
        // No head forces from a pile that did not close.
        const pile::HeadForces hm = lateral.value_or(pile::HeadForces{});
        const double k = P.PNPILE(p);
        const double fn = N * k, fv = hm.H * k, fm = hm.Mh * k;
        f = {A(1) * fn + A(4) * fv, A(2) * fn + A(5) * fv, A(3) * fn + A(6) * fv + fm};
      });
  pile::sumInPileOrder(sol.grp.pileForce, sum, L.n, F);
  L.end(sol, true);
  return sum;
}

CapNorms DRNORM2D(const Cap3& x) { return {std::sqrt(x(1) * x(1) + x(2) * x(2)), std::fabs(x(3))}; }

CapNorms DRMAX2D(const Cap3& x) { return {std::max(std::fabs(x(1)), std::fabs(x(2))), std::fabs(x(3))}; }

DifferenceSteps tangentSteps(const model::Job& job) {
  return {job.opt.IUNITS == 2 ? 2.5399999051378116e-7 : 9.999999747378752e-6, 1.0000000222353253e-8};
}

bool invertCap(const Mat3& K, Mat3& Kinv) {
  double d[4];
  for (int i = 1; i <= 3; ++i) {
    const double k = at(K, i, i);
    if (!std::isfinite(k) || k == 0.0) return false;
    d[i] = 1.0 / std::sqrt(std::fabs(k));
  }
  // The cofactors of the matrix scaled to a unit diagonal magnitude, S =
  // D K D: its determinant measures singularity in any units.
  Mat3 S;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) at(S, i, j) = at(K, i, j) * d[i] * d[j];
  auto s = [&](int i, int j) { return at(S, i, j); };
  const double c11 = s(2, 2) * s(3, 3) - s(3, 2) * s(2, 3);
  const double c12 = s(3, 1) * s(2, 3) - s(3, 3) * s(2, 1);
  const double c13 = s(3, 2) * s(2, 1) - s(3, 1) * s(2, 2);
  const double det = s(1, 1) * c11 + s(1, 2) * c12 + s(1, 3) * c13;
  if (!std::isfinite(det) || std::fabs(det) <= model::kSingleTol14) return false;
  // S^-1 = adj(S) / det, and K^-1 = D S^-1 D.
  Mat3 adj;
  at(adj, 1, 1) = c11;
  at(adj, 2, 1) = c12;
  at(adj, 3, 1) = c13;
  at(adj, 1, 2) = s(3, 2) * s(1, 3) - s(1, 2) * s(3, 3);
  at(adj, 2, 2) = s(1, 1) * s(3, 3) - s(3, 1) * s(1, 3);
  at(adj, 3, 2) = s(3, 1) * s(1, 2) - s(1, 1) * s(3, 2);
  at(adj, 1, 3) = s(1, 2) * s(2, 3) - s(2, 2) * s(1, 3);
  at(adj, 2, 3) = s(2, 1) * s(1, 3) - s(1, 1) * s(2, 3);
  at(adj, 3, 3) = s(1, 1) * s(2, 2) - s(2, 1) * s(1, 2);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) at(Kinv, i, j) = at(adj, i, j) / det * d[i] * d[j];
  return true;
}

Passive2D passiveResistance2D(double m1, double m2, double Xb, double t, double U2) {
  Passive2D r;
  r.Xr = Xb;
  if (m1 >= kGroundTol) return r;
  const double d = std::fabs(m1);
  double H = d, pt = 0.0;
  if (d > t) {
    H = t;
    pt = (d - t) * m2 / d;
  }
  r.P = (m2 + pt) * 0.5 * H;
  // First moment about the cap bottom.
  const double Q = 0.5 * H * (pt * H + (m2 - pt) * H / 3.0);
  // No resistance (m2 = 0): no force, and its resultant at the cap bottom
  // rather than a division by zero.
  r.Xr = r.P != 0.0 ? Xb - Q / r.P : Xb;
  const double s = U2 < 0.0 ? -1.0 : 1.0;
  r.Ps = s * r.P;
  r.Ms = s * H * (pt * (0.5 * H - Xb) + 0.5 * (m2 - pt) * (H / 3.0 - Xb));
  return r;
}

namespace {

// The two-dimensional cap (CapPolicy): three degrees of freedom, the group
// force of the pile rows (FVEC2D) with the passive resistance of an
// embedded cap in the load, and the tangent by central differences of
// both.
class Plane {
 public:
  using Vec = Cap3;
  using Mat = Mat3;
  using Analysis = Analysis2D;
  using State = CapState<Cap3>;
  static constexpr int kNdof = 3;
  static constexpr int kForces = 2;
  static constexpr StepTest::Dim kDim = StepTest::Dim::Plane;
  static constexpr bool kTwoD = true;
  static constexpr int kFirstLimitedIteration = 1;
  static constexpr bool kHandsBackLoads = false;

  explicit Plane(const CapContext<Analysis2D>& c)
      : sol_(c.sol), job_(c.sol.job), a_(c.analysis), point_(c.point), h_(tangentSteps(job_)) {
    const auto n = static_cast<std::size_t>(job_.piles.NPILES);
    for (int j = 1; j <= 3; ++j) {
      minus_[j].assign(n, {0.0, 0.0, 0.0});
      plus_[j].assign(n, {0.0, 0.0, 0.0});
    }
  }

  // ---- The group force and the residual
  pile::PileLoopSummary forceAt(const State& s, Cap3& F, Closure closure) {
    return FVEC2D(sol_, F, s.U, closure, s.eval);
  }
  static PileFailures failures(const pile::PileLoopSummary& p) { return {p.NFAILB, p.NFAILP, 0}; }

  // The loads of the fraction T with the passive resistance, and the
  // residual R of the group force just evaluated.
  Outcome residual(double T, State& s, Cap3& R) {
    for (int k = 1; k <= 3; ++k) s.Pt(k) = T * a_.Papp(k);
    if (job_.opt.ICAPOPT == 1) applyPassive(s);
    for (int k = 1; k <= 3; ++k) R(k) = s.Pt(k) - s.F(k);
    return Outcome::Continue;
  }
  Cap3 atPoint(const Cap3& R) const {
    Cap3 r = R;
    r(3) = momentAtPoint2D(R, a_.Xpt);
    return r;
  }
  double largestPileForce() const { return group::largestPileForce(sol_.grp.pileForce, job_.piles.NPILES, 2); }
  // A tangent whose evaluations fail ends the iteration itself: no status
  // is held for a later group force.
  std::int32_t heldStatus() const { return 0; }

  // ---- The increment
  // The tangent after the iteration's dump heading, and its dump; the
  // matrix as formed is kept for the result stage.
  Outcome tangent(const State& s, int it, Mat3& formed) {
    dumpIteration(sol_, it);
    if (const Outcome o = differenceTangent(s); o != Outcome::Continue) return o;
    dumpStiffness(sol_, std::span<const double>(K_.raw(), 9), 3, kTwoD);
    formed = K_;
    return Outcome::Continue;
  }
  void symmetrise() { symmetriseCap(K_.raw(), 3); }

  // The solution of the iteration; false when the system is singular or
  // gives no finite increment.
  bool solveIncrement(const State& s, const Cap3& R, Cap3& dU) {
    if (point_) {
      Mat6 B;
      PTMAT2D(B, K_, a_.Xpt, a_.flags);
      if (!inverted(B, 6)) return false;
      Binv_ = B;
    } else if (!invertCap(K_, Kinv_)) {
      return false;
    }
    hasInverse_ = true;
    return fromInverse(s, R, d_, r_, q_, dU);
  }

  // The vectors' dump of the cap's move by dU.
  void moved(const State& s, const Cap3& dU, const Cap3& R) {
    if (point_) {
      Vec6x ud, tot;
      for (int k = 1; k <= 3; ++k) {
        ud(k) = s.dUs(k);
        tot(k) = s.U(k);
        ud(3 + k) = tot(3 + k) = d_(3 + k);
      }
      auto all = [](const Vec6x& v) { return std::span<const double>(v.raw(), 6); };
      dumpVectors(sol_, {all(d_), all(r_), all(ud), all(tot), all(r_), all(q_)}, true, kTwoD);
    } else {
      auto all = [](const Cap3& v) { return std::span<const double>(v.raw(), 3); };
      dumpVectors(sol_, {all(dU), all(R), all(s.dUs), all(s.U), all(s.Pt), all(s.F)}, false, kTwoD);
    }
  }

  bool canDamp() const { return hasInverse_; }

  // The correction that the last iteration's matrix gives for the residual
  // R at U; false when it is not a finite vector.
  bool correction(const State& s, const Cap3& R, Cap3& dU) {
    Vec6x d, r, q;
    return fromInverse(s, R, d, r, q, dU);
  }

  static CapNorms norm(const Cap3& v) { return DRNORM2D(v); }
  static CapNorms maxNorm(const Cap3& v) { return DRMAX2D(v); }

  // ---- The stepping
  // What the plane keeps of an accepted state: the passive resistance of
  // its last evaluation, which the block on the report shows.
  struct Kept {
    Passive2D passive;
  };

  // Nothing to prepare: the plane has no multipliers of closely spaced
  // piles to start, and its loads are formed at every residual.
  void prepare(State&) {}
  void stepStart(double) { hasInverse_ = false; }
  // Nothing before an evaluation: the plane's multipliers do not follow
  // the cap movement.
  Outcome startIteration(const State&) { return Outcome::Continue; }
  // Only the cap goes back with a damped increment: the plane keeps no
  // other state of the increment.
  void retreat(double) {}
  // The accepted cap is the one that passed.
  Cap3 acceptedCap(const State& s, const Cap3&) const { return s.U; }
  Kept kept() const { return {passive_}; }
  void restore(const Kept& k) { passive_ = k.passive; }

  // ---- The result stages
  // No load reached in the loaded degree of freedom (no step run) gives
  // the plain displacements, as a zero load does, rather than a division
  // by zero.
  bool flexZeroLoad(int k, double P) const {
    const double full = k >= 1 && k <= 3 ? a_.Papp(k) : 0.0;
    return std::fabs(full) < model::kSingleTol14 || P == 0.0;
  }

  // TABLE L: the load at the origin, and at a point of definition the
  // pile reaction moved to the point.
  // Nothing is shown before TABLE L in the plane.
  void beforeCapTable() {}

  results::CapTable capTable(double r, const State& s) const {
    results::CapTable t;
    t.ndof = 3;
    Cap3 P0;
    for (int k = 1; k <= 3; ++k) P0(k) = r * a_.Papp(k);
    if (point_) {
      P0 = s.F;
      Cap3 Ptp, up, pp;
      for (int k = 1; k <= 3; ++k) Ptp(k) = r * a_.Ppt(k);
      bool shown = false;
      PTORIG2D(s.U, P0, a_.Xpt, up, pp, Ptp, a_.flags, shown);
      PTLABEL2D(a_.flags, t.loadMarks, t.displacementMarks);
      t.point = shown;
      COPY3(values(up), first3(t.up));
      COPY3(values(pp), first3(t.pp));
      for (int k = 1; k <= 2; ++k) t.Xpt(k) = a_.Xpt(k);
    }
    COPY3(values(P0), first3(t.P));
    COPY3(values(s.U), first3(t.U));
    return t;
  }

  void foldEnvelopes(const results::CapTable& t, const Cap3& U) const {
    CAPENV2D(sol_, std::span<const double, 3>(t.P.raw(), 3), std::span<const double, 3>(U.raw(), 3));
  }

  bool passive(PassiveValues& v) const {
    if (job_.opt.ICAPOPT != 1) return false;
    v[0] = passive_.Ps;
    v[1] = passive_.Xr;
    return true;
  }
  void equivalentSprings() { EQSTFWR2D(sol_); }

 private:
  // The increment dU that the last system's inverse gives for the
  // residual R at the cap state (at a point of definition the bordered
  // system's solution d, right-hand side r and companion q); false when dU
  // is not finite.
  bool fromInverse(const State& s, const Cap3& R, Vec6x& d, Vec6x& r, Vec6x& q, Cap3& dU) const {
    if (point_) {
      PTRES2D(r, q, R, s.F, a_.Upt, s.U, a_.Xpt, a_.flags);
      MATV6N(std::span<double>(d.raw(), 6), std::span<const double, 36>(Binv_.raw(), 36),
             std::span<const double>(r.raw(), 6), 1);
      for (int k = 1; k <= 3; ++k) dU(k) = d(k);
    } else {
      MATV3(values(dU), values(Kinv_), values(R));
    }
    return finite3(dU);
  }

  // The tangent by central differences of the group force (Continue, or
  // how the evaluations ended: a pile that did not close in any of them,
  // or the status of a pile that failed).  With the passive resistance of
  // an embedded cap the passive change matrix D enters as well: the change
  // of the passive load (0, -s'P, -s'P Xr) between the perturbed
  // displacements, with the resistance P and its resultant Xr of the
  // iteration's own evaluation and only the side s' the perturbed cap
  // moves to.  It is nonzero only in column 2, where U2 lies within the
  // step of 0.
  Outcome differenceTangent(const State& s) {
    Cap3 Fm[4], Fp[4], Qm[4], Qp[4];
    const double step[4] = {0.0, h_.translation, h_.translation, h_.rotation};
    const bool passive = job_.opt.ICAPOPT == 1;
    bool closed = true;
    for (int j = 1; j <= 3; ++j) {
      Cap3 Uj = s.U;
      Uj(j) -= step[j];
      const pile::PileLoopSummary e = FVEC2D(sol_, Fm[j], Uj, Closure::SameSolves, s.eval);
      if (e.status != 0) return Outcome::ended(e.status);
      closed = closed && !e.notClosed;
      keepPileForces(minus_[j]);
      if (passive) Qm[j] = passiveChange(Uj(2));
    }
    for (int j = 1; j <= 3; ++j) {
      Cap3 Uj = s.U;
      Uj(j) += step[j];
      const pile::PileLoopSummary e = FVEC2D(sol_, Fp[j], Uj, Closure::SameSolves, s.eval);
      if (e.status != 0) return Outcome::ended(e.status);
      closed = closed && !e.notClosed;
      keepPileForces(plus_[j]);
      if (passive) Qp[j] = passiveChange(Uj(2));
    }
    if (!closed) return Outcome::NotClosed;
    // The differences are formed pile by pile before they are summed: the
    // sums of the perturbed forces differ from each other by far less than
    // the axial forces in them, and their rounding would give a symmetric
    // group a coupling between vertical and lateral movement that it does
    // not have.
    const int n = job_.piles.NPILES;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) {
        const auto c = static_cast<std::size_t>(i - 1);
        double d = 0.0;
        for (int p = 1; p <= n; ++p) {
          const auto q = static_cast<std::size_t>(p - 1);
          d += plus_[j][q][c] - minus_[j][q][c];
        }
        at(K_, i, j) = d * 0.5 / step[j];
        if (passive) at(K_, i, j) -= (Qp[j](i) - Qm[j](i)) * 0.5 / step[j];
      }
    return Outcome::Continue;
  }

  // The pile forces of the latest evaluation, into `to` (sized for the
  // piles).
  void keepPileForces(std::vector<std::array<double, 3>>& to) const {
    const auto& f = sol_.grp.pileForce;
    const std::size_t n = std::min(to.size(), f.size());
    std::copy(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(n), to.begin());
  }

  // The passive resistance in front of an embedded cap: a trapezoid of
  // soil resistance over the embedded height of the cap, opposing the
  // horizontal movement; it changes the applied load.  Formed at the means
  // over the piles of their cap values (ground level and resistance at the
  // cap) of the iteration's group-force evaluation, which are kept for the
  // passive change matrix, for a cap moving horizontally by U2.  The loaded
  // face is measured from the head level of the last pile.
  void applyPassive(State& s) {
    const int n = job_.piles.NPILES;
    double m1 = 0.0, m2 = 0.0;
    for (int p = 1; p <= n; ++p) {
      m1 += sol_.work.pile(p).CAPPDAT(1);
      m2 += sol_.work.pile(p).CAPPDAT(2);
    }
    if (n > 0) {
      m1 /= n;
      m2 /= n;
    }
    m1_ = m1;
    m2_ = m2;
    const Passive2D r = passiveResistance2D(m1, m2, job_.piles.XHEAD(n), job_.capin.CAPTHK, s.U(2));
    passive_ = r;
    s.Pt(2) -= r.Ps;
    s.Pt(3) += r.Ms;
  }

  // The passive vector (0, -s'P, -s'P Xr) of the passive change matrix at
  // a perturbed horizontal displacement U2: the means of the iteration's
  // evaluation, the side s' of U2.
  Cap3 passiveChange(double U2) const {
    const int n = job_.piles.NPILES;
    const Passive2D r = passiveResistance2D(m1_, m2_, job_.piles.XHEAD(n), job_.capin.CAPTHK, U2);
    Cap3 q;
    q(1) = 0.0;
    q(2) = -r.Ps;
    q(3) = -r.Ps * r.Xr;
    return q;
  }

  const Solution sol_;
  const model::Job& job_;
  Analysis2D& a_;
  const bool point_;
  const DifferenceSteps h_;  // the steps of the difference tangent
  Mat3 K_;
  // The last iteration's inverse, for the damping of its increment.
  Mat3 Kinv_;
  Mat6 Binv_;
  bool hasInverse_ = false;
  // The bordered system's vectors of the latest increment.
  Vec6x d_, r_, q_;
  // The pile forces of the tangent's perturbed evaluations, by degree of
  // freedom (1 to 3).
  std::vector<std::array<double, 3>> minus_[4], plus_[4];
  // The passive resistance of the latest evaluation (of the accepted state
  // once restored): what its block on the report shows.
  Passive2D passive_;
  // The means of the piles' cap values of the iteration's evaluation.
  double m1_ = 0.0, m2_ = 0.0;
};

static_assert(CapPolicy<Plane>);

}  // namespace

AnalysisEnd SOLVE2D(const Solution& sol, std::int32_t kind, ResultStage stage, Analysis2D& a) {
  return solveAnalysis<Plane>(sol, kind, stage, a);
}

}  // namespace quorl::group
