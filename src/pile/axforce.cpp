#include "pile/axforce.hpp"

#include <cmath>
#include <string_view>

#include "model/unit_table.hpp"
#include "pile/axfdist.hpp"

namespace quorl::pile {
namespace {

// What the lookup of a displacement on a pile-head curve found.
enum class Outcome {
  Inside,     // on the curve, ends included
  Beyond,     // beyond the last point: 0
  Below,      // below the first point: 0
  NoCurve,    // fewer than two points: 0
  NotFinite,  // no finite displacement or no finite value: 0
};

struct Lookup {
  double value = 0.0;
  Outcome outcome = Outcome::Inside;
  double limit = 0.0;  // the abscissa the displacement passed (0 without a curve)
};

// The value of curve c at the abscissa x: linear between the first point i
// from 2 on whose abscissa is at least x and the point before it.  The
// abscissae are expected to increase from point to point; two equal ones
// (a zero-width segment, which only x equal to both can reach) give the
// value of the first of them instead of dividing by zero.
Lookup lookUp(const model::HeadCurve& c, double x) {
  if (!std::isfinite(x)) return {0.0, Outcome::NotFinite, 0.0};
  const int n = c.points();
  if (n < 2) return {0.0, Outcome::NoCurve, 0.0};
  int i = 2;
  while (i <= n && !(c.x(i) >= x)) ++i;
  Lookup r;
  if (i > n) {
    r = {0.0, Outcome::Beyond, c.x(n)};
  } else if (x < c.x(1)) {
    r = {0.0, Outcome::Below, c.x(1)};
  } else {
    const double x0 = c.x(i - 1);
    const double dx = c.x(i) - x0;
    const double v0 = c.value(i - 1);
    if (!(dx > 0.0)) {
      r.value = v0;
    } else if (x == c.x(i)) {
      // The point itself, free of the rounding of the interpolation.
      r.value = c.value(i);
    } else {
      r.value = v0 + (c.value(i) - v0) * (x - x0) / dx;
    }
  }
  if (!std::isfinite(r.value)) return {0.0, Outcome::NotFinite, 0.0};
  return r;
}

// The failure texts of the warning record, 32 characters each.  A bearing
// failure of a three-dimensional analysis ends in a comma.
constexpr std::string_view kPullOut = "APPARENT FAILURE IN PULL OUT    ";
constexpr std::string_view kBearing2D = "APPARENT FAILURE IN BEARING     ";
constexpr std::string_view kBearing3D = "APPARENT FAILURE IN BEARING    ,";
constexpr std::string_view kTorsion = "APPARENT FAILURE IN TORSION     ";

// The three records of a failure warning on the pile-warning scratch file:
// an empty record, the failure and the pile, then the displacement, the
// limit it passed and the resulting value.
constexpr platform::Layout kFailureWarning =
    R"((/,5X,"** WARNING **  ",A32,2X,"PILE GROUP",I5,/,20X,A10,E12.4," > ",E12.4,5X,A10,E12.4))";

struct Quantity {
  std::string_view displacement;  // 10 characters
  std::string_view result;        // 10 characters
};
constexpr Quantity kAxial{"AX. DISP.=", "AX. FORCE="};
constexpr Quantity kTwist{"ROTATION =", "T. MOMENT="};

// A failure writes its warning and counts only while the evaluation has its
// warnings on: the group solver has the scratch file open for the force
// evaluation of an iteration.
void failure(const model::PileEvaluation& c, std::string_view text, std::int32_t& counter, const Quantity& q, double x,
             const Lookup& r) {
  if (!c.eval.warnings) return;
  c.state.diag.write(unit::WARNSCR, kFailureWarning, {text, c.pile, q.displacement, x, r.limit, q.result, r.value});
  ++counter;
}

// Reports a lookup that did not find a point inside the curve.
void report(const model::PileEvaluation& c, const Lookup& r, const Quantity& q, double x, bool torsion) {
  model::Diagnostics& d = c.state.diag;
  switch (r.outcome) {
    case Outcome::Inside:
      return;
    case Outcome::NotFinite:
      d.notClosed = true;
      return;
    case Outcome::Below:
      if (torsion) {
        failure(c, kTorsion, d.NFAILT, q, x, r);
      } else {
        failure(c, kPullOut, d.NFAILP, q, x, r);
      }
      return;
    case Outcome::Beyond:
    case Outcome::NoCurve:
      if (torsion) {
        failure(c, kTorsion, d.NFAILT, q, x, r);
      } else {
        failure(c, c.job.opt.KANALYS == 3 ? kBearing3D : kBearing2D, d.NFAILB, q, x, r);
      }
      return;
  }
}

// The axial load distribution along the pile: the axial movement and force
// at every node of the pile, for the head displacement x on the generated
// load-settlement curve of the pile's property (the t-z curves of the
// pile, the q-w curve of its tip, and the search of the tip movement whose
// march reproduces x).  Each generator runs only while the pile has no
// status; on success the search fills slots 4 to 4 + PRINC of both vectors
// and this returns true; a generator that fails leaves its status in the
// pile's diagnostics and this returns false.
//
// A pile with the room of a record keeps the distributions of its current
// Newton iteration in its memo (model::AxialMemo): an evaluation at a head
// displacement the iteration has met takes the vectors and the search's
// flag from there instead of marching again.  The evaluation of an
// iteration's residual, the one evaluation of an iteration with the
// warnings on, begins the iteration: it forgets the memo and evaluates
// afresh.  A distribution that wrote a record or failed is not kept.
bool axialDistribution(const LateralPile& c, double x, model::NodeVec& movement, model::NodeVec& force) {
  const model::Job& job = c.job;
  const int pile = c.pile;
  model::PileState& state = c.state;
  model::Diagnostics& d = state.diag;
  model::AxialRecord& R = state.axialRecord;
  model::AxialMemo* memo = !R.memo.empty() && d.buffered() ? &R.memo.front() : nullptr;
  const model::AxialRecordKey key = memo ? model::recordKeyOf(job, pile, job.piles.PPROP(pile)) : model::AxialRecordKey{};
  if (memo && c.eval.warnings) {
    memo->forget();
  } else if (memo) {
    if (const model::AxialMemoEntry* e = memo->find(key, x)) {
      movement = e->movement;
      force = e->force;
      if (e->notConverged) d.axialNotConverged = true;
      return true;
    }
  }
  const std::size_t bytes = d.recordBytes();
  AXTZGEN(job, pile, state, c.work);
  AXQWGEN(job, pile, x, state, c.work);
  if (d.failed()) return false;
  // The search's own flag, apart from what the pile's evaluations set
  // before.
  const bool before = d.axialNotConverged;
  d.axialNotConverged = false;
  AXFDIST(job, pile, x, state, c.work, movement, force);
  const bool notConverged = d.axialNotConverged;
  d.axialNotConverged = before || notConverged;
  if (memo && d.recordBytes() == bytes) {
    model::AxialMemoEntry& e = memo->enter(key, x);
    e.notConverged = notConverged;
    e.movement = movement;
    e.force = force;
  }
  return true;
}

// Below this magnitude the distribution's head force is taken as the
// displacement itself (a single-precision constant).
constexpr double kTinyDisplacement = static_cast<double>(1e-25f);

}  // namespace

void AXFORCE(const LateralPile& c, double x, double& N, model::NodeVec& movement, model::NodeVec& force) {
  const model::Job& job = c.job;
  const int pile = c.pile;
  model::PileState& state = c.state;
  movement.fill(0.0);
  force.fill(0.0);
  N = 0.0;
  if (x == 0.0) return;
  const std::int32_t selector = job.piles.KAXCURV(pile);
  const Lookup r = lookUp(model::axialCurve(job.curves, selector), x);
  report(c, r, kAxial, x, false);
  N = r.value;
  if (r.outcome != Outcome::Inside || job.ctl.KAXDIST != 1 || selector >= 0) return;

  // The distribution runs only while no status is set.
  if (state.diag.failed() || !axialDistribution(c, x, movement, force)) {
    N = 0.0;
    movement.fill(0.0);
    force.fill(0.0);
    return;
  }
  N = std::fabs(x) < kTinyDisplacement ? x : force(4);
  const double factor = job.piles.PFAXL(pile);
  bool finite = std::isfinite(N);
  for (int s = model::NodeVec::first; s <= model::NodeVec::last; ++s) {
    force(s) *= factor;
    finite = finite && std::isfinite(force(s)) && std::isfinite(movement(s));
  }
  // Node values that are no numbers are a distribution that did not close.
  if (!finite) {
    state.diag.notClosed = true;
    N = 0.0;
    movement.fill(0.0);
    force.fill(0.0);
  }
}

void TORQROT(const model::PileEvaluation& c, double rotation, double& T) {
  const Lookup r = lookUp(model::torsionCurve(c.job.curves, c.job.piles.KTQCURV(c.pile)), rotation);
  report(c, r, kTwist, rotation, true);
  T = r.value;
}

}  // namespace quorl::pile
