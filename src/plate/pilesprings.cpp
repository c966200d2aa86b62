#include <cmath>

#include "group/group3d.hpp"
#include "group/pilestf.hpp"
#include "group/solver_records.hpp"
#include "model/unit_table.hpp"
#include "pile/threads.hpp"
#include "pile/pile_loop.hpp"
#include "pile/pilesol.hpp"
#include "plate/element_lib.hpp"
#include "plate/festiff.hpp"

namespace quorl::plate {

namespace {

constexpr int NDOFN = PlateControl::NDOFN;

constexpr platform::Layout kPlateDisp = R"(("DDD  ",7E13.5))";
constexpr platform::Layout kHeadDisp = R"(("DD2  ",7E13.5))";
constexpr platform::Layout kRowTK = R"(("SS2  ",I5,7E13.5))";
constexpr platform::Layout kRowKP = R"(("SS   ",I5,7E13.5))";

double at(const pile::Mat6& A, int i, int j) { return A(6 * (j - 1) + i); }

void writeVector(platform::FileUnits& io, const platform::Layout& layout, const Vec6& v) {
  io.write(plateunit::TRACE, layout, {v(1), v(2), v(3), v(4), v(5), v(6)});
}

void writeRows(platform::FileUnits& io, const platform::Layout& layout, const pile::Mat6& A) {
  for (std::int32_t i = 1; i <= 6; ++i)
    io.write(plateunit::TRACE, layout, {i, at(A, i, 1), at(A, i, 2), at(A, i, 3), at(A, i, 4), at(A, i, 5), at(A, i, 6)});
}

}  // namespace

pile::Mat6 TPLT() {
  pile::Mat6 T;
  T.fill(0.0);
  auto set = [&](int i, int j, double v) { T(6 * (j - 1) + i) = v; };
  set(1, 3, 1.0);
  set(2, 2, 1.0);
  set(3, 1, -1.0);
  set(4, 5, -1.0);
  set(5, 6, 1.0);
  set(6, 4, -1.0);
  return T;
}

PileGroupSprings::PileGroupSprings(model::Job& job, platform::FileUnits& io)
    : job_(job), io_(io), T_(TPLT()), slots_(static_cast<std::size_t>(std::max(job.piles.NPILES, 0))) {
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) TT_(6 * (j - 1) + i) = T_(6 * (i - 1) + j);
}

std::int32_t PileGroupSprings::pileCount() const { return job_.piles.NPILES; }

// The deck reader refuses more pile points than piles.
PileGroupSprings::Slot& PileGroupSprings::slot(int p) {
  if (p < 1 || p > static_cast<int>(slots_.size())) throwTableIndex(p, 1, static_cast<long>(slots_.size()));
  return slots_[static_cast<std::size_t>(p - 1)];
}

Fault PileGroupSprings::interpolate(PlateContext& ctx, const PlateDeck& deck, int p, const Array2<double>& ASDIS,
                                    const Array2<double>* TSDIS) {
  Slot& s = slot(p);
  s.N.fill(0.0);
  s.uplate.fill(0.0);
  const int e = deck.PILEL(p);
  if (e >= 1) {
    const int nn = deck.c.NNODE;
    if (Fault f = SHAPE2D(ctx, deck.PILXY(1, p), deck.PILXY(2, p), nn)) return Fault::ofElement(f.kind, e);
    for (int k = 1; k <= nn; ++k) {
      s.N(k) = ctx.SHPVAL(k);
      const int node = deck.ELNODE(k, e);
      for (int d = 1; d <= NDOFN; ++d)
        s.uplate(d) += s.N(k) * (ASDIS(d, node) + (TSDIS != nullptr ? (*TSDIS)(d, node) : 0.0));
    }
  }
  group::times6(TT_, s.uplate, s.upile);
  return {};
}

Fault PileGroupSprings::solve(int n, bool tangent, bool warnings) {
  if (n < 1) return {};
  slot(n);  // every point has its pile's slot
  auto& t = job_.timing;
  const std::int32_t threads = pile::SETTHREADS(t, job_.ctl.NTHREQ, t.NPROCS, n, false);
  const double start = job_.clock->wallSeconds();
  Slot* slots = slots_.data();
  const pile::PileLoopSummary sum = pile::forEachPile(
      job_, 1, n, pile::threadsForWork(job_, 1, n, threads),
      [slots, tangent, warnings](const model::Job& jb, int p, model::PileState& state, pile::PileWork& work) {
        Slot& s = slots[p - 1];
        // A solving pass without soil movement (load fraction 0) or embedded
        // cap (no cap movement); the pile-head curve failures write their
        // warnings in the pass at the final displacements only.
        model::Evaluation eval;
        eval.warnings = warnings;
        pile::LateralPile c{{jb, p, state, eval}, work, nullptr};
        pile::PILESOL(c, s.F, s.upile);
        if (!tangent || state.diag.failed()) return;
        // The tangent's solutions make the solves of the one just made at
        // the head (when it closed), twelve more.
        if (!state.diag.notClosed) c.fixedSolves = work.lateral.solves;
        group::PILESTF(c, s.K, s.upile);
      });
  t.TPARAL += job_.clock->wallSeconds() - start;
  solutions_ = static_cast<std::int64_t>(n) * (tangent ? 13 : 1);
  fails_ = {sum.NFAILB, sum.NFAILP, sum.NFAILT};
  if (sum.failedPile != 0) return Fault::ofPile(sum.failedPile, sum.status);
  return {};
}

Fault PileGroupSprings::solvePiles(PlateContext& ctx, const PlateDeck& deck, const Array2<double>& ASDIS,
                                   const Array2<double>& TSDIS) {
  const int n = deck.c.NCTSTI;
  for (int p = 1; p <= n; ++p)
    if (Fault f = interpolate(ctx, deck, p, ASDIS, &TSDIS)) return f;
  return solve(n, true, false);
}

Fault PileGroupSprings::addToElement(PlateContext& ctx, const PlateDeck& deck, int e, Array2<double>& ERESID) {
  const int nn = deck.c.NNODE;
  const bool trace = ctx.traced && io_.isOpen(plateunit::TRACE);
  for (int p = 1; p <= deck.c.NCTSTI; ++p) {
    if (deck.PILEL(p) != e) continue;
    const Slot& s = slot(p);
    pile::Mat6 TK, KP;
    group::product6(T_, s.K, TK);
    group::product6(TK, TT_, KP);
    Vec6 fp;
    group::times6(T_, s.F, fp);
    if (trace) {
      writeVector(io_, kPlateDisp, s.uplate);
      writeVector(io_, kHeadDisp, s.upile);
      writeRows(io_, kRowTK, TK);
      writeRows(io_, kRowKP, KP);
    }
    // The pile's force on the plate, N_k fp, and its stiffness shared among
    // the nodes, -N_k KP on each node's own block.
    for (int k = 1; k <= nn; ++k)
      for (int r = 1; r <= NDOFN; ++r)
        for (int c = 1; c <= NDOFN; ++c) {
          const double kp = at(KP, r, c);
          if (std::fabs(kp) < kTiny) continue;
          ctx.ELK(NDOFN * (k - 1) + r, NDOFN * (k - 1) + c) -= s.N(k) * kp;
        }
    for (int d = 1; d <= NDOFN; ++d) {
      if (std::fabs(fp(d)) < kTiny) continue;
      for (int k = 1; k <= nn; ++k) ERESID(NDOFN * (k - 1) + d, e) += s.N(k) * fp(d);
    }
  }
  return {};
}

Fault PileGroupSprings::FEPILOUT(PlateContext& ctx, const PlateDeck& deck, const Array2<double>& ASDIS,
                                 std::int32_t ITER) {
  const int n = deck.c.NCTSTI;
  if (deck.c.KPILRES < 1 || n < 1) return {};
  const bool trace = io_.isOpen(plateunit::TRACE);
  if (trace) io_.writeFree(plateunit::TRACE, {"ITER = ", ITER});
  for (std::int32_t p = 1; p <= n; ++p) {
    if (Fault f = interpolate(ctx, deck, p, ASDIS, nullptr)) return f;
    if (!trace) continue;
    const Slot& s = slot(p);
    io_.writeFree(plateunit::TRACE, {p});
    writeVector(io_, kPlateDisp, s.uplate);
    writeVector(io_, kHeadDisp, s.upile);
  }
  // The piles that go past the ends of their axial or torque-rotation
  // curves at the final displacements are told as the rigid cap tells
  // them after its stepping: their warning blocks, counted, on the pile
  // warning scratch file during the pass, then the summaries and the
  // blocks on the plate listing and the run log.
  auto& io = job_.io;
  io.open(unit::WARNSCR, job_.names.file(rec::WARNSCR));
  io.truncate(unit::WARNSCR);
  const Fault f = solve(n, false, true);
  io.close(unit::WARNSCR);
  if (f) return f;
  group::copyPileWarnings(io, job_, plateunit::LISTING, fails_.NFAILB, fails_.NFAILP, fails_.NFAILT, false);
  return {};
}

}  // namespace quorl::plate
