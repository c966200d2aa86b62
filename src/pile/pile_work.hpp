// The per-thread workspaces of the pile computations.
//
// A pile computation reads the job, writes the rows of its own pile
// (model::PileState) and works in the workspace of the thread that runs
// it: the node vectors handed to the p-y curves, the load-transfer tables
// of the axial force distribution, the finite-difference solves of the
// lateral solutions and the axial values one hands to the other.  A
// workspace is reused for every pile and every iteration and keeps nothing
// from one pile to the next but the section values of the latest lateral
// solution, which a call takes only for the same pile and nodes
// (LateralSections).
//
// The job's pile store (model::PileStore) holds the workspaces of its
// threads in a Workspaces, made by workspaces() on the calling thread when
// a loop first needs it and ended with the job: a second job starts with
// workspaces of its own.  A loop makes the workspaces of the threads it
// runs on before it starts (ensureThreads); once made a workspace never
// moves, and a parallel loop over piles allocates nothing.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include <deque>
#include <string>

#include "model/load_transfer.hpp"
#include "model/pile_state.hpp"
#include "pile/lateral_work.hpp"
#include "pile/load_transfer.hpp"
#include "soil/pyframe.hpp"

namespace quorl::pile {

// The load-transfer tables of one pile, rebuilt at every call: the
// generated head curves fill a bundle of their own on the calling thread,
// the axial force distribution the one of its thread's workspace.
struct LoadTransferWork {
  model::TzStations tz;
  model::StiffnessList stiffness;
  model::QwCurve qw;
  // The frames of the segments of the marches of a call on these tables,
  // formed once for all of them (segment s in frames[s - 1]).
  std::array<SegmentFrame, model::kNodeSlots> frames;
};

// The workspace of one thread.
struct PileWork {
  // The node vectors of a p-y evaluation: deflections, free-field soil
  // movement (two components), and the secant moduli, movement forces and
  // soil reactions the curves return.
  model::NodeVec Y, SMOVA, SMOVB, ES, PMOVE, PSOIL;
  // The load-transfer tables of the axial force distribution, rebuilt for
  // every pile at every call.
  LoadTransferWork axial;
  // The finite-difference solve of a lateral solution; in two bending
  // planes `lateral` holds the first plane (deflection along the pile's y
  // axis) and `lateralZ` the second.
  LateralWork lateral;
  LateralWork lateralZ;
  // The sections of the latest pile solved laterally, kept between its
  // closures.
  LateralSections sections;
  // The axial movement and axial force along the pile that the axial
  // solution hands to the lateral solution of the same pile.
  model::NodeVec AXMOV, AXFRC;
};

// The p-y node vectors of a thread's workspace, as the p-y curves take them.
inline soil::PyArrays arraysOf(PileWork& w) { return {w.Y, w.ES, w.SMOVA, w.SMOVB, w.PMOVE, w.PSOIL}; }

// The workspaces of a job's threads, thread 0 the calling thread's.
// What the piles of a loop reported that the loop merges (forEachPile):
// whether one of them has warning records, the not-closed and
// not-converged flags and the failure counters.
struct PileReports {
  bool records = false;
  bool notClosed = false;
  bool axialNotConverged = false;
  std::int32_t NFAILB = 0;
  std::int32_t NFAILP = 0;
  std::int32_t NFAILT = 0;

  void add(const model::Diagnostics& d) {
    add({d.hasRecords(), d.notClosed, d.axialNotConverged, d.NFAILB, d.NFAILP, d.NFAILT});
  }
  void add(const PileReports& r) {
    records = records || r.records;
    notClosed = notClosed || r.notClosed;
    axialNotConverged = axialNotConverged || r.axialNotConverged;
    NFAILB += r.NFAILB;
    NFAILP += r.NFAILP;
    NFAILT += r.NFAILT;
  }
};

// The share of a loop over piles that a thread takes first (forEachPile):
// piles next .. end - 1, taken one at a time, by the thread itself and,
// once their own shares are done, by the other threads of the loop.  Each
// on a cache line of its own: the threads take from it at once.  With it,
// the reports of the piles the thread ran, merged by the thread at the end
// of its part of the loop.
struct alignas(64) PileShare {
  std::atomic<int> next{0};
  int end = 0;
  PileReports reports;
};

class Workspaces final : public model::ThreadWorkspaces {
 public:
  // Made with the workspace of thread 0.
  Workspaces();

  // The workspace of thread t, 0 to threads() - 1.
  PileWork& work(int thread);
  const PileWork& work(int thread) const;
  int threads() const { return static_cast<int>(works_.size()); }

  // The loop share of thread t, 0 to threads() - 1.
  PileShare& share(int thread) { return shares_[static_cast<std::size_t>(thread)]; }

  // Makes room for at least n threads; on the calling thread before a
  // parallel loop, never inside one.
  void ensureThreads(int n);

  // "PileWork(thread t)." and the table's name in the workspace.
  std::string tableName(const void* table) const override;

 private:
  std::deque<PileWork> works_;
  std::deque<PileShare> shares_;
};

// The workspaces of the store's threads, made when first asked; on the
// calling thread, never inside a parallel loop (the loop's body is handed
// its thread's workspace).
Workspaces& workspaces(model::PileStore& store);

// The workspace of thread t of the store, and room for at least n threads:
// workspaces(store).work(t) and workspaces(store).ensureThreads(n).
PileWork& work(model::PileStore& store, int thread);
void ensureThreads(model::PileStore& store, int n);

}  // namespace quorl::pile
