// The work context of the pile computations.
//
// Every pile computation reads the job through a const reference and
// writes only:
//   - PileState(p), the rows of its own pile: the node coordinates and the
//     nodes of each soil layer, the running layer sums and the equivalent
//     layer depths of the p-y curves, the cap-level values, and its
//     diagnostics (first status, flags, counters, warning records);
//   - the workspace of the thread that runs it (pile::PileWork,
//     pile/pile_work.hpp): the node vectors handed to the p-y curves and
//     the scratch of the solvers, reused for every pile and every
//     iteration.
// The job's PileStore holds both: the rows here, the workspaces through
// ThreadWorkspaces, a holder the pile layer makes and reads, so that the
// workspaces live and end with the job like its rows.  Rows and workspaces
// are made on the calling thread before a parallel loop; a parallel loop
// over piles allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "model/axial_record.hpp"
#include "model/diagnostics.hpp"
#include "model/input.hpp"
#include "model/load_transfer.hpp"
#include "model/nodes.hpp"
#include "model/piles.hpp"
#include "model/py_cache.hpp"
#include "model/record_arena.hpp"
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

// The threads' workspaces of the pile computations, made and read by the
// pile layer (pile::Workspaces): the store holds them for the job without
// knowing their type.  Besides ending with the job they name their tables
// for the message of a table index fault.
class ThreadWorkspaces {
 public:
  virtual ~ThreadWorkspaces() = default;
  // The name of the workspace table at `table`, with its thread and its
  // part ("PileWork(thread 2).lateral.y"); empty when it is none of them.
  virtual std::string tableName(const void* table) const = 0;
};

// The rows of the pile slots (the piles and the embedded cap), the
// threads' workspaces and the job's thread team.  Slots and workspaces are
// made when first needed, on the calling thread, so that a job holds the
// rows of the piles it has rather than of the largest job; once made they
// never move.
class PileStore {
 public:
  // Room reserved for the warning records of one pile.
  static constexpr std::size_t kWarningBytes = 1024;

  // Pile slot p, 1 to kPileSlots; a slot not made yet is made.  Inside a
  // parallel loop only the slots made before it (ensurePiles) are used.
  PileState& pile(int p);
  // A slot not made yet reads as a slot just made.
  const PileState& pile(int p) const;

  // Makes the slots 1 to n (n at most kPileSlots); called on the calling
  // thread before a parallel loop, never inside one.
  void ensurePiles(int n);

  // The threads' workspaces, null until the pile layer hands them over
  // (pile::workspaces, on the calling thread before a loop); the store
  // keeps the first it is handed to the end of the job.
  ThreadWorkspaces* workspaces() { return works_.get(); }
  const ThreadWorkspaces* workspaces() const { return works_.get(); }
  void holdWorkspaces(std::unique_ptr<ThreadWorkspaces> w);

  // The job's worker threads, which run the parallel loops over piles.
  platform::ThreadTeam& team() { return team_; }

  // The room of the piles' curve and axial records, made on the calling
  // thread before the analyses and released with the store.
  RecordArena& records() { return records_; }

 private:
  // Before the slots: released after their records.
  RecordArena records_;
  std::deque<PileState> piles_;
  std::unique_ptr<ThreadWorkspaces> works_;
  const PileState unmade_{};
  platform::ThreadTeam team_;
};

}  // namespace quorl::model
