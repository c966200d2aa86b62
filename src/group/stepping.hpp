// The load stepping shared by the two- and three-dimensional rigid-cap
// solutions, and the pieces of their result stage that do not depend on
// the number of cap degrees of freedom.
//
// The load fraction starts at the first increment FACINC and grows by the
// increment after every accepted step; a step that lands beyond 1 when the
// fraction reached is below 1 is shortened to end at 1 exactly.  A step
// that fails is cut: the increment is halved and the step is retried under
// the same number from the last accepted state, at the fraction just tried
// less the new increment (the fraction reached plus the new increment,
// unless the fraction just tried had been shortened to 1); once the
// increment falls below FACMIN the stepping gives up, with the warning
// that the cap did not converge unless the last attempt met a singular
// matrix.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "group/solver_records.hpp"
#include "model/job.hpp"
#include "model/unit_table.hpp"

namespace quorl::group {

// What a step's Newton iterations came to: converged; cut (at the
// iteration limit), cut because a pile's lateral solution did not close,
// or because the cap system is singular; or ended, with the run status
// that ends the analysis.  Continue only inside them (the iteration goes
// on).
class [[nodiscard]] Outcome {
 public:
  enum Kind { Converged, Cut, NotClosed, Singular, Ended, Continue };

  Outcome(Kind k) : kind_(k) {}  // implicit: every kind but Ended stands alone
  static Outcome ended(std::int32_t status) {
    Outcome o(Ended);
    o.status_ = status;
    return o;
  }

  bool operator==(Kind k) const { return kind_ == k; }
  // The run status of an outcome that ended the analysis (else 0).
  std::int32_t status() const { return status_; }

 private:
  Kind kind_;
  std::int32_t status_ = 0;
};

// The norms of the translations and of the rotations of a cap vector.
struct CapNorms {
  double translation = 0;
  double rotation = 0;
};

// The smallest cap increments that the pile solutions resolve: a pile's
// deflections are known only to the pile tolerance TOLPILE, so a cap
// increment that moves no pile head by more than TOLPILE cannot be told
// from the closure error of the piles it is summed from.  Translations:
// TOLPILE; rotations: TOLPILE over the longest lever of a cap rotation, the
// farthest pile head from the origin (at least the shortest node spacing,
// over which a head rotation moves the node below the head).  A step whose
// increments fall below these has converged whatever the tests relative
// to the step's own movement ask.
struct ClosureFloors {
  double translation = 0;
  double rotation = 0;
};
ClosureFloors closureFloors(const model::Job& job);

// The longest lever of a cap rotation: the farthest pile head from the
// origin, at least the shortest node spacing of the piles (0 without
// piles).
double capLever(const model::Job& job);

// The residual of the group forces against the load, measured against the
// load: its largest component relative to its scale, which one.
struct Residual {
  double ratio = 0;    // |R_k| over the scale of component k, largest over k
  int component = 0;   // that k (0: nothing to balance)
  double value = 0;    // R_k
};

// Equilibrium as a condition of convergence.  The displacement tests of a
// step measure the cap's last movement against its movement in the step;
// where the pile solutions are closed only to a coarse pile tolerance, or
// where the soil has no finite initial slope (the cube-root p-y curve of
// soft clay), a cap movement below what those tests see can still carry a
// force that matters, and the state they accept need not balance the load.
// So an accepted step also has its group force balance the load of its
// fraction: every force component of the residual within `tolerance` of
// the force scale S, every moment within `tolerance` of S times the lever
// L (capLever).  S is the largest of the largest force of the load at the
// step's fraction, its largest moment over L and the largest force of a
// pile head at the state tested (the floor that a load of 0, or a load
// much smaller than the forces the piles carry, needs).  The tolerance is 0.1 % of the scale, or
// TOLCAP where the job asks for less.  Only components whose load is
// prescribed count: at a point of definition whose displacement is
// prescribed the residual there is the reaction.
struct Equilibrium {
  static constexpr double kDefault = 1e-3;
  // A residual that the iterations since the last test have not halved is
  // stalled: below the full load the step is accepted as it stands.
  static constexpr double kStalled = 0.5;

  double tolerance = kDefault;
  double lever = 1.0;
  double loadScale = 0.0;  // the load's part of S

  // For the load P at the step's fraction (NDOF components: nf forces,
  // then moments).
  static Equilibrium of(const model::Job& job, std::span<const double> P, int nf);

  // The residual R (same layout as P), with `pileForce` the largest force
  // of a pile head and counts(k) nonzero for a component that counts.
  Residual measure(std::span<const double> R, int nf, double pileForce, std::span<const std::int32_t> counts) const;

  bool holds(const Residual& r) const { return r.ratio <= tolerance; }
};

// The largest force component of the pile heads 1 to n, from their slots
// of forces at the origin (the first nf components are forces).
template <class Slots>
double largestPileForce(const Slots& slots, int n, int nf) {
  double m = 0.0;
  for (int p = 1; p <= n && p <= static_cast<int>(slots.size()); ++p)
    for (int k = 0; k < nf; ++k) m = std::max(m, std::fabs(slots[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(k)]));
  return m;
}

// The damping of a Newton increment that overshoots.  Where a part of the
// response has no finite initial slope (the cube-root p-y curve of soft
// clay at small deflections, or the cap's own soil), the full Newton
// increment can overshoot by a fixed factor at every iteration and the
// iterates cycle or grow.  So, from the second iteration of a step on, the
// correction that the last iteration's matrix gives for the new residual is
// compared with the increment that led to it: while it is not smaller, in
// the translations and in the rotations, the increment is halved (from the
// state before it) and the force evaluated again, down to a sixteenth.  A
// group whose last increment is already within its convergence test takes
// no part.
struct NewtonDamping {
  static constexpr double kLeast = 1.0 / 16.0;
  // True when the increment, now at `lambda` of its length, is to be
  // halved: `increment` the norms of the increment, `correction` those of
  // the correction for the new residual, `least` the norms below which a
  // part takes no part.
  static bool shorten(double lambda, const CapNorms& increment, const CapNorms& correction, const CapNorms& least) {
    if (lambda <= kLeast) return false;
    const bool dOk = increment.translation <= least.translation || correction.translation < increment.translation;
    const bool rOk = increment.rotation <= least.rotation || correction.rotation < increment.rotation;
    return !(dOk && rOk);
  }

  // The damping of one increment: correction() gives the norms of the
  // correction for the current residual (none: the increment stands),
  // retry(lambda) puts the cap at lambda of the increment and evaluates it
  // again (Continue when the iteration goes on).
  template <class Correction, class Retry>
  static Outcome run(const CapNorms& increment, const CapNorms& least, Correction&& correction, Retry&& retry) {
    for (double lambda = 1.0;;) {
      const std::optional<CapNorms> c = correction();
      if (!c || !shorten(lambda, increment, *c, least)) return Outcome::Continue;
      lambda *= 0.5;
      if (const Outcome o = retry(lambda); o != Outcome::Continue) return o;
    }
  }
};

// Refuses increments that would step for ever: a first increment or a
// minimum increment that is not above 0 is a data error of the analysis
// (kind 0 a load case, 1 a combination).  The status of the data error,
// 0 when both are usable.
[[nodiscard]] std::int32_t usableIncrements(const Solution& sol, std::int32_t kind);

struct LoadStepping {
  int step = 0;            // step number; a retried step keeps it
  double reached = 0.0;    // fraction of the last accepted step
  bool anyConverged = false;
  bool lastConverged = false;

  // Runs the steps from FACINC (at most 1).  begin(T, DT) starts an
  // attempt after its trace line, iterate(T) runs its Newton iterations,
  // accepted(T) keeps an accepted step's state and cut() goes back to the
  // last accepted one.  False when an iteration ended the analysis (its
  // outcome has the run status).  The
  // warning that the cap did not converge is not written when the last
  // attempt met a singular system (which has its own).
  template <class Begin, class Iterate, class Accepted, class Cut>
  bool run(const Solution& sol, Begin&& begin, Iterate&& iterate, Accepted&& accepted, Cut&& cut) {
    const auto& ctl = sol.job.ctl;
    double T = ctl.FACINC, DT = ctl.FACINC;
    bool repeat = false;
    while (T <= 1.0) {
      if (!repeat) ++step;
      traceStep(sol, step, T, DT);
      sol.io.flush(unit::RUNFILE);
      begin(T, DT);
      const Outcome o = iterate(T);
      if (o == Outcome::Ended) return false;
      lastConverged = o == Outcome::Converged;
      repeat = !lastConverged;
      if (lastConverged) {
        anyConverged = true;
        reached = T;
        accepted(T);
        T = T + DT;
        if (T > 1.0 && reached < 1.0) T = 1.0;
      } else {
        DT = DT * 0.5;
        cut();
        if (DT < ctl.FACMIN) {
          if (o != Outcome::Singular) {
            warnNotConverged(sol, ctl.MAXITCAP);
            sol.io.flush(unit::RUNFILE);
          }
          T = kEndFraction;
        } else {
          T = T - DT;
        }
      }
    }
    return true;
  }

  // 1.1 in single precision: a fraction that ends the stepping.
  static constexpr double kEndFraction = 1.100000023841858;
};

// The pile-warning records of an accepted step's last force evaluation,
// kept so that they can be put back into the scratch file when a later
// attempt that was cut overwrote them.
class AcceptedWarnings {
 public:
  // Reads the first `records` records of the scratch file.
  void keep(const Solution& sol, std::int32_t records);
  // Writes them back as the scratch file's only records.
  void restore(const Solution& sol) const;

 private:
  std::vector<std::string> records_;
};

// The target test of a stiffness-estimation trial for the displacement Uk
// of the target degree of freedom: writes the estimation line and sets
// DEFCOMP and KESTATE; false when the trial ends here (outside its
// tolerance, with status line 10: another trial follows).
bool targetTest(const Solution& sol, double Uk);

// The outcome of an analysis that produced results for the fraction r of
// its load: below 1 the warning on the report and the summary and status
// line 2 with the percentage reached, else status line 1.
void resultsOutcome(const Solution& sol, double r);

// Folds the load P and the displacement U at the origin into the cap
// envelopes (loads from 1, displacements from 7); the first analysis after
// an envelope reset (NENVC = 1) starts them.
void foldCapEnvelopes(const Solution& sol, std::span<const double> P, std::span<const double> U);
// The same for the three values of each of the two-dimensional solution
// (CAPENV2D) and the six of the three-dimensional one (CAPENV).
inline void CAPENV2D(const Solution& sol, std::span<const double, 3> P, std::span<const double, 3> U) {
  foldCapEnvelopes(sol, P, U);
}
inline void CAPENV(const Solution& sol, std::span<const double, 6> L, std::span<const double, 6> D) {
  foldCapEnvelopes(sol, L, D);
}

}  // namespace quorl::group
