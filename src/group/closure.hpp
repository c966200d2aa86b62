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
#include "model/job.hpp"

namespace quorl::group {

enum class Closure : std::int32_t {
  ToTolerance = 0,      // every pile iterates to closure; its count is recorded
  AtLeastRecorded = 1,  // to closure, but not before the recorded count; recorded
  SameSolves = 2,       // exactly the recorded count; nothing recorded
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

}  // namespace quorl::group
