// The finite-difference beam-column of one bending plane, shared by the
// lateral solutions in one plane (LLP2D, LLPPLANE) and in two (LLP3D): the
// rows of the head, one solve (elimination from the head down, the tip
// conditions, back substitution), the closure test, the iteration of the
// planes of a call to closure and the forces along the pile.  See llp2d.hpp
// for the scheme.  Each works on the plane's vectors in a LateralWork; t is
// the tip slot, h the node spacing.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "model/job.hpp"
#include "model/single.hpp"
#include "pile/along_pile.hpp"
#include "pile/lateral_call.hpp"
#include "pile/lateral_work.hpp"

namespace quorl::pile::plane {

// Below this (1.0E-14 in single precision) a capacity, an axial
// displacement or a deflection counts as 0.
inline constexpr double kTiny = model::kSingleTol14;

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

// The section values of the nodes of pile `pile` (property prop, tip slot
// t) in slots 4 to t: those of memo when it holds them for this pile and
// these nodes, else looked up now (soil::SECROW, one search per node) and
// kept in memo, which then holds no first moduli.
const pile::LateralSections& sectionsOf(pile::LateralSections& memo, const model::Job& job, int pile, int prop,
                                        const model::PileState& st, int t);

// The rigidities EI of a plane of t + 2 points from those of its nodes in
// slots 4 to t of EI: the points beyond the head and the tip take the
// rigidity of the end node.
void rigidities(const pile::LateralWork::Vec& EI, pile::LateralWork& L, int t);

// The rigidities EI of the solves of one bending plane of a pile of t + 2
// points, from the sections of its nodes (sectionsOf; the points beyond
// the head and the tip take the rigidity of the end node).  The section
// checks and stresses read the other quantities from memo.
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

// The two points below the tip of one plane after its elimination: u1 =
// y(t + 1) and u2 = y(t + 2).
struct TipPoints {
  double u1 = 0.0, u2 = 0.0;
};
TipPoints tipPoints(const pile::LateralWork& L, int t, double h2);

// One solve of each of n planes with its current rows (see rows), Es and
// w, side by side: each plane's arithmetic is that of a solve of its own,
// in its order; the planes only share the loops, so that the elimination
// of one runs while the other waits for its division.  The deflections of
// the previous solve go to yold; finiteDeflections[p] tells whether every
// deflection of slots 1 to t + 2 of plane p is a finite number.
template <int n>
void solvePlanes(pile::LateralWork* const (&L)[n], int t, double h, bool (&finiteDeflections)[n]) {
  const double h2 = h * h, h4 = h2 * h2;
  using In = Slots<const double>;
  using Out = Slots<double>;
  In EI[n], Es[n], w[n], rb[n], rd[n], rc[n];
  Out A[n], B[n], C[n];
  // B(i - 1) of each plane, carried from row to row in a register: the
  // division of a row waits for it, and a value read back from memory
  // just after it was stored would lengthen every row by the time of that
  // read.  The other coefficients of the rows before are not on that path
  // and are read from their vectors.
  double Bprev[n];
  for (int p = 0; p < n; ++p) {
    EI[p] = slots(std::as_const(L[p]->EI), 4, t + 1);
    Es[p] = slots(std::as_const(L[p]->Es), 5, t);
    w[p] = slots(std::as_const(L[p]->w), 5, t);
    rb[p] = slots(std::as_const(L[p]->rowB), 5, t);
    rd[p] = slots(std::as_const(L[p]->rowD), 5, t);
    rc[p] = slots(std::as_const(L[p]->rowC0), 5, t);
    A[p] = slots(L[p]->A, 1, t);
    B[p] = slots(L[p]->B, 1, t);
    C[p] = slots(L[p]->C, 1, t);
    Bprev[p] = B[p][4];
  }
  for (int i = 5; i <= t; ++i) {
#pragma GCC unroll 2
    for (int p = 0; p < n; ++p) {
      const double a = EI[p][i - 1], e = EI[p][i + 1];
      const double b = rb[p][i];
      const double cc = rc[p][i] + Es[p][i] * h4;
      const double d = rd[p][i];
      const double f = w[p][i] * h4;
      const double D1 = a * B[p][i - 2] + b;
      const double DEN = cc + a * C[p][i - 2] + D1 * Bprev[p];
      const double q = DEN == 0.0 ? 0.0 : -1.0 / DEN;
      const double Bi = (d + D1 * C[p][i - 1]) * q;
      C[p][i] = e * q;
      B[p][i] = Bi;
      A[p][i] = (D1 * A[p][i - 1] + a * A[p][i - 2] - f) * q;
      Bprev[p] = Bi;
    }
  }
  Out y[n];
  // The test for numbers that are not finite runs beside the back
  // substitution and is read once at its end.
  std::uint64_t bad[n];
  // y(i + 1) of each plane carried in a register, as B(i - 1) above.
  double ynext[n];
  for (int p = 0; p < n; ++p) {
    copy(L[p]->y, L[p]->yold, 4, t);
    const auto [u1, u2] = tipPoints(*L[p], t, h2);
    y[p] = slots(L[p]->y, 1, t + 3);
    y[p][t + 1] = u1;
    y[p][t + 2] = u2;
    y[p][t + 3] = 0.0;
    bad[p] = nonFiniteBit(u1) | nonFiniteBit(u2);
    ynext[p] = u1;
  }
  for (int i = t; i >= 1; --i) {
#pragma GCC unroll 2
    for (int p = 0; p < n; ++p) {
      const double yi = A[p][i] + B[p][i] * ynext[p] + C[p][i] * y[p][i + 2];
      y[p][i] = yi;
      ynext[p] = yi;
      bad[p] |= nonFiniteBit(yi);
    }
  }
  for (int p = 0; p < n; ++p) finiteDeflections[p] = noneNonFinite(bad[p]);
}

// No deflection of slots 4 to t moved by tol or more in the latest solve.
bool closed(const pile::LateralWork& L, int t, double tol);

// The iteration of n planes ends after solve `iteration`: when every plane
// has closed (never at the first solve nor before minSolves), or with
// fixedSolves > 0 at exactly that solve.
template <int n>
bool ended(pile::LateralWork* const (&L)[n], int t, double tol, int iteration, std::int32_t fixedSolves,
           std::int32_t minSolves) {
  if (fixedSolves > 0) return iteration >= fixedSolves;
  if (iteration == 1 || iteration < minSolves) return false;
  for (const pile::LateralWork* P : L)
    if (!closed(*P, t, tol)) return false;
  return true;
}

// How the load w of the two end nodes (head and tip) enters the head force:
// with its full value (the rigid-cap solvers' piles) or, like the soil
// reaction there, with one half (the single-plane solver of the per-pile
// dispatcher).
enum class EndLoad { Full, Half };

// Moment, slope, shear and soil reaction Es y along the pile, and the
// plane's head forces: the shear H = h times the sum of P - w over the
// nodes, the soil reaction of the head and the tip weighted 1/2 and their
// load as `ends` says, and the moment Mh; none when one of them is not a
// finite number.
std::optional<pile::HeadForces> forces(pile::LateralWork& L, int t, double h, EndLoad ends);

// The loads of the n planes of call c (the plane y alone, or y and z),
// set before their first moduli: the axial movement um and force nf of the
// axial solution, kept with the plane y; with soil movement, the pile's
// movement table and the movement at its nodes, projected on the pile's y
// axis (plane y) and z axis (plane z); with a distributed load, the load of
// the analysis at the nodes (wd) and at slots 4 to t (w) of each plane.
template <int n>
void planeLoads(const pile::LateralCall& c, const model::NodeVec& um, const model::NodeVec& nf) {
  static_assert(n == 1 || n == 2, "a pile bends in one plane or two");
  const model::Job& job = c.job;
  pile::LateralWork& Ly = c.Ly;
  pile::LateralWork& Lz = c.Lz;
  Ly.um = um;
  Ly.nf = nf;
  if (c.movement) {
    SMOVTAB(c.lp);
    SOILMOV1(c.lp, Ly.m);
    if constexpr (n == 2) SOILMOV2(c.lp, Lz.m);
  }
  if (job.piles.PDLNPT(c.p) != 0) {
    NODEDLOAD(job, c.prop, c.p, Ly.wd);
    if constexpr (n == 2) NODEDLOADZ(job, c.prop, c.p, Lz.wd);
    for (int k = 4; k <= c.t; ++k) {
      Ly.w(k) = Ly.wd(nodeOf(k));
      if constexpr (n == 2) Lz.w(k) = Lz.wd(nodeOf(k));
    }
  }
}

// The axial force Q of the P-delta terms at the t + 2 points of the n
// planes of call c, the same in both: with the axial force distribution
// the force along the pile (Ly.nf, planeLoads), the points beyond the head
// and the tip taking that of the end node; without, the head's axial
// force N everywhere.
template <int n>
void axialForce(const pile::LateralCall& c, double N) {
  static_assert(n == 1 || n == 2, "a pile bends in one plane or two");
  pile::LateralWork& Ly = c.Ly;
  const int t = c.t;
  if (c.axialDistribution) {
    for (int k = 4; k <= t; ++k) Ly.Q(k) = Ly.nf(k);
    Ly.Q(3) = Ly.nf(4);
    Ly.Q(t + 1) = Ly.Q(t + 2) = Ly.nf(t);
  } else {
    for (int k = 3; k <= t + 2; ++k) Ly.Q(k) = N;
  }
  if constexpr (n == 2)
    for (int k = 3; k <= t + 2; ++k) c.Lz.Q(k) = Ly.Q(k);
}

// The load w of slots 4 to t of every plane is a finite number.
template <int n>
bool finiteLoads(pile::LateralWork* const (&L)[n], int t) {
  for (const pile::LateralWork* P : L)
    if (!finite(P->w, 4, t)) return false;
  return true;
}

// The warning of a lateral solution of call c's pile that did not close
// in MAXITPILE iterations, to the results file and then the run log; the
// pile is marked not closed.
void notClosed(const pile::LateralCall& c);

// The iteration to closure of the n planes of call c (the plane y alone, or
// y and z solved side by side, which take the same moduli): solve, then
// (with moment-curvature sets) the bending stiffness of the new
// deflections, closed when no deflection of a plane moved by TOLPILE
// (never at the first solve), else former.next() forms the moduli of the
// next solve before it (false: it stored a fault).  The moduli of the first
// solve are the caller's, formed and tested before.  A deflection, modulus
// or load that is not a finite number, or MAXITPILE solves without
// closure, calls notClosed() and gives false (loads that only the set-up
// formed, former.formsLoads() false, are tested once).  N is the axial
// force of the bending stiffness.  With the pile's fixedSolves > 0 the
// iteration ends after exactly that many solves instead of at closure.
template <int n, class Former, class NotClosed>
bool closePlanes(const pile::LateralCall& c, double N, Former& former, NotClosed&& notClosed) {
  static_assert(n == 1 || n == 2, "a pile bends in one plane or two");
  const model::Job& job = c.job;
  const int t = c.t;
  const double h = c.h;
  pile::LateralWork* L[n] = {&c.Ly};
  if constexpr (n == 2) L[1] = &c.Lz;
  const bool mphi = job.opt.IUSRMPHI == 1;
  for (pile::LateralWork* P : L) rows(*P, t, h);
  // The loads of the planes change only where the former forms them:
  // without, the test of the first solve after the first holds for all.
  const bool loadsMove = former.formsLoads();
  bool loadsTested = false;
  const auto loadsFinite = [&] {
    if (loadsTested && !loadsMove) return true;
    loadsTested = true;
    return finiteLoads<n>(L, t);
  };
  for (int iteration = 1;;) {
    bool finiteDeflections[n];
    solvePlanes<n>(L, t, h, finiteDeflections);
    ++c.Ly.solves;
    for (const bool f : finiteDeflections)
      if (!f) {
        notClosed();
        return false;
      }
    if (mphi) {
      EIMPHI(job, c.p, c.st, N, c.Ly.EI, c.Ly.y);
      if constexpr (n == 2) EIMPHIZ(job, c.p, c.st, N, c.Lz.EI, c.Lz.y);
      for (pile::LateralWork* P : L) rows(*P, t, h);
    }
    if (ended<n>(L, t, job.ctl.TOLPILE, iteration, c.lp.fixedSolves, c.lp.minSolves)) return true;
    if (++iteration > job.ctl.MAXITPILE) {
      notClosed();
      return false;
    }
    if (!former.next()) return false;
    if (!finite(c.Ly.Es, 4, t) || !loadsFinite()) {
      notClosed();
      return false;
    }
  }
}

}  // namespace quorl::pile::plane
