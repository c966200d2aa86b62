// The parallel loop over piles.
//
// Every loop over piles that runs on several threads goes through
// forEachPile.  The body of pile p reads the job, writes only PileState(p)
// and the workspace of its thread, and reports through the diagnostics of
// PileState(p).  The loop:
//   - runs on the job's thread team (platform/thread_team.hpp): threads
//     that wait, for the next loop or for the others at the end of one,
//     sleep once they have waited 2 ms;
//   - gives each thread a share, a run of piles in pile order that is the
//     same for the same piles and thread count, so that over the loops of
//     an analysis a pile's rows stay in the caches of the thread that
//     wrote them; the piles of a share are taken one at a time, by its
//     thread and, once their own shares are done, by the others: a thread
//     that the system holds up delays only the pile it has in hand, and a
//     thread that the system has not started by the time the last pile is
//     handed out is not waited for (ThreadTeam::runShared);
//   - clears each pile's diagnostics before its body runs;
//   - catches every exception a body throws: a fault of the program (a
//     table index out of range) becomes that pile's internal-error status,
//     as on the calling thread, and the process goes on;
//   - ends early after a failure: a pile whose number is above that of a
//     pile already failed is skipped; piles below it still run, so the
//     lowest failing pile is found whatever the threads' timing (a loop
//     run with LoopEnd::EveryPile runs every pile all the same);
//   - afterwards, on the calling thread and in pile order, writes the
//     warning records of every pile up to the lowest failing one, sums the
//     failure counters and merges the not-closed and not-converged flags
//     of those piles (of every pile with LoopEnd::EveryPile; when none
//     failed, from the sums each thread made of its own piles as they
//     ended), and returns the status of the lowest
//     failing pile in its summary, the reason of its fault in the fault
//     detail of the tables it was given.
// So the reports and the status are the same at any thread count: they are
// those of the piles taken one after the other, stopping at the first
// failure.
//
// A loop runs on several threads only when its work pays for the waking
// and the joining of the threads: threadsForWork gives the count a loop
// of the group solver takes.
#pragma once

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
#include "pile/pile_work.hpp"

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

// How a loop over piles ends after a pile fails: at once (the piles after
// the lowest failing one are skipped), or only after every pile has run.
enum class LoopEnd { AtFirstFailure, EveryPile };

namespace detail {

// Records the fault of a body as the pile's internal-error status.
void bodyFault(model::Diagnostics& d, const char* what);

// Asks the memory of a pile's rows into the cache, without reading it.
inline void prefetchRows(const model::PileState& rows) {
  const char* const at = reinterpret_cast<const char*>(&rows);
  for (std::size_t offset = 0; offset < sizeof(model::PileState); offset += 64) __builtin_prefetch(at + offset);
}

// Refuses, on the calling thread, piles outside the pile slots.
void checkRange(int first, int last);

// The merge after the loop: see forEachPile.  `every`: the records and
// flags of every pile, not only of those up to the lowest failing one.
PileLoopSummary mergePiles(const PileLoopTables& out, int first, int last, int failed, bool every = false);

// The same merge after a loop in which no pile failed, from what the
// threads merged of their piles: the records of the piles, in pile order,
// only when some pile has any.
PileLoopSummary mergeShares(const PileLoopTables& out, int first, int last, Workspaces& works, int threads);

}  // namespace detail

// The pile segments a thread of a loop over piles needs at least for the
// loop to run faster on more threads than on one: below it the waking and
// joining of the threads cost more than the share of work they take.
// Measured with bench/quorl_pile_loop_bench (piles x segments at 1, 2, 4
// and 8 threads).
inline constexpr long kSegmentsPerThread = 1000;

// The threads a loop over the piles first .. last runs on: at most
// `threads`, and at most one for every kSegmentsPerThread segments of
// those piles (at least 1).
int threadsForWork(const model::Job& job, int first, int last, int threads);

// Runs body(job, p, PileState(p), work) for p = first .. last on `threads`
// threads (at least 1, at most one per pile); the rows and workspaces are
// those of out.store, which is the job's own.  The slots of the piles and
// the workspaces of the threads not made yet are made first, on the
// calling thread.
template <class Body>
[[nodiscard]] PileLoopSummary forEachPile(const model::Job& shared, const PileLoopTables& out, int first, int last,
                                          int threads, Body&& body, LoopEnd end = LoopEnd::AtFirstFailure) {
  const bool every = end == LoopEnd::EveryPile;
  detail::checkRange(first, last);
  if (threads > last - first + 1) threads = last - first + 1;
  if (threads < 1) threads = 1;
  if (first <= last) out.store.ensurePiles(last);
  model::PileStore& store = out.store;
  Workspaces& works = workspaces(store);
  works.ensureThreads(threads);
  // The lowest failing pile so far; last + 1 while none has failed.
  std::atomic<int> failed{last + 1};
  // The shares of the threads: runs of piles in pile order, the same for
  // the same piles and thread count.  The team's start and end order every
  // pile's writes before the merge, so the counters need no more order.
  const long count = last - first + 1;
  for (int k = 0; k < threads; ++k) {
    PileShare& s = works.share(k);
    s.next.store(first + static_cast<int>(count * k / threads), std::memory_order_relaxed);
    s.end = first + static_cast<int>(count * (k + 1) / threads);
    s.reports = {};
  }
  // Each thread takes the piles of its own share, then those left in the
  // others' shares; a thread that has not begun when the calling thread
  // has taken the last pile is let off.
  store.team().runShared(threads, [&](int thread) {
    PileWork& work = works.work(thread);
    PileReports merged;
    for (int j = 0; j < threads; ++j) {
      PileShare& share = works.share((thread + j) % threads);
      for (int p = share.next.fetch_add(1, std::memory_order_relaxed); p < share.end;
           p = share.next.fetch_add(1, std::memory_order_relaxed)) {
        if (!every && p > failed.load(std::memory_order_relaxed)) continue;
        model::PileState& pile = store.pile(p);
        // The rows of the share's next pile are asked into the cache while
        // this one runs: since the loop before, the rest of the share has
        // pushed them out of the thread's nearer caches.  A hint on their
        // addresses alone, nothing of them is read, so the thread that
        // takes that pile may be any.
        if (p + 1 < share.end) detail::prefetchRows(store.pile(p + 1));
        pile.diag.clear();
        try {
          body(shared, p, pile, work);
        } catch (const std::exception& e) {
          detail::bodyFault(pile.diag, model::faultText(shared, e).c_str());
        } catch (...) {
          detail::bodyFault(pile.diag, "unknown fault");
        }
        const model::Diagnostics& d = pile.diag;
        if (d.failed()) {
          int seen = failed.load(std::memory_order_relaxed);
          while (p < seen && !failed.compare_exchange_weak(seen, p, std::memory_order_relaxed)) {
          }
        }
        merged.add(d);
      }
    }
    works.share(thread).reports = merged;
  });
  // Without a failure every pile ran once and each thread merged its own;
  // after one, the piles up to the lowest failing one are merged here.
  const int lowest = failed.load();
  if (lowest > last) return detail::mergeShares(out, first, last, works, threads);
  return detail::mergePiles(out, first, last, lowest, every);
}

// The same on the job's own rows, workspaces, files and fault detail.
template <class Body>
[[nodiscard]] PileLoopSummary forEachPile(model::Job& job, int first, int last, int threads, Body&& body,
                                          LoopEnd end = LoopEnd::AtFirstFailure) {
  return forEachPile(job, {job.work, job.io, job.faultDetail}, first, last, threads, std::forward<Body>(body), end);
}

// The sum of the slots of the piles p = 1 .. last in pile order, whatever
// the threads: total(i) += slots[p - 1][i - 1].
template <class Slots, class Total>
void sumPilesUpTo(const Slots& slots, int last, Total& total) {
  for (int p = 1; p <= last; ++p) {
    const auto& v = slots[static_cast<std::size_t>(p - 1)];
    for (std::size_t i = 0; i < v.size(); ++i) total(static_cast<int>(i) + 1) += v[i];
  }
}

// The sum of per-pile slots after a loop: the piles p = 1 .. n below the
// lowest failing one (a failed pile and those after it add nothing).
template <class Slots, class Total>
void sumInPileOrder(const Slots& slots, const PileLoopSummary& s, int n, Total& total) {
  sumPilesUpTo(slots, s.failedPile != 0 ? s.failedPile - 1 : n, total);
}

// The sum of the slots of every pile p = 1 .. n, failed or not (after a
// loop run with LoopEnd::EveryPile).
template <class Slots, class Total>
void sumEveryPile(const Slots& slots, int n, Total& total) {
  sumPilesUpTo(slots, n, total);
}

}  // namespace quorl::pile
