// Finite-difference nodes of a pile and the nodes of each soil layer.
#include "pile/nodes.hpp"

#include <mutex>
#include <string_view>

#include "model/unit_table.hpp"
#include "model/status_codes.hpp"
#include "model/status_word.hpp"

namespace quorl::pile {
namespace {

constexpr std::int32_t kBelowDeepestLayer3D = status::BELOW_DEEPEST_LAYER;
constexpr std::int32_t kBelowDeepestLayer2D = status::BELOW_DEEPEST_LAYER_2D;

// Three empty records, then the three lines of the message.
constexpr platform::Layout kBelowDeepestLayer =
    R"f((///,5X,"**** FATAL ERROR ****",/,5X,"THE PILE LENGTH, ",E10.2,"(",A3,")",", EXTENDS BELOW THE",/,5X,"BOTTOM OF THE DEEPEST LAYER."))f";

void reportBelowDeepestLayer(model::Job& job, double length, std::int32_t& status, std::int32_t code) {
  {
    std::lock_guard<std::mutex> lock(job.warningLock);
    const std::string_view label = job.lbl.ULEN3;
    job.io.write(unit::RESFILE, kBelowDeepestLayer, {length, label});
    job.io.write(unit::RUNFILE, kBelowDeepestLayer, {length, label});
  }
  model::storeStatus(status, code);
}

void placeNodes(model::Job& job, int pile, double head, std::int32_t& status, std::int32_t code) {
  const auto& P = job.piles;
  const auto& S = job.soil;
  auto& T = job.nodes;
  const int prop = P.PPROP(pile);
  const int N = job.props.PRINC(prop);
  const double L = job.props.PRLEN(prop);
  const int nl = S.NLAYWK;

  for (int l = 1; l <= nl; ++l) {
    T.NDLAYF(pile, l) = 0;
    T.NDLAYL(pile, l) = 0;
  }
  T.NODEDEP(pile, 1) = head;
  // A property without segments has no spacing; the echo refuses it, so
  // such a pile keeps its head node alone.
  if (N < 1) return;
  // The quotient prepareNodeTables stores in HINC(prop), formed alike.
  const double h = L / N;

  if (job.opt.IUSRPY == 1 && P.PPYCRV(pile) > 0) {
    for (int i = 1; i <= N; ++i) T.NODEDEP(pile, i + 1) = T.NODEDEP(pile, i) + h;
    return;
  }

  int l = 1;
  for (int i = 1; i <= N + 1; ++i) {
    if (i >= 2) {
      T.NODEDEP(pile, i) = T.NODEDEP(pile, i - 1) + h;
      if (nl < 1 || T.NODEDEP(pile, i) > S.ZLBOT(nl)) {
        reportBelowDeepestLayer(job, L, status, code);
        return;
      }
    }
    if (l <= nl && S.ZLTOP(l) <= T.NODEDEP(pile, i)) {
      T.NDLAYF(pile, l) = i;
      ++l;
    }
  }
  T.NDLAYF(pile, l) = N + 1;

  for (int k = 1; k <= nl; ++k) T.NDLAYL(pile, k) = T.NDLAYF(pile, k + 1) - 1;
  const double tip = T.NODEDEP(pile, N + 1);
  for (int k = 1; k <= nl; ++k)
    if (tip <= S.ZLBOT(k)) T.NDLAYL(pile, k) = N + 1;
  T.NDLAYL(pile, nl) = N + 1;
}

}  // namespace

void prepareNodeTables(model::Job& job) {
  const auto& R = job.props;
  for (int prop = 1; prop <= model::kPropRows; ++prop)
    if (R.PRINC(prop) >= 1) job.nodes.HINC(prop) = R.PRLEN(prop) / R.PRINC(prop);
  auto& S = job.soil;
  if (S.NLAYWK >= 1 && S.NLAYWK <= model::cap::NLAYER) S.ZLTOP(S.NLAYWK + 1) = S.ZLBOT(S.NLAYWK);
}

void NODE2D(model::Job& job, int pile, std::int32_t& status) {
  placeNodes(job, pile, job.piles.XHEAD(pile), status, kBelowDeepestLayer2D);
}

void NODE(model::Job& job, int pile, std::int32_t& status) {
  placeNodes(job, pile, job.piles.XPILE(pile), status, kBelowDeepestLayer3D);
}

}  // namespace quorl::pile
