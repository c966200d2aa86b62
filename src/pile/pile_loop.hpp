// The parallel loop over piles.
//
// Every loop over piles that runs on several threads goes through
// forEachPile.  The body of pile p reads the job, writes only PileState(p)
// and the workspace of its thread, and reports through the diagnostics of
// PileState(p).  The loop:
//   - clears each pile's diagnostics before its body runs;
//   - catches every exception a body throws: a fault of the program (a
//     table index out of range) becomes that pile's internal-error status,
//     as on the calling thread, and the process goes on;
//   - ends early after a failure: a pile whose number is above that of a
//     pile already failed is skipped; piles below it still run, so the
//     lowest failing pile is found whatever the threads' timing;
//   - afterwards, on the calling thread and in pile order, writes the
//     warning records of every pile up to the lowest failing one, sums the
//     failure counters and merges the not-closed and not-converged flags,
//     and stores the status of the lowest failing pile (with the reason of
//     its fault) in the run status word unless it already holds one.
// So the reports and the status are the same at any thread count: they are
// those of the piles taken one after the other, stopping at the first
// failure.
#pragma once

#include <omp.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "model/job.hpp"
#include "model/status_codes.hpp"
#include "model/table_names.hpp"

namespace quorl::pile {

// What the loop merged over the piles.
struct PileLoopSummary {
  int failedPile = 0;        // the lowest failing pile, 0 when none failed
  std::int32_t status = 0;   // its status
  bool notClosed = false;    // some pile did not close
  bool axialNotConverged = false;  // the axial force distribution of some pile did not converge
  std::int32_t NFAILB = 0;   // failure counters summed over the piles
  std::int32_t NFAILP = 0;
  std::int32_t NFAILT = 0;
};

// What a loop over piles changes besides the piles' rows and the threads'
// workspaces of the store: the file units its warning records go to and
// the run's fault detail.
struct PileLoopTables {
  model::PileStore& store;
  platform::FileUnits& io;
  std::vector<std::string>& faultDetail;
};

namespace detail {

// Records the fault of a body as the pile's internal-error status.
void bodyFault(model::Diagnostics& d, const char* what);

// Refuses, on the calling thread, piles outside the pile slots.
void checkRange(int first, int last);

// The merge after the loop: see forEachPile.
PileLoopSummary mergePiles(const PileLoopTables& out, int first, int last, int failed, std::int32_t& ISTAT);

}  // namespace detail

// Runs body(job, p, PileState(p), work) for p = first .. last on `threads`
// threads (at least 1), each thread a contiguous block of piles; the rows
// and workspaces are those of out.store, which is the job's own.
template <class Body>
PileLoopSummary forEachPile(const model::Job& shared, const PileLoopTables& out, int first, int last, int threads,
                            std::int32_t& ISTAT, Body&& body) {
  if (threads < 1) threads = 1;
  detail::checkRange(first, last);
  out.store.ensureThreads(threads);
  model::PileStore& store = out.store;
  // The lowest failing pile so far; last + 1 while none has failed.
  std::atomic<int> failed{last + 1};
#pragma omp parallel num_threads(threads)
  {
    model::PileWork& work = store.work(omp_get_thread_num());
#pragma omp for schedule(static)
    for (int p = first; p <= last; ++p) {
      if (p > failed.load(std::memory_order_relaxed)) continue;
      model::PileState& pile = store.pile(p);
      pile.diag.clear();
      try {
        body(shared, p, pile, work);
      } catch (const std::exception& e) {
        detail::bodyFault(pile.diag, model::faultText(shared, e).c_str());
      } catch (...) {
        detail::bodyFault(pile.diag, "unknown fault");
      }
      if (pile.diag.failed()) {
        int seen = failed.load(std::memory_order_relaxed);
        while (p < seen && !failed.compare_exchange_weak(seen, p, std::memory_order_relaxed)) {
        }
      }
    }
  }
  return detail::mergePiles(out, first, last, failed.load(), ISTAT);
}

// The same on the job's own rows, workspaces, files and fault detail.
template <class Body>
PileLoopSummary forEachPile(model::Job& job, int first, int last, int threads, std::int32_t& ISTAT, Body&& body) {
  return forEachPile(job, {job.work, job.io, job.faultDetail}, first, last, threads, ISTAT, std::forward<Body>(body));
}

// The sum of per-pile slots after a loop, in pile order whatever the
// threads: total(i) += slots[p - 1][i - 1] for the piles p = 1 .. n below
// the lowest failing one (a failed pile and those after it add nothing).
template <class Slots, class Total>
void sumInPileOrder(const Slots& slots, const PileLoopSummary& s, int n, Total& total) {
  const int last = s.failedPile != 0 ? s.failedPile - 1 : n;
  for (int p = 1; p <= last; ++p) {
    const auto& v = slots[static_cast<std::size_t>(p - 1)];
    for (std::size_t i = 0; i < v.size(); ++i) total(static_cast<int>(i) + 1) += v[i];
  }
}

}  // namespace quorl::pile
