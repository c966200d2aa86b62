// The replay of a pile's record of its curves node by node (see
// soil/pyframe.cpp for the record): the same visits in the same order as
// PYGEN's replay, with what PYGEN does around them, but taken up to a node
// at a time, so that a caller can hand each node its deflection and read
// its modulus before the next node is needed.  The lateral solves evaluate
// the curve of node i a couple of rows ahead of row i of their
// elimination, where the evaluation runs while the elimination waits for
// the divisions of the rows before.
//
// A replay node by node serves an evaluation in analysis whose record
// serves (as PYGEN would replay it) and whose visits run down the nodes
// (each visit's node at or below the one before, no layer of user curves):
// then every visit of a node comes before those of the nodes below it, and
// once through(L) has returned the moduli, movement forces and reactions of
// nodes 1 to L are those PYGEN leaves, bit for bit.  The deflection a.Y(L)
// and the soil movement of node L must be in place before through(L).
#pragma once

#include <cstddef>
#include <optional>

#include "model/py_cache.hpp"
#include "soil/py_replay.hpp"
#include "soil/pyframe.hpp"

namespace quorl::soil {

class PyNodeReplay {
 public:
  // Starts the replay of the evaluation c of property IPROP in analysis
  // mode on the arrays a (held to finish()); false when it cannot serve the
  // evaluation, which PYGEN then makes as a whole.  It refreshes the
  // ground value of the pile's cap data either way, as PYGEN does first.
  // With `served` the caller knows that the record served the same pile,
  // property and nodes at its latest start, with nothing in between that
  // could change it: the record is not tested again.
  bool start(const model::PileEvaluation& c, int IPROP, PyArrays& a, bool served = false);

  // The visits of nodes 1 to L, in order, and the modulus of those of them
  // at or above the ground line cleared.
  void through(int L) {
    visits(L);
    if (cleared_ >= L) return;
    // The nodes at and above the ground line lead the pile (aboveGround_
    // of them) unless the node depths say otherwise (aboveGround_ < 0).
    if (aboveGround_ >= 0) {
      for (int k = cleared_ + 1; k <= L && k <= aboveGround_; ++k) a_->ES(k) = 0.0;
      cleared_ = L;
      return;
    }
    for (; cleared_ < L; ++cleared_)
      if (depths_[cleared_] - xhead_ <= ground_) a_->ES(cleared_ + 1) = 0.0;
  }

  // The visits left and what PYGEN does after them: the layer sums as the
  // fill made them, the ground value.  False when the pile's status is set.
  bool finish();

 private:
  // The visits of nodes 1 to L not made yet, in order.
  void visits(int L) {
    int j = j_;
    while (j < nVisits_) {
      if (j == layerEnd_) {
        nextLayer();
        continue;
      }
      const model::PyNodeVisit& v = visits_[j];
      if (v.L > L) break;
      replay_(*model_, *call_, context_, v, values_, node_, curve_);
      j_ = ++j;
    }
  }
  void nextLayer();

  const model::Job* job_ = nullptr;
  model::PileState* pile_ = nullptr;
  PyArrays* a_ = nullptr;
  model::Multipliers factors_{};
  int IPROP_ = 0, IPILE_ = 0, tip_ = 0;
  const PyMode mode_ = PyMode::forAnalysis();
  // The visits, the layer in replay and the end of its visits.
  const model::PyNodeVisit* visits_ = nullptr;
  int nVisits_ = 0, j_ = 0, layer_ = -1, layerEnd_ = 0;
  const double* values_ = nullptr;
  std::optional<PyCall> call_;
  const SoilModel* model_ = nullptr;
  VisitReplay replay_ = nullptr;
  PyReplayContext context_;
  PyNode node_;
  PyCurve curve_;
  // The nodes whose modulus the ground line has cleared (0 to cleared_),
  // the node depths, the head and the ground value.
  int cleared_ = 0, aboveGround_ = -1;
  const double* depths_ = nullptr;
  double xhead_ = 0, ground_ = 0;
};

}  // namespace quorl::soil
