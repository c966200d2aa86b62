// The spring curve of a plot station: the force that the soil beside a
// station of the graphics file exerts at each of a list of increasing
// movements (deflections, settlements or rotations), from the halves of the
// segments above and below the station.
#pragma once

#include "model/table.hpp"

namespace quorl::soil {

inline constexpr int kSpringPoints = 25;

struct SpringCurve {
  int n = 0;  // points in use, 1 to kSpringPoints
  Table<double, kSpringPoints> x;  // movements, increasing
  Table<double, kSpringPoints> f;  // forces
};

// Every movement and force is a finite number.
bool finiteCurve(const SpringCurve& c);

// The force of c at the movement v: linear between the first point j >= 2
// whose movement is at least v and the point before it, the last segment
// extended beyond the last point; an interval of zero width gives the
// value at its end, a curve of one point its one force.
double forceAt(const SpringCurve& c, double v);

// The station curve of the halves a (the segment above) and b (below): on
// the movements of the curve whose last movement is the smaller (b's on a
// tie), the sum of both forces there.  Two curves on the same movements add
// point by point.
SpringCurve stationSum(const SpringCurve& a, const SpringCurve& b);

}  // namespace quorl::soil
