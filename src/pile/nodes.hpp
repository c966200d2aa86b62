// Finite-difference nodes of a pile and the nodes of each soil layer.
//
// A pile of property prop is divided into N = PRINC(prop) equal segments of
// h = PRLEN(prop) / N, which gives the nodes 1 (the head) to N + 1 (the
// tip).  Before every lateral solution of a pile its rows (the pile's
// PileState) are rewritten:
//   - NODEDEP(i): the X of node i, the head X plus h added node by
//     node (repeated addition, so that the tip carries the rounding of the
//     sums, not head + N h);
//   - NDLAYF(l): the first node at or below the top of layer l, one
//     layer top taken per node, so that when two layer tops lie between two
//     consecutive nodes the second layer starts one node later; after the
//     walk the layer at which it stopped (the first whose top lies below the
//     tip, or layer NLAYWK + 1) gets the tip node N + 1, deeper layers 0;
//   - NDLAYL(l): the node before the next layer's first node, or the
//     tip node N + 1 for every layer whose bottom lies at or below the tip,
//     and always for the deepest layer.
// A layer the pile does not reach has NDLAYF = 0, or NDLAYF = NDLAYL = N + 1
// (a layer holding only the tip node).  Nodes above the top of the first
// layer belong to no layer.
//
// A pile whose p-y curves are the user's (IUSRPY = 1 and PPYCRV(pile) > 0)
// gets its node depths only: its layer tables stay 0 and it is not compared
// with the soil profile.  A node beyond the bottom of the deepest layer by
// no more than the rounding of the sums (onDeepestBottom) is placed at that
// bottom.  Any other pile whose node (from node 2 on) lies strictly below
// the bottom of the deepest layer is a fatal data error: the
// message for the results file and the run log and the status, 3 for NODE
// and 13 for NODE2D (the first error code is kept), go to the pile's
// diagnostics, and the pile's rows are left incomplete.  A job without soil
// layers has no bottom to stand on: such a pile fails at node 2.
//
// Threads: NODE2D and NODE run inside the parallel loops over piles.  They
// read the job and write only the pile's state.  The shared values that
// every pile would write alike, HINC of each property and ZLTOP(NLAYWK + 1),
// are stored once, before the analyses, by prepareNodeTables on the calling
// thread.  Nothing is allocated unless the fatal message is written.
#pragma once

#include <cstdint>

#include "model/evaluation.hpp"
#include "model/job.hpp"

namespace quorl::pile {

// The coordinate X, or the bottom of the deepest soil layer when X lies
// beyond it by no more than 1e-9 max(1, |bottom|): the rounding of a sum of
// node spacings, or of a head coordinate plus a pile length, that reaches
// the bottom.  X unchanged for a job without soil layers.
double onDeepestBottom(const model::Job& job, double X);

// Stores HINC(prop) = PRLEN(prop) / PRINC(prop) for every property row with
// at least one segment (rows without segments keep their value) and
// ZLTOP(NLAYWK + 1) = ZLBOT(NLAYWK) when the job has soil layers,
// advances the revision of the input tables (Job::inputRevision: the
// working data are derived) and reserves the records of the p-y curves
// (reserveCurveRecords).  Called
// once by the echo of the input, after the property and layer tables are
// filled and before any analysis.
void prepareNodeTables(model::Job& job);

// Makes the room of every pile's record of its p-y curves (PileState's
// pyCache), and of the embedded cap's under an embedded cap: a visit per
// node and layer of the pile; and the room of the record of the axial
// distribution's tables of the piles that can use it
// (reserveAxialRecords), all in one block of the job's record arena.
// Called by prepareNodeTables; the records are filled inside the parallel
// loops, which allocate nothing.
void reserveCurveRecords(model::Job& job);

// The nodes of pile c.pile of a two-dimensional analysis, from its head X
// in XHEAD, into its state; status 13 for a pile below the deepest layer.
void NODE2D(const model::PileEvaluation& c);

// The nodes of pile c.pile of a three-dimensional analysis, from its head X
// in XPILE, into its state; status 3 for a pile below the deepest layer.
void NODE(const model::PileEvaluation& c);

}  // namespace quorl::pile
