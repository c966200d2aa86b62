// How the pile solutions of a group-force evaluation end.
//
// The lateral solution of a pile iterates its soil moduli until no
// deflection moves by the pile tolerance: the closed solution is exact only
// to that tolerance, and where the closure takes one solve more or less the
// pile force jumps by up to its closure error.  A difference tangent whose
// perturbed solutions straddle such a jump measures the jump, not the
// stiffness.  So the evaluation at the cap displacement U records, for every
// pile, the number of solves in which it closed, and the tangent's
// evaluations around U make exactly as many: they differ from the solution
// at U only by the perturbation.
//
// Within a load step the iterations' own evaluations never let a pile close
// in fewer solves than it took earlier in the step.  Without that rule the
// iterates of a step can settle into a cycle across such a jump: the cap
// increments stay at the size of the closure error while the test,
// relative to the step's own small movement, asks for less.  With it the
// counts can only grow, a finite number of times, and the iterations of a
// step converge on one smooth pile response; each solution is still closed
// to the pile tolerance.  The counts are forgotten at every step start.
#pragma once

#include <cstdint>
#include <vector>

#include "group/solution.hpp"
#include "model/evaluation.hpp"
#include "model/job.hpp"
#include "pile/llp2d.hpp"
#include "pile/pile_loop.hpp"
#include "pile/threads.hpp"

namespace quorl::group {

enum class Closure : std::int32_t {
  ToTolerance = 0,      // every pile iterates to closure; its count is recorded
  AtLeastRecorded = 1,  // to closure, but not before the recorded count; recorded
  SameSolves = 2,       // exactly the recorded count; nothing recorded
};

// What the pile solutions of a group routine that makes several loops over
// the piles came to (the cap's soil, its differences): the run status of
// the first failure, at which the routine ends (0: none), and whether some
// pile solution did not close, which fails the iteration as one of the
// group force's own does.
struct [[nodiscard]] EvaluationStatus {
  std::int32_t status = 0;
  bool notClosed = false;

  bool failed() const { return status != 0; }
  // With a later evaluation or loop added: its status when none is set.
  void add(const EvaluationStatus& e) {
    if (status == 0) status = e.status;
    notClosed = notClosed || e.notClosed;
  }
  void add(const pile::PileLoopSummary& s) { add(EvaluationStatus{s.status, s.notClosed}); }
};

// The steps of a difference tangent: for the translations and for the
// rotations.
struct DifferenceSteps {
  double translation = 0;
  double rotation = 0;
};

// The pile solution's ending for pile p under `closure`, from the recorded
// count n (0: none recorded, the pile closes on its own).
inline void closureOf(Closure closure, std::int32_t n, std::int32_t& fixedSolves, std::int32_t& minSolves) {
  fixedSolves = closure == Closure::SameSolves ? n : 0;
  minSolves = closure == Closure::AtLeastRecorded ? n : 0;
}

// The per-pile counts, sized for n piles on the calling thread.
inline std::vector<std::int32_t>& closureCounts(const Solution& sol, int n) {
  auto& v = sol.grp.pileSolves;
  if (static_cast<int>(v.size()) < n) v.resize(static_cast<std::size_t>(n), 0);
  return v;
}

// Forgets the recorded counts (at the start of a load step).
inline void clearClosureCounts(const Solution& sol) {
  for (auto& n : sol.grp.pileSolves) n = 0;
}

// What a group-force or tangent loop over the n piles of the group sets up
// on the calling thread before it starts: the thread count of the loop
// (SETTHREADS, then as many as its work can use), the start of its wall
// time, the per-pile slots grown to n, the result rows of a pass that
// records (when asked), the counts of solves, and the evaluation the piles
// receive, with the cap movement at which user p-y curves read the cap
// resistance.
struct PileLoopStart {
  int n = 0;
  std::int32_t threads = 0;
  double start = 0;
  std::int32_t* solves = nullptr;
  Closure closure = Closure::ToTolerance;
  bool same = false;  // the piles close in the recorded counts of solves
  model::Evaluation ev;
  model::ResultStore* store = nullptr;  // where a pass that records stores the piles' rows

  template <class Slots>
  PileLoopStart(const Solution& sol, Slots& slots, Closure c, const model::Evaluation& e, double capMove,
                bool resultRows)
      : n(sol.job.piles.NPILES), closure(c), ev(e) {
    auto& t = sol.timing;
    const std::int32_t most = pile::SETTHREADS(t, sol.job.ctl.NTHREQ, t.NPROCS, n, false);
    start = sol.job.clock->wallSeconds();
    if (static_cast<int>(slots.size()) < n) slots.resize(static_cast<std::size_t>(n));
    if (resultRows && e.pass != model::Pass::Solve) {
      sol.results.ensurePiles(n);
      store = &sol.results;
    }
    solves = closureCounts(sol, n).data();
    same = c == Closure::SameSolves;
    ev.CAPMOVE = capMove;
    threads = pile::threadsForWork(sol.job, 1, n, most);
  }

  // The lateral solution of pile p in the loop, on its thread: its result
  // rows, and its ending under the recorded count of solves (closureOf).
  // Unless the piles close in the recorded counts (SameSolves) the count
  // is cleared, and closed() records the new one of a pile that closed.
  pile::LateralPile lateral(const model::Job& jb, int p, model::PileState& state, pile::PileWork& work) const {
    const std::int32_t recorded = solves[p - 1];
    if (!same) solves[p - 1] = 0;
    pile::LateralPile lp{{jb, p, state, ev}, work, store ? &store->pile(p) : nullptr};
    closureOf(closure, recorded, lp.fixedSolves, lp.minSolves);
    return lp;
  }
  void closed(int p, bool isClosed, const pile::PileWork& work) const {
    if (!same && isClosed) solves[p - 1] = work.lateral.solves;
  }

  // The loop's wall time on the solution time (TPARAL); with `byPass`
  // that of a recording or stiffness pass on the print time (TPRINT)
  // instead.  The three-dimensional group force puts every pass on the
  // solution time.
  void end(const Solution& sol, bool byPass) const {
    const double elapsed = sol.job.clock->wallSeconds() - start;
    if (!byPass || ev.pass == model::Pass::Solve) sol.timing.TPARAL += elapsed;
    else sol.timing.TPRINT += elapsed;
  }
};

}  // namespace quorl::group
