/*
 * Chooses the result stage from the loop's modes, and puts the accepted state's solve counts back
 * for the recording pass or warns when its forces do not balance.
 */
#include "group/cap_newton.hpp"

#include <algorithm>

namespace quorl::group {

Closure AcceptedBalance::closure(const Solution& sol, bool accepted, int piles) const {
  if (!accepted) return Closure::ToTolerance;
  auto& v = closureCounts(sol, piles);
  // Zeroing first leaves no stale count beyond the saved list: 3 saved counts in 5 places end in
  // two zeros.
  std::fill(v.begin(), v.end(), 0);
  std::copy(solves.begin(), solves.begin() + static_cast<std::ptrdiff_t>(std::min(solves.size(), v.size())), v.begin());
  return Closure::SameSolves;
}

ResultStage resultStageOf(const model::Job& job) {
  // Tested first, so KDOFMODE 2 wins even when KESTMODE is 1.
  if (job.loop.KDOFMODE == 2) return ResultStage::Flexibility;
  if (job.grp.KESTMODE == 1) return ResultStage::EstimationTrial;
  return ResultStage::CapTables;
}

void AcceptedBalance::warn(const Solution& sol, bool accepted, bool twoD) const {
  if (!accepted || balanced) return;
  warnUnbalanced(sol, residual.component, residual.value, residual.ratio, twoD);
}

}  // namespace quorl::group
