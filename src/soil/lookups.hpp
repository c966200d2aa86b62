// Section and soil-profile values at a vertical coordinate.
//
// Section lookups: what a quantity of pile property `prop` is at the
// coordinate x along pile `pile`.  They work with the depth below the pile
// head, d = x - XHEAD(pile), and read the property tables (PRNSEC, PRLEN)
// and the section table SECTAB.  Two rules:
//   - interpolating (SECDIAM, SECPROP, SECEI; SECWID and SECSHAPE search the
//     same way): the first section whose bottom lies at or below d, on that
//     section's own line between its top and bottom values; the first
//     section's top value above the first section, the last section's
//     bottom value below the last.  At a depth shared by the bottom of one
//     section and the top of the next the upper section's bottom value
//     holds; in a gap between two sections the lower section's line is
//     extended upward.  A section of zero length gives its top value.
//   - section of depth (SECEMOD, SECMCSET): the value of the first section
//     i whose next section's top lies deeper than d, where the top of the
//     section after the last is the sentinel 1.2 * L stored with the section
//     table; 0 from 1.2 * L down.  A point at the top of a section belongs
//     to that section, a point in a gap to the section above it.
//
// Soil-profile lookups: the value of one curve of the soil profile
// (job.soil, two points per layer) at the coordinate x:
//   - point rule (SOILVAL, SOILKDEF, SOILPHI): the first point i (from 2)
//     at or below x; linear between points i-1 and i, the first layer's
//     line extended above the profile.  At a layer boundary (two points at
//     x) the mean of the upper layer's bottom value a and the lower layer's
//     top value b, or the one of them that is not below 1e-20 when the
//     other is; at the last point its own value.
//   - strength rule (SOILSTR): as the point rule, but at a layer boundary
//     the lower layer's top value (the upper layer's bottom value when the
//     lower one is below 1e-20).
//   - segment rule (SOILFMAX, SOILAXV): the first point i strictly below x
//     (the last point at its own depth), linear between points i-1 and i,
//     the mean of the two when they are less than 1e-6 apart.  At a layer
//     boundary it gives the lower layer's top value.
//   - depth averages (AVGGAMMA, AVGSTR): the integral of the piecewise-
//     linear curve from the top of the first layer down to x, divided by
//     the depth below that top; 0 above it.
// Beyond the last point of the profile (and everywhere when the job has no
// soil layers) the lookups with a diagnostics argument write a warning for
// the results file (unit 16) and, except AVGSTR, the run log (unit 10), store
// their code in the diagnostics unless they already hold one (22 AVGGAMMA, 23
// SOILSTR, 24 SOILPHI, 25 SOILFMAX, 26 SOILAXV for the tip resistance, 27
// SOILAXV for the friction angle) and return 0; AVGSTR sets no status there
// and continues the last segment's line below the profile.  Callers return
// as soon as the status is nonzero.
//
// All lookups are called from the parallel loops over piles.  They read the
// job only; what they report goes to the diagnostics of the caller's pile
// (buffered in a parallel loop, written at once on the calling thread).
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::soil {

// ---- Section lookups ------------------------------------------------------

// Interpolated section quantities of SECPROP.
enum class SectionQuantity {
  Iz,    // moment of inertia of the two-dimensional analysis (SIZTOP/SIZBOT)
  Iy,    // moment of inertia about the other axis (SIYTOP/SIYBOT)
  Area,  // cross-section area (SATOP/SABOT)
  GJ,    // torsional rigidity (SGJTOP/SGJBOT)
  Mn,    // nominal moment capacity (SMNTOP/SMNBOT)
  Vn,    // nominal shear capacity (SVNTOP/SVNBOT)
};

// Bending axis of SECEI, SECWID and SECMCSET: Y the first, Z the second.
enum class BendingAxis { Y, Z };

// Diameter, interpolated; a result below 1e-5 (single precision) is
// replaced by the top diameter of the last section.
double SECDIAM(const model::Job& job, int pile, int prop, double x);
// A section quantity, interpolated.
double SECPROP(const model::Job& job, int pile, int prop, double x, SectionQuantity q);
// Bending stiffness E*Iz (axis Z) or E*Iy (axis Y), interpolated.
double SECEI(const model::Job& job, int pile, int prop, double x, BendingAxis axis);
// The interpolated quantities of a node's section at once, from one search
// of the sections: each is the value its own lookup gives (SECDIAM, SECPROP,
// SECEI), bit for bit.  A pile solution reads them once per call instead of
// searching the sections for every quantity.
struct SectionRow {
  double D = 0;        // SECDIAM
  double Iz = 0, Iy = 0, area = 0, Mn = 0, Vn = 0;  // SECPROP
  double EIz = 0, EIy = 0;                           // SECEI about Z and Y
};
SectionRow SECROW(const model::Job& job, int pile, int prop, double x);
// Section width for a bending axis: the section table holds no widths, so 0.
double SECWID(const model::Job& job, int pile, int prop, double x, BendingAxis axis);
// Section shape code: the section table holds no shape codes, so 0 (a
// circular section; callers use SECDIAM for its width).
std::int32_t SECSHAPE(const model::Job& job, int pile, int prop, double x);
// Elastic modulus of the section of depth.
double SECEMOD(const model::Job& job, int pile, int prop, double x);
// Moment-curvature set number of the section of depth for the first (Y) or
// second (Z) bending axis; below 1 for a section without a set.
std::int32_t SECMCSET(const model::Job& job, int pile, int prop, double x, BendingAxis axis);

// ---- Soil-profile lookups -------------------------------------------------

// Curves of SOILVAL.
enum class PointCurve {
  K,    // p-y subgrade modulus (SLK)
  Er,   // rock modulus (SLER)
  E50,  // strain at 50 % stress, or krm of weak rock (SLE50)
  J,    // J factor, or RQD of weak rock (SLJ)
};

// Curves of SOILAXV.
enum class AxialCurve {
  TipResistance,  // ultimate unit tip resistance (SLQMAX), code 26
  FrictionAngle,  // friction angle in radians (SLPHI), code 27
};

// Point rule; 0 below the profile, without warning or status.
double SOILVAL(const model::Job& job, double x, PointCurve curve);
// Point rule on the subgrade modulus, then its default: 0 above the first
// point; a result of magnitude at most 1e-4 (single precision), also below
// the profile, becomes 13575 when IUNITS is 2 and 50 otherwise.  0 for a job
// without soil layers.  Never warns.
double SOILKDEF(const model::Job& job, double x);
// Friction angle in radians, point rule; code 24 below the profile.
double SOILPHI(const model::Job& job, double x, model::Diagnostics& d);
// Strength, strength rule; code 23 below the profile.
double SOILSTR(const model::Job& job, double x, model::Diagnostics& d);
// Mean effective unit weight from the top of the soil to x.  At the top of
// the soil (less than 1e-6 below it) the first positive unit weight of the
// profile, or that of the last point when none is positive.  Code 22 below
// the profile.
double AVGGAMMA(const model::Job& job, double x, model::Diagnostics& d);
// Mean strength from the top of the soil to x.  At the top of the soil the
// strength there by SOILSTR (with its code 23 when that lies beyond the
// profile).  Below the profile: a warning on the results file only, no
// status, and the mean with the last segment's line continued down to x
// (the last point's value when that segment is thinner than 1e-6).
double AVGSTR(const model::Job& job, double x, model::Diagnostics& d);
// Ultimate unit side friction, segment rule; code 25 below the profile,
// after a free-format record on the results file with x, the number of
// profile points and the depth of the last point.
double SOILFMAX(const model::Job& job, double x, model::Diagnostics& d);
// Ultimate unit tip resistance or the friction angle, segment rule; code 26
// or 27 below the profile.
double SOILAXV(const model::Job& job, double x, model::Diagnostics& d, AxialCurve curve);
// The friction-angle form of SOILAXV, the angle of the side resistance.
inline double SOILBPHI(const model::Job& job, double x, model::Diagnostics& d) {
  return SOILAXV(job, x, d, AxialCurve::FrictionAngle);
}

}  // namespace quorl::soil
