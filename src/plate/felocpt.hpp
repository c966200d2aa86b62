// Point location in the plate mesh.
//
// Concentrated loads, concentrated springs and pile points are given by
// their plate coordinates (x1, x2).  FELOCPT finds, for each point, the
// lowest-numbered element that contains it and the point's natural
// coordinates (xi, eta) there, by inverting the element's isoparametric
// map with Newton's method from the element's centre (0, 0): each step
// solves the 2 x 2 system of the map's full Jacobian, so elements of any
// orientation are searched alike.  The iteration has converged when a step
// moves xi and eta by at most 1e-10 (after at least two steps, so an exact
// first step is confirmed); a converged point lies in the element when
// |xi| and |eta| do not exceed 1 by more than 1e-9, so points on a side or
// at a node, where rounding may carry the solution just past 1, are in.
// Fifty steps without convergence, or a singular Jacobian, rule the element
// out for that point; later elements are still tried.
#pragma once

#include <cstdint>

#include "plate/deck.hpp"
#include "plate/plate_array.hpp"
#include "plate/plate_context.hpp"

namespace quorl::plate {

inline constexpr int kLocateSteps = 50;
inline constexpr double kLocateTolerance = static_cast<double>(1.0e-10f);
inline constexpr double kLocateBound = 1.0 + 1.0e-9;

// Newton inversion of the map of the element whose node coordinates are in
// ctx.ELXY, for the point (X, Y).
struct Inversion {
  bool converged = false;
  double xi = 0.0;
  double eta = 0.0;
  int steps = 0;
};
Inversion invertMap(PlateContext& ctx, double X, double Y);

// PTS (2, NPTS): in, the points' plate coordinates; out, the natural
// coordinates of every located point.  PEL (NPTS): the element of each
// point, 0 for a point that lies in no element (its coordinates are left
// as they were).  Returns the number of points that lie in no element, for
// the caller to refuse.
int FELOCPT(PlateContext& ctx, int NPTS, Array2<double>& PTS, Array1<std::int32_t>& PEL,
            const Array2<std::int32_t>& ELNODE, const Array2<double>& NODXY);

}  // namespace quorl::plate
