#include "group/pilestf.hpp"

#include "pile/pilesol.hpp"

namespace quorl::group {

DifferenceSteps pileSteps(const model::Job& job) {
  return {job.opt.IUNITS == 2 ? 2.539999998986295e-09 : 1.0000000116860974e-07, 9.999999864239723e-12};
}

void PILESTF(const pile::LateralPile& c, pile::Mat6& K, const Vec6& u) {
  const DifferenceSteps h = pileSteps(c.job);
  const double ht = h.translation, hr = h.rotation;
  Vec6 w = u, F;
  // Without a count of solves from the caller, the solution at u sets it:
  // each perturbed solution makes as many solves as that one took to
  // close, so that their differences are those of one smooth function of
  // the head displacement.  A solution at u that does not close leaves
  // the others to close on their own.
  // The tangent's solutions record nothing, whatever the evaluation's pass.
  pile::LateralPile s = c;
  s.eval.pass = pile::Pass::Solve;
  pile::LateralPile d = s;
  if (c.fixedSolves == 0) {
    const bool before = c.state.diag.notClosed;
    pile::PILESOL(s, F, w);
    if (!c.state.diag.failed() && c.state.diag.notClosed == before) d.fixedSolves = c.work.lateral.solves;
  }
  // All forward solutions, then all backward ones, so that the pile's
  // warnings come in that order.
  pile::Mat6 Fplus;
  for (int j = 1; j <= 6; ++j) {
    w(j) = u(j) + (j <= 3 ? ht : hr);
    pile::PILESOL(d, F, w);
    w(j) = u(j);
    for (int i = 1; i <= 6; ++i) Fplus(6 * (j - 1) + i) = F(i);
  }
  for (int j = 1; j <= 6; ++j) {
    const double hj = j <= 3 ? ht : hr;
    w(j) = u(j) - hj;
    pile::PILESOL(d, F, w);
    w(j) = u(j);
    for (int i = 1; i <= 6; ++i) K(6 * (j - 1) + i) = ((Fplus(6 * (j - 1) + i) - F(i)) / hj) * 0.5;
  }
}

}  // namespace quorl::group
