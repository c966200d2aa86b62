// Finite-difference nodes of a pile and the nodes of each soil layer.
//
// A pile of property prop is divided into N = PRINC(prop) equal segments of
// h = PRLEN(prop) / N, which gives the nodes 1 (the head) to N + 1 (the
// tip).  Before every lateral solution of a pile its row of the node tables
// (job.nodes) is rewritten:
//   - NODEDEP(pile, i): the X of node i, the head X plus h added node by
//     node (repeated addition, so that the tip carries the rounding of the
//     sums, not head + N h);
//   - NDLAYF(pile, l): the first node at or below the top of layer l, one
//     layer top taken per node, so that when two layer tops lie between two
//     consecutive nodes the second layer starts one node later; after the
//     walk the layer at which it stopped (the first whose top lies below the
//     tip, or layer NLAYWK + 1) gets the tip node N + 1, deeper layers 0;
//   - NDLAYL(pile, l): the node before the next layer's first node, or the
//     tip node N + 1 for every layer whose bottom lies at or below the tip,
//     and always for the deepest layer.
// A layer the pile does not reach has NDLAYF = 0, or NDLAYF = NDLAYL = N + 1
// (a layer holding only the tip node).  Nodes above the top of the first
// layer belong to no layer.
//
// A pile whose p-y curves are the user's (IUSRPY = 1 and PPYCRV(pile) > 0)
// gets its node depths only: its layer tables stay 0 and it is not compared
// with the soil profile.  Any other pile whose node (from node 2 on) lies
// strictly below the bottom of the deepest layer is a fatal data error: the
// message goes to the results file and the run log, NODE stores status 3 and
// NODE2D status 13 (the first error code is kept), and the pile's tables are
// left incomplete.  A job without soil layers has no bottom to stand on:
// such a pile fails at node 2.
//
// Threads: NODE2D and NODE run inside the parallel loops over piles.  A call
// writes only its pile's rows of NODEDEP, NDLAYF and NDLAYL and, on failure,
// the shared status word and one message written under job.warningLock.
// The shared values that every pile would write alike, HINC of each
// property and ZLTOP(NLAYWK + 1), are stored once, before the analyses, by
// prepareNodeTables on the calling thread; NODE2D and NODE never write them.
// Nothing is allocated unless the fatal message is written.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::pile {

// Stores HINC(prop) = PRLEN(prop) / PRINC(prop) for every property row with
// at least one segment (rows without segments keep their value) and
// ZLTOP(NLAYWK + 1) = ZLBOT(NLAYWK) when the job has soil layers.  Called
// once by the echo of the input, after the property and layer tables are
// filled and before any analysis.
void prepareNodeTables(model::Job& job);

// The nodes of pile `pile` of a two-dimensional analysis, from its head X
// in XHEAD; status 13 for a pile below the deepest layer.
void NODE2D(model::Job& job, int pile, std::int32_t& status);

// The nodes of pile `pile` of a three-dimensional analysis, from its head X
// in XPILE; status 3 for a pile below the deepest layer.
void NODE(model::Job& job, int pile, std::int32_t& status);

}  // namespace quorl::pile
