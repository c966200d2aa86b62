// The work context of the pile computations.
//
// Every pile computation reads the job through a const reference and
// writes only:
//   - PileState(p), the rows of its own pile: the node coordinates and the
//     nodes of each soil layer, the running layer sums and the equivalent
//     layer depths of the p-y curves, the cap-level values, and its
//     diagnostics (first status, flags, counters, warning records);
//   - PileWork, the workspace of the thread that runs it: the node vectors
//     handed to the p-y curves and the scratch of the solvers, reused for
//     every pile and every iteration.
// Both are sized once per run, before the analyses; a parallel loop over
// piles allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "model/axial_record.hpp"
#include "model/diagnostics.hpp"
#include "model/input.hpp"
#include "model/lateral_work.hpp"
#include "model/load_transfer.hpp"
#include "model/nodes.hpp"
#include "model/piles.hpp"
#include "model/py_cache.hpp"
#include "model/table.hpp"
#include "platform/thread_team.hpp"

namespace quorl::model {

// Node vectors, indexed by node number: node 1 is the pile head.
using NodeVec = Table<double, kNodeSlots>;

// The rows of one pile.
struct PileState {
  // X of node i: node 1 at the head, node k+1 one spacing below node k,
  // through the tip node N+1.
  NodeVec NODEDEP;
  // First and last node of each soil layer (0: the pile does not reach it).
  Table<std::int32_t, kNodeLayers> NDLAYF;
  Table<std::int32_t, kNodeLayers> NDLAYL;
  // Equivalent depth of the top of each layer in layered soil, computed once
  // per run and kept; the running sum of node spacing times ultimate
  // resistance over the nodes of each layer, rebuilt on every call.
  Table<double, kNodeLayers> LAYEQD;
  Table<double, kNodeLayers> LAYPUSUM;
  // Column 1 the ground value PGROUND as refreshed by the p-y curves,
  // column 2 the soil resistance at the head computed with the cap width.
  Table<double, 2> CAPPDAT;
  // The free-field soil movement projected on the pile: the depth of each
  // movement point below the pile head and its movement along the pile's
  // first and second lateral directions, rebuilt on every call.
  Table<double, cap::NSMOV> SMTDEP, SMTY, SMTZ;

  Diagnostics diag;

  // The depth-only part of the pile's p-y curves, recorded at the first
  // evaluation of an analysis and replayed by the later ones.
  PyCurveCache pyCache;
  // The t-z and q-w tables of the pile's axial force distribution,
  // recorded at the first evaluation of an analysis and marched on by the
  // later ones.
  AxialRecord axialRecord;
};

// The workspace of one thread.
struct PileWork {
  // The node vectors of a p-y evaluation: deflections, free-field soil
  // movement (two components), and the secant moduli, movement forces and
  // soil reactions the curves return.
  NodeVec Y, SMOVA, SMOVB, ES, PMOVE, PSOIL;
  // The load-transfer tables of the axial force distribution, rebuilt for
  // every pile at every call.
  LoadTransferWork axial;
  // The finite-difference solve of a lateral solution; in two bending
  // planes `lateral` holds the first plane (deflection along the pile's y
  // axis) and `lateralZ` the second.
  LateralWork lateral;
  LateralWork lateralZ;
  // The axial movement and axial force along the pile that the axial
  // solution hands to the lateral solution of the same pile.
  NodeVec AXMOV, AXFRC;
};

// The rows of the pile slots (the piles and the embedded cap) and a
// workspace per thread.  Slots and workspaces are made when first needed,
// on the calling thread, so that a job holds the rows of the piles it has
// rather than of the largest job; once made they never move.
class PileStore {
 public:
  // Room reserved for the warning records of one pile.
  static constexpr std::size_t kWarningBytes = 1024;

  explicit PileStore(int threads = 1);

  // Pile slot p, 1 to kPileSlots; a slot not made yet is made.  Inside a
  // parallel loop only the slots made before it (ensurePiles) are used.
  PileState& pile(int p);
  // A slot not made yet reads as a slot just made.
  const PileState& pile(int p) const;
  PileWork& work(int thread) { return works_.at(static_cast<std::size_t>(thread)); }
  int threads() const { return static_cast<int>(works_.size()); }

  // Makes the slots 1 to n (n at most kPileSlots), or room for at least n
  // threads; called on the calling thread before a parallel loop, never
  // inside one.
  void ensurePiles(int n);
  void ensureThreads(int n);

  // The job's worker threads, which run the parallel loops over piles.
  platform::ThreadTeam& team() { return team_; }

 private:
  std::deque<PileState> piles_;
  std::deque<PileWork> works_;
  const PileState unmade_{};
  platform::ThreadTeam team_;
};

}  // namespace quorl::model
