#include "group/pilestf.hpp"

#include <algorithm>

#include "pile/pilesol.hpp"

namespace quorl::group {

void pileSteps(const model::Job& job, int pile, double& ht, double& hr) {
  const double floor = 100.0 * job.ctl.TOLPILE;
  ht = std::max(job.opt.IUNITS == 2 ? 2.539999998986295e-09 : 1.0000000116860974e-07, floor);
  hr = 9.999999864239723e-12;
  // A pile without a length keeps the fixed rotation step.
  const double L = job.props.PRLEN(job.piles.PPROP(pile));
  if (L > 0.0) hr = std::max(hr, ht / L);
}

void PILESTF(const pile::LateralPile& c, pile::Mat6& K, const Vec6& u) {
  double ht = 0.0, hr = 0.0;
  pileSteps(c.job, c.pile, ht, hr);
  // All forward solutions, then all backward ones, so that the pile's
  // warnings come in that order.
  Vec6 w = u, F;
  pile::Mat6 Fplus;
  for (int j = 1; j <= 6; ++j) {
    w(j) = u(j) + (j <= 3 ? ht : hr);
    pile::PILESOL(c, pile::Pass::Solve, F, w);
    w(j) = u(j);
    for (int i = 1; i <= 6; ++i) Fplus(6 * (j - 1) + i) = F(i);
  }
  for (int j = 1; j <= 6; ++j) {
    const double hj = j <= 3 ? ht : hr;
    w(j) = u(j) - hj;
    pile::PILESOL(c, pile::Pass::Solve, F, w);
    w(j) = u(j);
    for (int i = 1; i <= 6; ++i) K(6 * (j - 1) + i) = ((Fplus(6 * (j - 1) + i) - F(i)) / hj) * 0.5;
  }
}

}  // namespace quorl::group
