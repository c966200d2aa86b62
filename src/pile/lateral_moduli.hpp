// The secant moduli of the p-y curves of a lateral solution in n bending
// planes (two take the same moduli, those of the resultant deflections):
// the curves evaluated as a whole before the solve that takes them
// (wholeModuli), and the former of the moduli of a call's solves
// (CurveModuli).
#pragma once

#include <cmath>
#include <utility>

#include "pile/lateral_call.hpp"
#include "pile/lateral_plane.hpp"
#include "pile/pile_work.hpp"

namespace quorl::pile {

// Where the deflections of an evaluation of the curves come from.
enum class Deflections {
  Given,   // already in the workspace's Y, node numbering (generated curves only)
  Solved,  // the latest solve: of the one plane, or the resultant of the two
};

// The resultant of the deflections y and z of the two planes at a node.
inline double resultant(double y, double z) { return std::sqrt(y * y + z * z); }

// The modulus of a node's curves put in the node's slot of every plane of a
// call and, with loads, each plane's load w the moving soil's Es m beside
// its distributed load wd.
template <int n>
class PlaneModuli {
 public:
  PlaneModuli(const LateralCall& c, bool loads) : loads_(loads) {
    const int t = c.t, nodes = nodeOf(t);
    LateralWork* const L[2] = {&c.Ly, &c.Lz};
    for (int p = 0; p < n; ++p) {
      Es_[p] = plane::slots(L[p]->Es, 4, t);
      w_[p] = plane::slots(L[p]->w, 4, t);
      m_[p] = plane::slots(std::as_const(L[p]->m), 1, nodes);
      wd_[p] = plane::slots(std::as_const(L[p]->wd), 1, nodes);
    }
  }

  void operator()(int k, double es) const {
    for (int p = 0; p < n; ++p) Es_[p][k] = es;
    if (!loads_) return;
    const int node = nodeOf(k);
    for (int p = 0; p < n; ++p) w_[p][k] = es * m_[p][node] + wd_[p][node];
  }

 private:
  bool loads_ = false;
  plane::Slots<double> Es_[n]{}, w_[n]{};
  plane::Slots<const double> m_[n]{}, wd_[n]{};
};

// The p-y curves of call c's pile (its user curves, or the curves generated
// from the soil) evaluated as a whole at the deflections `from`, their
// moduli put in the n planes, with loads each plane's load the moving
// soil's (PlaneModuli).  The user curves keep the moduli of the nodes below
// their last curve.  False when a generated curve failed (the status is the
// pile's).
template <int n>
bool wholeModuli(const LateralCall& c, Deflections from, bool loads);

// The moduli of the solves of call c's n planes, each formed before its
// solve from the curves evaluated as a whole.
template <int n>
class CurveModuli {
 public:
  // With loads each plane's load is the moving soil's after the first
  // solve.
  CurveModuli(const LateralCall& c, bool loads) : c_(c), loads_(loads) {}

  // The moduli of a solve from the deflections `from`, with the moving
  // soil's loads or without; false when a generated curve failed.
  bool form(Deflections from, bool loads) { return wholeModuli<n>(c_, from, loads); }

  // plane::closePlanes: the moduli of the next solve, from the deflections
  // of the latest.
  bool next() { return form(Deflections::Solved, loads_); }
  // Whether the moduli of the solves after the first come with the moving
  // soil's loads, which change the planes' loads w.
  bool formsLoads() const { return loads_; }

 private:
  const LateralCall& c_;
  bool loads_;
};

}  // namespace quorl::pile
