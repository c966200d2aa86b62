// What varies along a pile besides its soil springs, for the lateral
// solutions:
//   - EIMPHI, EIMPHIZ: the flexural rigidity of every node from the
//     moment-curvature set of its section, at the node's curvature and the
//     pile's axial force (first and second bending plane);
//   - NODEDLOAD, NODEDLOADZ: the distributed lateral load of the current
//     analysis at every node (first and second plane);
//   - SMOVTAB, SOILMOV1, SOILMOV2: the free-field soil movement projected
//     on the pile, at every node, scaled by the load fraction TCUR of the
//     evaluation.
//
// All of them run inside the parallel loops over piles: they read the job
// and write only the caller's vectors and the pile's own rows (SMTDEP,
// SMTY, SMTZ of its state).  Nothing is allocated.
#pragma once

#include "model/evaluation.hpp"
#include "model/job.hpp"
#include "pile/lateral_work.hpp"

namespace quorl::pile {

using Vec = pile::LateralWork::Vec;

// Flexural rigidity from the moment-curvature relations, for the y plane
// (set of the section's first bending axis) or the z plane (second axis).
// EI and y by node slot (head 4, tip t = N + 4); only slots 4 to t of EI
// are rewritten.  At slot i:
//   - the curvature phi = |y(i+1) - 2 y(i) + y(i-1)| / h^2, 0 below 1e-15;
//   - the set of the section at the node; a section without a set, a set
//     without curves or a curve without points keeps EI(i);
//   - the curve by the axial force N: curve 1 up to the lowest curve's
//     load, the highest curve from the highest load on, between them the
//     curve j with MPAXL(j) <= N < MPAXL(j+1); the choice is carried to the
//     next slot when a set has no curves;
//   - the secant M(phi) / phi of that curve: the initial stiffness M2 / phi2
//     up to the first point's curvature, linear between the points that
//     bracket phi, the last point's moment beyond;
//   - above the lowest load, the secant of the next curve too, and EI
//     interpolated linearly in N between the two curves' loads.
void EIMPHI(const model::Job& job, int pile, const model::PileState& state, double N, Vec& EI, const Vec& y);
void EIMPHIZ(const model::Job& job, int pile, const model::PileState& state, double N, Vec& EI, const Vec& y);

// The pile's distributed load per unit length at nodes 1 to N + 1, from its
// profile of the current analysis (PDLVALY, or PDLVALZ for the z plane).
// The profile's points lie at depths along the pile measured from its head
// (point k at (k - 1) h, as the load distribution writes them); node i is
// taken at the depth (i - 1) h formed the same way, by repeated addition
// of the spacing.  Outside the profile the load is 0; a node at a jump of
// the profile (two points less than TOL5 apart) takes the mean of their
// values; elsewhere the load is linear between the two points that bracket
// the node.  The first argument, the pile's
// property, is not used.
void NODEDLOAD(const model::Job& job, int prop, int pile, Vec& w);
void NODEDLOADZ(const model::Job& job, int prop, int pile, Vec& w);

// The soil-movement table of pile c.pile in its state: the depth of every
// movement point below the pile head (SMDEP - XPILE) and its movement
// projected on the pile's lateral directions (two dimensions: SMOVY
// sin(pi/2 - PANGLE); three dimensions: by PALPHA and PBETA).
void SMOVTAB(const model::PileEvaluation& c);

// The soil movement at nodes 1 to N + 1 from the pile's table (SMTY, or
// SMTZ for SOILMOV2), times the load fraction TCUR of the evaluation.  A
// node is placed by its depth below the pile head, NODEDEP - XPILE, the
// frame of the table's points, so that the movement stays where the input
// puts it in the soil whatever the level of the pile's head.  Outside the table the movement
// is 0; between points less than 1e-5 apart, the mean of their values.
// Then the second projection: SOILMOV1 by cos PALPHA in two dimensions, by
// cos(|cos PALPHA| |PBETA - b|) in three when PBETA > 0; SOILMOV2 by
// cos(|sin PALPHA| |PBETA - b|); b = 1.5708 in single precision.
void SOILMOV1(const model::PileEvaluation& c, Vec& m);
void SOILMOV2(const model::PileEvaluation& c, Vec& m);

}  // namespace quorl::pile
