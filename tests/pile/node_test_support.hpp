// Helpers of the node tests: a job whose soil layers and piles a test sets
// directly, with the results file and the run log open on temporary files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "pile/nodes.hpp"
#include "soil/soil_test_support.hpp"
#include "support/serial_calls.hpp"

namespace quorl::test {

struct Layer {
  double top, bottom;
};

class NodeJob : public SoilJob {
 protected:
  void SetUp() override {
    SoilJob::SetUp();
    job->lbl.ULEN3 = " IN";
  }

  // The working layer tables; ZLTOP(NLAYWK + 1) as the echo prepares it.
  void layers(std::initializer_list<Layer> list) {
    auto& S = job->soil;
    int l = 0;
    for (const Layer& x : list) {
      ++l;
      S.ZLTOP(l) = x.top;
      S.ZLBOT(l) = x.bottom;
      S.LAYTYPE(l) = 1;
    }
    S.NLAYWK = l;
    if (l > 0) S.ZLTOP(l + 1) = S.ZLBOT(l);
  }

  // Pile p of property prop, its head at X = head in both head tables, the
  // property L long in N segments.
  void pile(int p, int prop, double head, double L, int N) {
    auto& P = job->piles;
    if (P.NPILES < p) P.NPILES = p;
    P.PPROP(p) = prop;
    P.XHEAD(p) = head;
    P.XPILE(p) = head;
    job->props.PRLEN(prop) = L;
    job->props.PRINC(prop) = N;
  }

  // Fills the pile's rows with values no node routine writes.
  void dirty(int p) {
    auto& T = job->work.pile(p);
    for (int i = 1; i <= model::kNodeSlots; ++i) T.NODEDEP(i) = -999.0;
    for (int l = 1; l <= model::kNodeLayers; ++l) {
      T.NDLAYF(l) = 99;
      T.NDLAYL(l) = 99;
    }
  }

  std::vector<std::int32_t> first(int p) const {
    std::vector<std::int32_t> v;
    for (int l = 1; l <= job->soil.NLAYWK; ++l) v.push_back(job->work.pile(p).NDLAYF(l));
    return v;
  }
  std::vector<std::int32_t> last(int p) const {
    std::vector<std::int32_t> v;
    for (int l = 1; l <= job->soil.NLAYWK; ++l) v.push_back(job->work.pile(p).NDLAYL(l));
    return v;
  }
};

// The node routines on the calling thread, on the pile's own rows: their
// messages written at once, their status joining the status word.
inline void NODE2D(model::Job& job, int p, std::int32_t& status) {
  onPile(job, job.work.pile(p), status, [&](model::PileState& s) { pile::NODE2D({job, p, s, {}}); });
}
inline void NODE(model::Job& job, int p, std::int32_t& status) {
  onPile(job, job.work.pile(p), status, [&](model::PileState& s) { pile::NODE({job, p, s, {}}); });
}

}  // namespace quorl::test
