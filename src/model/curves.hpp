// The working curve tables: the user curves of the input, copied by the echo
// into the tables that the analysis reads (user p-y curves, pile-head axial
// and torque-rotation curves, moment-curvature sets), the pile-head curves
// generated from the soil profile for the piles without a user curve, and
// the selectors through which a pile finds its curves.
//
// Values are in the internal units of the job (input force and length;
// rotations and curvatures per radian).  The tables are written once per
// run, during the echo, and only read afterwards.
#pragma once

#include <cstdint>
#include <limits>

#include "model/input.hpp"
#include "model/table.hpp"

namespace quorl::model {

using HeadCurveTable = Table2<double, cap::NLSCRV, cap::NLSPT>;  // curve (or property) by point

struct CurveTables {
  // User p-y curves, TABLE G.  PYCN(s, 21) the number of curves of set s,
  // PYCN(s, c) the points of curve c; point 0 of PYCY the X coordinate of
  // the curve (the depth at which it applies); points 1 to n the
  // deflections y in PYCY and the soil resistances p in PYCP.
  std::int32_t NPYSET = 0;
  Table2<std::int32_t, cap::NPYSET, cap::NPYCRV + 1> PYCN;
  Table3<double, cap::NPYSET, cap::NPYCRV, cap::NPYPT + 1, 0> PYCY;
  Table3<double, cap::NPYSET, cap::NPYCRV, cap::NPYPT + 1, 0> PYCP;

  // User pile-head axial load-displacement curves, TABLE H: displacement
  // and load of point i of curve c.  NAXCRV is the number of curves as
  // read, kept for the record.
  std::int32_t NAXCRV = 0;
  Table<std::int32_t, cap::NLSCRV> NAXPT;
  HeadCurveTable AXDISP;
  HeadCurveTable AXLOAD;

  // User pile-head torque-rotation curves, TABLE I: rotation (radians) and
  // torque.
  std::int32_t NTQCRV = 0;
  Table<std::int32_t, cap::NLSCRV> NTQPT;
  HeadCurveTable TQROT;
  HeadCurveTable TQTOR;

  // Moment-curvature sets, TABLE J: per set its curves, one per axial load
  // level; per curve its axial load and points; per point its moment and
  // curvature.  NMPSET is the number of sets as read, kept for the record.
  std::int32_t NMPSET = 0;
  Table<std::int32_t, cap::NMPSET> MPNC;
  Table2<double, cap::NMPSET, cap::NMPCRV> MPAXL;
  Table2<std::int32_t, cap::NMPSET, cap::NMPCRV> MPNP;
  Table3<double, cap::NMPSET, cap::NMPCRV, cap::NMPPT> MPMOM;
  Table3<double, cap::NMPSET, cap::NMPCRV, cap::NMPPT> MPCUR;

  // Pile-head curves generated from the soil profile, one per pile
  // property: KAXGEN (KTQGEN) is 1 when some pile of the property needs a
  // generated axial (torsional) curve.  A generated curve runs from the
  // uplift (negative) branch through the origin to the compression
  // (positive) branch.
  Table<std::int32_t, cap::NPROP> KAXGEN;
  Table<std::int32_t, cap::NPROP> NAXPTG;
  HeadCurveTable AXDISPG;
  HeadCurveTable AXLOADG;
  // With each generated axial curve, for the axial force distribution:
  // AXTOPDG(prop, i) the head movement and AXTIPDG(prop, i) the tip movement
  // of point i of the march that produced the curve, in the curve's point
  // order (point 10 the origin); NAXTDG their point count.
  std::int32_t NAXTDG = 0;
  HeadCurveTable AXTOPDG;
  HeadCurveTable AXTIPDG;
  Table<std::int32_t, cap::NPROP> KTQGEN;
  Table<std::int32_t, cap::NPROP> NTQPTG;
  HeadCurveTable TQROTG;
  HeadCurveTable TQTORG;
};

// One pile-head curve: abscissae (displacement or rotation) and values
// (axial load or torque) of points 1 to points(), in ascending abscissae.
class HeadCurve {
 public:
  HeadCurve(const HeadCurveTable& abscissa, const HeadCurveTable& value, int row, int points)
      : abscissa_(&abscissa), value_(&value), row_(row), points_(points) {}

  int points() const { return points_; }
  double x(int i) const { return (*abscissa_)(row_, i); }
  double value(int i) const { return (*value_)(row_, i); }

 private:
  const HeadCurveTable* abscissa_;
  const HeadCurveTable* value_;
  int row_;
  int points_;
};

// The curve a pile's axial selector KAXCURV names: c > 0 user curve c of
// TABLE H, c < 0 the generated curve of pile property -c.  The echo leaves
// no selector at 0.
inline HeadCurve axialCurve(const CurveTables& t, std::int32_t KAXCURV) {
  if (KAXCURV > 0) return {t.AXDISP, t.AXLOAD, KAXCURV, t.NAXPT(KAXCURV)};
  return {t.AXDISPG, t.AXLOADG, -KAXCURV, t.NAXPTG(-KAXCURV)};
}

// The curve a pile's torsional selector KTQCURV names, by the same rule
// with TABLE I.
inline HeadCurve torsionCurve(const CurveTables& t, std::int32_t KTQCURV) {
  if (KTQCURV > 0) return {t.TQROT, t.TQTOR, KTQCURV, t.NTQPT(KTQCURV)};
  return {t.TQROTG, t.TQTORG, -KTQCURV, t.NTQPTG(-KTQCURV)};
}

// The set of user p-y curves that a pile's P-Y CURVE value PPYCRV names:
// its magnitude (the curves within a soil layer of user curves accept a
// negative value).  The reader keeps the value within the sets' capacity;
// the magnitude of the most negative integer, which has none, stands as
// the largest, a set that no table holds.
inline std::int32_t userPySet(std::int32_t PPYCRV) {
  if (PPYCRV == std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::max();
  return PPYCRV < 0 ? -PPYCRV : PPYCRV;
}

}  // namespace quorl::model
