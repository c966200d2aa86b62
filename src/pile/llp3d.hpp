// The laterally loaded pile of a three-dimensional analysis, bending in two
// planes.
//
// LLP3D gives the lateral forces and moments at the head of a pile for the
// displacement of its head in pile axes (Part of the per-pile solution in
// three dimensions).  Each plane is the one-plane beam-column of LLP2D
// (lateral_plane.hpp): the y plane (deflection along the pile's y axis,
// moment about its z axis, rigidity E Iz) and the z plane (deflection along
// z, moment about y, rigidity E Iy).  The planes share the soil: one secant
// modulus Es per node from the p-y curves at the resultant deflection
// sqrt(y^2 + z^2), and the solution closes only when both planes have
// closed (never on the first solve, at most MAXITPILE solves).  The first
// solve uses, with generated curves, a modulus SOILKDEF x depth below the
// pile's ground line (0 above the first soil layer), and with user curves
// the curves at zero deflection.
//
// Head rows: each plane with its own connection (PCONY, PCONZ), rotational
// spring (PSPRY, PSPRZ) and rotation term; the slope at the head is -ry in
// the y plane and -rz in the z plane.
//
// Pass: Solve gives the head forces; Record stores the pile-top row (global
// and pile axes) and the node record with its resultants and folds them
// into the pile's envelopes; Stiffness stores the pile's equivalent
// springs.  Failures as LLP2D: non-closure or numbers that are not finite
// write the non-closure warning, mark the pile not closed and return no
// head forces, leaving the results untouched; a failed p-y curve returns
// none with the pile's status.  Nothing is kept between calls and nothing
// is allocated.
#pragma once

#include <cstdint>
#include <optional>

#include "model/job.hpp"
#include "pile/llp2d.hpp"
#include "pile/ptrans.hpp"

namespace quorl::pile {

// The head of the pile in its own axes.
struct LateralHead3D {
  double y0 = 0;  // lateral displacement along y (ul(2))
  double ry = 0;  // minus the rotation about z (-ul(6))
  double z0 = 0;  // lateral displacement along z (ul(3))
  double rz = 0;  // rotation about y (ul(5))
  double N = 0;   // axial force, already multiplied by the pile's PFAXL
  double T = 0;   // torque
  Vec6 ul;        // head displacements in pile axes
};

// The lateral forces Hy, Hz and moments Mhy, Mhz at the head of the two
// planes.
struct HeadForces3D {
  double Hy = 0, Hz = 0, Mhy = 0, Mhz = 0;
};

// The lateral solution of pile c.pile in two planes: its head forces when
// it closed, none otherwise.  RT turns pile axes into global axes (PTRANS);
// um and nf: axial movement and axial force by node slot from the axial
// solution.
[[nodiscard]] std::optional<HeadForces3D> LLP3D(const LateralPile& c, const LateralHead3D& head, const Mat6& RT,
                                                const model::NodeVec& um, const model::NodeVec& nf);

// The translation (a0 axial, b0 along y, c0 along z) of a point of the
// pile in global axes.
void PHEADROT(const model::PileArrays& P, int pile, double a0, double b0, double c0, double& X, double& Y,
              double& Z);

// The slope of the pile's load-settlement curve (CRVSLOPE) or
// torque-rotation curve (TQSLOPE): mode 0 the secant from the first to the
// last point; any other mode the segment ending at the first point with
// abscissa >= 0 (the last segment when there is none).  A curve of fewer
// than two points, or a segment of zero width, has the slope 0.
double CRVSLOPE(const model::Job& job, int pile, std::int32_t mode);
double TQSLOPE(const model::Job& job, int pile, std::int32_t mode);

// The lateral nodal springs of the pile that the stiffness estimation read
// back: v(1 + k) = SPNODE(pile, k) for the nodes k = 0 (head) to n = PRINC
// of the pile's property (tip); the rest of v is left alone.  A property
// outside the property table gives nothing.
void NODECOL(const model::Job& job, int pile, model::NodeVec& v);

}  // namespace quorl::pile
