#include "group/group3d.hpp"

#include "group/embedded_cap.hpp"
#include "group/matrix.hpp"
#include "group/pilestf.hpp"
#include "pile/threads.hpp"
#include "pile/llp2d.hpp"
#include "pile/pilesol.hpp"

namespace quorl::group {

void times6(const Mat6x6& A, const Vec6& x, Vec6& y) { MATV6(values(y), values(A), values(x)); }

// The columns of B are the vectors of the product.
void product6(const Mat6x6& A, const Mat6x6& B, Mat6x6& C) {
  MATV6N(std::span<double>(C.raw(), 36), values(A), std::span<const double>(B.raw(), 36), 6);
}

pile::PileLoopSummary FVEC(const Solution& sol, Vec6& F, const Vec6& U, Closure closure,
                           const model::Evaluation& ev) {
  F.fill(0.0);
  // The cap's horizontal movement at which the user p-y curves of the
  // piles read the cap resistance: that of the latest passive load.
  const PileLoopStart L(sol, sol.grp.pileForce6, closure, ev, sol.grp.CAPMOVE, true);
  std::array<double, 6>* out = sol.grp.pileForce6.data();
  const Vec6 Uc = U;  // one copy that every thread reads

  pile::PileLoopSummary sum = pile::forEachPile(
      sol.job, sol.piles(), 1, L.n, L.threads,
      [&, out](const model::Job& jb, int p, model::PileState& state, pile::PileWork& work) {
        std::array<double, 6>& slot = out[p - 1];
        slot.fill(0.0);
        pile::Mat6 TT, T, RT, R;
        pile::PTRANS(jb.piles, p, TT, T, RT, R);
        Vec6 u, f, fo;
        times6(T, Uc, u);
        pile::LateralPile lp = L.lateral(jb, p, state, work);
        pile::PILESOL(lp, f, u);
        if (state.diag.failed()) return;
        L.closed(p, !state.diag.notClosed, work);
        times6(TT, f, fo);
        for (int i = 1; i <= 6; ++i) slot[static_cast<std::size_t>(i - 1)] = fo(i);
      });
  pile::sumInPileOrder(sol.grp.pileForce6, sum, L.n, F);
  // The piles' cap values of this evaluation, for the passive resistance
  // of an embedded cap (the tangent's evaluations leave them alone).
  if (sol.job.opt.ICAPOPT >= 1) keepCapMeans(sol, U);
  L.end(sol, false);
  return sum;
}

pile::PileLoopSummary STIFF(const Solution& sol, Mat6x6& K, const Vec6& U, Closure closure,
                            const model::Evaluation& ev) {
  K.fill(0.0);
  const PileLoopStart L(sol, sol.grp.pileStiff, closure, ev, sol.grp.CAPMOVE, false);
  const int n = L.n;
  std::array<double, 36>* out = sol.grp.pileStiff.data();
  const std::int32_t* solves = L.solves;
  const bool same = L.same;
  const Vec6 Uc = U;
  const model::Evaluation e = L.ev;

  pile::PileLoopSummary sum = pile::forEachPile(
      sol.job, sol.piles(), 1, n, L.threads,
      [out, &Uc, solves, same, e](const model::Job& jb, int p, model::PileState& state, pile::PileWork& work) {
        std::array<double, 36>& slot = out[p - 1];
        slot.fill(0.0);
        pile::Mat6 TT, T, RT, R, Kp, KT, Kc;
        pile::PTRANS(jb.piles, p, TT, T, RT, R);
        Vec6 u;
        times6(T, Uc, u);
        pile::LateralPile lp{{jb, p, state, e}, work, nullptr};
        if (same) lp.fixedSolves = solves[p - 1];
        // A pile whose solutions fail still adds its tangent: the status
        // is the caller's to test.
        PILESTF(lp, Kp, u);
        product6(Kp, T, KT);
        product6(TT, KT, Kc);
        for (int i = 1; i <= 36; ++i) slot[static_cast<std::size_t>(i - 1)] = Kc(i);
      },
      pile::LoopEnd::EveryPile);
  pile::sumEveryPile(sol.grp.pileStiff, n, K);
  L.end(sol, true);
  return sum;
}

}  // namespace quorl::group
