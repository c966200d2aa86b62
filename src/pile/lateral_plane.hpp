// The finite-difference beam-column of one bending plane, shared by the
// lateral solutions in one plane (LLP2D) and in two (LLP3D): the rows of
// the head, one solve (elimination from the head down, the tip conditions,
// back substitution), the closure test and the forces along the pile.  See
// llp2d.hpp for the scheme.  Each works on the plane's vectors in a
// LateralWork; t is the tip slot, h the node spacing.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "model/diagnostics.hpp"
#include "model/job.hpp"
#include "pile/lateral_work.hpp"
#include "pile/along_pile.hpp"

namespace quorl::pile::plane {

// Below this (1.0E-14 in single precision) a capacity, an axial
// displacement or a deflection counts as 0.
inline constexpr double kTiny = static_cast<double>(1.0e-14f);

// The slots first to last of a node vector as plain memory, checked once:
// s[k] is slot k.  The inner loops of a solve run on these.
template <class T>
struct Slots {
  T* p;
  T& operator[](int k) const { return p[k - 1]; }
};
inline Slots<double> slots(pile::LateralWork::Vec& v, int first, int last) {
  (void)v(first);
  (void)v(last);
  return {v.raw()};
}
inline Slots<const double> slots(const pile::LateralWork::Vec& v, int first, int last) {
  (void)v(first);
  (void)v(last);
  return {v.raw()};
}

// Slots first to last of v set to 0, or to the same slots of from.
inline void zero(pile::LateralWork::Vec& v, int first, int last) {
  if (last < first) return;
  const auto s = slots(v, first, last);
  std::fill(&s[first], &s[last] + 1, 0.0);
}
inline void copy(const pile::LateralWork::Vec& from, pile::LateralWork::Vec& v, int first, int last) {
  if (last < first) return;
  const auto f = slots(from, first, last);
  const auto s = slots(v, first, last);
  std::copy(&f[first], &f[last] + 1, &s[first]);
}

// The bits of a number that are set in the sign when it is not finite: an
// exponent of all ones (infinity or NaN) carries into the sign bit.  OR-ed
// over many numbers, the sign bit tells whether any of them is not finite,
// without a branch per number.
inline std::uint64_t nonFiniteBit(double v) {
  return (std::bit_cast<std::uint64_t>(v) & 0x7ff0000000000000ULL) + 0x0010000000000000ULL;
}
inline bool noneNonFinite(std::uint64_t bits) { return (bits & 0x8000000000000000ULL) == 0; }

// Every value of v in slots first to last is a finite number.
bool finite(const pile::LateralWork::Vec& v, int first, int last);

// The warning of a lateral solution that did not close in `limit`
// iterations, to the results file and then the run log; the pile is
// marked not closed.
void notClosed(model::Diagnostics& d, std::int32_t limit, std::int32_t pile);

// The section values of the nodes of pile `pile` (property prop, tip slot
// t) in slots 4 to t: those of memo when it holds them for this pile and
// these nodes, else looked up now (soil::SECROW, one search per node) and
// kept in memo, which then holds no first moduli.
const pile::LateralSections& sectionsOf(pile::LateralSections& memo, const model::Job& job, int pile, int prop,
                                        const model::PileState& st, int t);

// The section of every node of a pile of t + 2 points for one bending
// plane (sectionsOf): the rigidities EI of the solves (the points beyond
// the head and the tip take the rigidity of the end node) and the
// quantities of the section checks and stresses (width, inertia, area,
// nominal moment and shear).
void sections(pile::LateralWork& L, pile::LateralSections& memo, const model::Job& job, int pile, int prop,
              const model::PileState& st, int t);

// Slots 1 to 4 of the elimination: the prescribed deflection d0 at the
// head and the connection (1 pinned, 2 fixed, else elastic restraint of
// rotational spring k) for the head rotation theta.  Reads L.EI(4).
void headRows(pile::LateralWork& L, std::int32_t connection, double k, double d0, double theta, double h);

// The parts of the five-point rows of slots 5 to t that only EI and Q make
// (rowB, rowD, rowC0): formed before the first solve and again whenever EI
// or Q change.
void rows(pile::LateralWork& L, int t, double h);

// One solve with the current rows (see rows), Es and w; the deflections of
// the previous solve go to yold.  True when every deflection of slots 1 to
// t + 2 is a finite number.
bool solve(pile::LateralWork& L, int t, double h);
// The solves of two planes of one pile at once (the two planes of a
// three-dimensional solution): each gives what solve gives it, bit for bit.
void solvePair(pile::LateralWork& Ly, pile::LateralWork& Lz, int t, double h, bool& finiteY, bool& finiteZ);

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
  rows(L, t, h);
  for (int iteration = 1;;) {
    const bool finiteDeflections = solve(L, t, h);
    ++L.solves;
    if (!finiteDeflections) {
      notClosed();
      return false;
    }
    if (mphi) {
      EIMPHI(job, pile, st, N, L.EI, L.y);
      rows(L, t, h);
    }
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
