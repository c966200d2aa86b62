// The finite-difference beam-column of one bending plane, shared by the
// lateral solutions in one plane (LLP2D) and in two (LLP3D): the rows of
// the head, one solve (elimination from the head down, the tip conditions,
// back substitution), the closure test and the forces along the pile.  See
// llp2d.hpp for the scheme.  Each works on the plane's vectors in a
// LateralWork; t is the tip slot, h the node spacing.
#pragma once

#include <cstdint>

#include "model/diagnostics.hpp"
#include "model/job.hpp"
#include "pile/lateral_work.hpp"
#include "pile/along_pile.hpp"

namespace quorl::pile::plane {

// Below this (1.0E-14 in single precision) a capacity, an axial
// displacement or a deflection counts as 0.
inline constexpr double kTiny = static_cast<double>(1.0e-14f);

// Every value of v in slots first to last is a finite number.
bool finite(const pile::LateralWork::Vec& v, int first, int last);

// The warning of a lateral solution that did not close in `limit`
// iterations, to the results file and then the run log; the pile is
// marked not closed.
void notClosed(model::Diagnostics& d, std::int32_t limit, std::int32_t pile);

// Slots 1 to 4 of the elimination: the prescribed deflection d0 at the
// head and the connection (1 pinned, 2 fixed, else elastic restraint of
// rotational spring k) for the head rotation theta.  Reads L.EI(4).
void headRows(pile::LateralWork& L, std::int32_t connection, double k, double d0, double theta, double h);

// One solve with the current EI, Q, Es and w; the deflections of the
// previous solve go to yold.
void solve(pile::LateralWork& L, int t, double h);

// No deflection of slots 4 to t moved by tol or more in the latest solve.
bool closed(const pile::LateralWork& L, int t, double tol);

// The iteration of a plane ends after solve `iteration`: at closure (never
// at the first solve nor before minSolves), or with fixedSolves > 0 at
// exactly that solve.
inline bool ended(const pile::LateralWork& L, int t, double tol, int iteration, std::int32_t fixedSolves,
                  std::int32_t minSolves) {
  if (fixedSolves > 0) return iteration >= fixedSolves;
  return iteration != 1 && iteration >= minSolves && closed(L, t, tol);
}

// Moment, slope, shear and soil reaction Es y along the pile, the head
// force H (the integral of P - w) and the head moment Mh; false when one
// of them is not a finite number.
bool forces(pile::LateralWork& L, int t, double h, double& H, double& Mh);

// The iteration of one plane of pile `pile` to closure: solve, then (with
// moment-curvature sets) the bending stiffness of the new deflections,
// closed when no deflection moved by TOLPILE (never at the first solve),
// else newModuli() forms the moduli of the next solve (false: it stored a
// fault).  A deflection, modulus or load that is not a finite number, or
// MAXITPILE solves without closure, calls notClosed() and gives false.  N
// is the axial force of the bending stiffness.  With fixedSolves > 0 the
// iteration ends after exactly that many solves instead of at closure.
template <class NewModuli, class NotClosed>
bool closePlane(const model::Job& job, int pile, const model::PileState& st, double N, pile::LateralWork& L, int t,
                double h, std::int32_t fixedSolves, std::int32_t minSolves, NewModuli&& newModuli, NotClosed&& notClosed) {
  const bool mphi = job.opt.IUSRMPHI == 1;
  for (int iteration = 1;;) {
    solve(L, t, h);
    ++L.solves;
    if (!finite(L.y, 1, t + 2)) {
      notClosed();
      return false;
    }
    if (mphi) EIMPHI(job, pile, st, N, L.EI, L.y);
    if (ended(L, t, job.ctl.TOLPILE, iteration, fixedSolves, minSolves)) return true;
    if (++iteration > job.ctl.MAXITPILE) {
      notClosed();
      return false;
    }
    if (!newModuli()) return false;
    if (!finite(L.Es, 4, t) || !finite(L.w, 4, t)) {
      notClosed();
      return false;
    }
  }
}

}  // namespace quorl::pile::plane
