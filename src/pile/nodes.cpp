// Finite-difference nodes of a pile and the nodes of each soil layer.
#include "pile/nodes.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "pile/axfdist.hpp"
#include "pile/threads.hpp"
#include "platform/thread_team.hpp"
#include "soil/pyframe.hpp"

namespace quorl::pile {
namespace {

constexpr std::int32_t kBelowDeepestLayer3D = status::BELOW_DEEPEST_LAYER;
constexpr std::int32_t kBelowDeepestLayer2D = status::BELOW_DEEPEST_LAYER_2D;
// Relative reach of rounding beyond the deepest bottom.
constexpr double kBottomRounding = 1e-9;

// Three empty records, then the three lines of the message.
constexpr platform::Layout kBelowDeepestLayer =
    R"f((///,5X,"**** FATAL ERROR ****",/,5X,"THE PILE LENGTH, ",E10.2,"(",A3,")",", EXTENDS BELOW THE",/,5X,"BOTTOM OF THE DEEPEST LAYER."))f";

void reportBelowDeepestLayer(const model::Job& job, double length, model::Diagnostics& d, std::int32_t code) {
  const std::string_view label = job.lbl.ULEN3;
  d.write(unit::RESFILE, kBelowDeepestLayer, {length, label});
  d.write(unit::RUNFILE, kBelowDeepestLayer, {length, label});
  d.fail(code);
}

void placeNodes(const model::Job& job, int pile, double head, model::PileState& T, std::int32_t code) {
  const auto& P = job.piles;
  const auto& S = job.soil;
  const int prop = P.PPROP(pile);
  const int N = job.props.PRINC(prop);
  const double L = job.props.PRLEN(prop);
  const int nl = S.NLAYWK;

  for (int l = 1; l <= nl; ++l) {
    T.NDLAYF(l) = 0;
    T.NDLAYL(l) = 0;
  }
  T.NODEDEP(1) = head;
  // A property without segments has no spacing; the echo refuses it, so
  // such a pile keeps its head node alone.
  if (N < 1) return;
  // The quotient prepareNodeTables stores in HINC(prop), formed alike.
  const double h = L / N;

  if (job.opt.IUSRPY == 1 && P.PPYCRV(pile) > 0) {
    for (int i = 1; i <= N; ++i) T.NODEDEP(i + 1) = T.NODEDEP(i) + h;
    return;
  }

  int l = 1;
  for (int i = 1; i <= N + 1; ++i) {
    if (i >= 2) {
      T.NODEDEP(i) = onDeepestBottom(job, T.NODEDEP(i - 1) + h);
      if (nl < 1 || T.NODEDEP(i) > S.ZLBOT(nl)) {
        reportBelowDeepestLayer(job, L, T.diag, code);
        return;
      }
    }
    if (l <= nl && S.ZLTOP(l) <= T.NODEDEP(i)) {
      T.NDLAYF(l) = i;
      ++l;
    }
  }
  T.NDLAYF(l) = N + 1;

  for (int k = 1; k <= nl; ++k) T.NDLAYL(k) = T.NDLAYF(k + 1) - 1;
  const double tip = T.NODEDEP(N + 1);
  for (int k = 1; k <= nl; ++k)
    if (tip <= S.ZLBOT(k)) T.NDLAYL(k) = N + 1;
  T.NDLAYL(nl) = N + 1;
}

}  // namespace

double onDeepestBottom(const model::Job& job, double X) {
  const auto& S = job.soil;
  if (S.NLAYWK < 1) return X;
  const double bottom = S.ZLBOT(S.NLAYWK);
  if (X > bottom && X - bottom <= kBottomRounding * std::max(1.0, std::abs(bottom))) return bottom;
  return X;
}

void prepareNodeTables(model::Job& job) {
  const auto& R = job.props;
  for (int prop = 1; prop <= model::kPropRows; ++prop)
    if (R.PRINC(prop) >= 1) job.nodes.HINC(prop) = R.PRLEN(prop) / R.PRINC(prop);
  auto& S = job.soil;
  if (S.NLAYWK >= 1 && S.NLAYWK <= model::cap::NLAYER) S.ZLTOP(S.NLAYWK + 1) = S.ZLBOT(S.NLAYWK);
  ++job.inputRevision;
  reserveCurveRecords(job);
}

void reserveCurveRecords(model::Job& job) {
  const auto& P = job.piles;
  const int nl = std::clamp(job.soil.NLAYWK, 0, model::kNodeLayers);
  // A node loop visits every node of the pile once, a node shared by two
  // layers twice, and the head once more in the cap pass.  A visit keeps of
  // its curve pu, ES0, the depth factors and the slots its model reads at
  // a deflection: room for the model of the job's layers that reads most.
  int slots = 0;
  for (int l = 1; l <= nl; ++l) {
    const soil::SoilModel* m = soil::modelOf(job.soil.LAYTYPE(l));
    if (m) slots = std::max(slots, soil::recordedSlots(*m));
  }
  const int perVisit = 4 + slots;
  // The nodes of the record of pile p, 0 for none; the embedded cap as the
  // virtual pile is in the slot after the piles.
  const int piles = std::clamp(P.NPILES, 0, model::kPileSlots - 1);
  const auto nodesOf = [&](int p) {
    if (p == piles + 1) return job.opt.ICAPOPT >= 1 ? model::kNodeSlots : 0;
    if (job.opt.IUSRPY == 1 && P.PPYCRV(p) > 0) return 0;  // the pile's curves are the user's
    const int prop = P.PPROP(p);
    if (prop < 1 || prop > model::kPropRows) return 0;
    const int N = std::min(job.props.PRINC(prop), model::kNodeSlots - 1);
    return N >= 1 ? N + 1 : 0;
  };
  const auto room = [&](int nodes) {
    const int visits = nodes + nl + 1;
    return model::PyCurveCache::roomBytes(visits, visits * perVisit, nl, nodes);
  };
  // The records of every pile in one block, pile after pile: its curve
  // record and the t-z and q-w tables of its axial force distribution.
  const bool distributes = distributionAsked(job);
  std::size_t bytes = 0;
  for (int p = 1; p <= piles + 1; ++p) {
    if (const int nodes = nodesOf(p); nodes > 0) bytes += room(nodes);
    if (keepsAxialRecord(job, p, distributes)) bytes += model::AxialRecord::kRoomBytes;
  }
  model::RecordArena& arena = job.work.records();
  arena.reserve(bytes);
  // Its pages first written side by side, on the threads of the first
  // analysis, before the records are made in it one after the other.
  platform::touchPages(job.work.team(), firstAnalysisThreads(job, piles), arena.room(),
                       std::min(arena.roomBytes(), bytes));
  for (int p = 1; p <= piles + 1; ++p) {
    const int nodes = nodesOf(p);
    const bool axial = keepsAxialRecord(job, p, distributes);
    if (nodes <= 0 && !axial) continue;
    model::PileState& state = job.work.pile(p);
    if (nodes > 0) {
      const int visits = nodes + nl + 1;
      state.pyCache.reserve(arena, visits, visits * perVisit, nl, nodes);
    }
    if (axial) state.axialRecord.reserve(arena);
  }
}

void NODE2D(const model::PileEvaluation& c) {
  placeNodes(c.job, c.pile, c.job.piles.XHEAD(c.pile), c.state, kBelowDeepestLayer2D);
}

void NODE(const model::PileEvaluation& c) {
  placeNodes(c.job, c.pile, c.job.piles.XPILE(c.pile), c.state, kBelowDeepestLayer3D);
}

}  // namespace quorl::pile
