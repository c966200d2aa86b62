// Pile-head curves generated from the soil profile for the pile properties
// whose piles name no user curve: the axial load-settlement curve (LSCURVE)
// and the torque-rotation curve (TRCURVE), one branch per call.
//
// Both follow the load-transfer model (pile/load_transfer): t-z curves at
// depth stations along the shaft, for nine assumed tip movements (tip
// rotations) a march from the tip to the head, and the load and movement
// (torque and rotation) reached at the head.  The pile passed places the
// property in the soil: its head coordinate XHEAD and its ground line
// PGROUND.
//
// They run once per job during the echo, on the calling thread: their
// listings go straight to the curve listing AXCURVES (unit 20) and, for the
// axial curve, the load-movement tables LSTABLE (unit 27); their warnings
// to the results file (unit 16) and then the run log (unit 10).  A failure
// stores its code in the status word (unless that holds one) and the
// routine returns at once, its outputs incomplete.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::pile {

// The nine head points of one branch.
using BranchPoints = Table<double, 9>;

// One branch of the load-settlement curve of property prop: mode 1 uplift
// (tip area 1e-4, no end bearing), mode 2 compression.  Returns count = 9,
// the head loads and head movements, both positive, for the tip movements
// 1e-4, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5 and 1.0 in and the larger of
// 0.05 D and 2 in; stores the head and tip movements of the nine points in
// AXTOPDG and AXTIPDG of the property (mode 1 points 9 down to 1, negated;
// mode 2 points 11 to 19).  Listings: mode 1 the t-z curves (unit 20) and
// the property header (unit 27), mode 2 the q-w curve (unit 20); both the
// load-movement table of every tip movement (unit 27) and the head table
// (unit 20); uplift values are listed negated.  Status 32 or 33 for a
// driven pile's tip in clay or rock without a strain at 50 % stress or
// without capacity, or the code of a soil lookup beyond the profile, is
// returned (0 when the branch was made), with the reason of the fault in
// the job's fault detail.
[[nodiscard]] std::int32_t LSCURVE(model::Job& job, int prop, int mode, int pile, int& count, BranchPoints& loads,
                                   BranchPoints& movements);

// One branch of the torque-rotation curve of property prop: mode 1 the
// negative, mode 2 the positive branch.  Returns count = 9, the head
// torques and rotations (radians), both positive, for the tip rotations of
// 1e-4, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0 and 2.0 in of movement at
// the shaft's radius; the tip carries no torque.  Listings on unit 20:
// mode 1 the t-q curves, both the head table (negative branch negated).  A
// section whose torsional rigidity at its top is 1e-6 or less is reported
// (no status), and the branch, like one whose march meets a rigidity of 0
// or less, carries no torque: zero torques at the tip rotations.  Status 34
// or 35 for a driven pile's tip in clay or rock without a strain at 50 %
// stress or without capacity, or the code of a soil lookup beyond the
// profile, is returned as LSCURVE's.
[[nodiscard]] std::int32_t TRCURVE(model::Job& job, int prop, int mode, int pile, int& count, BranchPoints& torques,
                                   BranchPoints& rotations);

}  // namespace quorl::pile
