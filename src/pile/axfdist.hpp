// The axial force distribution along a pile that works on the generated
// load-settlement curve of its property.
//
// For one head displacement x along the pile axis it gives the axial
// movement and the axial force at every node, from the load-transfer model
// of the property's curve (pile/load_transfer): t-z curves along the shaft
// for this pile, a q-w curve at its tip and the march from the tip to the
// head.  The tip movement is searched until the march reaches the head at
// x; the node values are those of the final march.
//
// The axial pile response calls the three routines in this order, each only
// while the pile has not failed (state.diag.failed() is false):
//   AXTZGEN(job, p, state, work);
//   AXQWGEN(job, p, x, state, work);
//   AXFDIST(job, p, x, state, work, movement, force);
// Its head force is then the node force of slot 4 (the head); the factor on
// the pile's axial force (PFAXL) is the caller's to apply, to the forces
// and not to the movements.
//
// The t-z curves, the stiffness, the stations below the head and the tip's
// q-w curve depend on the pile, its property and the soil alone (the q-w
// curve on the sign of x too): a pile with room for them records them at
// its first evaluation of an analysis (of each sign) in its own row
// (state.axialRecord, model/axial_record.hpp), and the later evaluations
// march on the record; a pile without room builds them in the thread's
// workspace at every call.  The results are the same either way.
//
// Threads: the three run inside the parallel loops over piles.  They read
// the job (the soil profile, the pile and its property, the load-transfer
// relation AXTOPDG / AXTIPDG that the echo stored with the property's
// curve) and write only the thread's workspace (work.axial), the two node
// vectors and the pile's row (its record of the tables and its
// diagnostics).  Nothing is allocated, unless a warning is written.
#pragma once

#include "model/job.hpp"
#include "pile/pile_work.hpp"

namespace quorl::pile {

// Makes the room of the record of the tables for every pile that can use
// the distribution: a pile on a generated load-settlement curve (KAXCURV
// negative) in a job of which a load case or a combination asks for the
// distribution (KAXDIST 1).  Called once on the calling thread, before the
// analyses, from the job's record arena (reserveCurveRecords makes them
// beside the curve records; this makes them alone).
void reserveAxialRecords(model::Job& job);
// Whether a load case or a combination of the job asks for the
// distribution, and whether pile p then keeps a record of its tables.
bool distributionAsked(const model::Job& job);
bool keepsAxialRecord(const model::Job& job, int p, bool distributes);

// The t-z curves of pile p (its property, its soil), at the stations of the
// property's curve as coordinates X.  A soil lookup beyond the profile
// fails the pile with its code (22 to 27) and its warning.
void AXTZGEN(const model::Job& job, int p, model::PileState& state, pile::PileWork& work);

// The axial stiffness along pile p, the stations as depths below its head,
// and the q-w curve of its tip: end bearing for x >= 0, a tip area of 1e-4
// for x < 0 (uplift).  A driven pile's tip in clay or rock without a strain
// at 50 % stress fails the pile with status 32, one without capacity with
// 33, each after its warning (results file, then run log); a soil lookup
// beyond the profile with its code.
void AXQWGEN(const model::Job& job, int p, double x, model::PileState& state, pile::PileWork& work);

// The node movements and forces of pile p for the head displacement x, in
// slots 4 (the head) to N + 4 (the tip) of the node vectors (slot = node +
// 3), signed as x; the other slots are not written.  The tip movement
// starts from the property's load-transfer relation and is searched by
// regula falsi, with a Newton step where it stays in the bracket, until the
// head movement is within 1e-4 of x relatively (1e-3 from the twelfth
// search cycle on; absolutely for |x| < 1e-14), for at most 26 cycles of
// three marches.  A displacement beyond the relation takes the tip movement
// of its end point in one cycle.  When the search does not converge, or a
// segment of the final march did not settle, the values of the last march
// stand and state.diag.axialNotConverged is set (pile condition 4).  Never
// fails the pile.
void AXFDIST(const model::Job& job, int p, double x, model::PileState& state, pile::PileWork& work,
             model::NodeVec& movement, model::NodeVec& force);

}  // namespace quorl::pile
