// The secant moduli of the p-y curves of a lateral solution in n bending
// planes (two take the same moduli, those of the resultant deflections):
// the curves evaluated as a whole before the solve that takes them
// (wholeModuli), or generated curves evaluated in the rows of that solve
// (RowModuli), and the choice between the two (CurveModuli).
//
// The elimination of a solve waits at every row for the division of the row
// before, while the curve of a node needs only the node's deflection:
// evaluating node i's curve a little ahead of row i (a replay of the pile's
// record node by node, soil::PyNodeReplay, called by plane::solvePlanes)
// lets the two run side by side.  Each node's curve is evaluated on the
// same values as a whole evaluation before the solve would (the
// deflections, the soil movement and the multipliers), and its modulus and
// load reach the row before the row reads them, so every number is bit for
// bit the same; only the time at which a curve is evaluated moves.
#pragma once

#include <cmath>
#include <optional>
#include <utility>

#include "pile/lateral_call.hpp"
#include "pile/lateral_plane.hpp"
#include "pile/pile_work.hpp"
#include "soil/py_node_replay.hpp"

namespace quorl::pile {

// Where the deflections of an evaluation of the curves come from.
enum class Deflections {
  Given,   // already in the workspace's Y, node numbering (generated curves only)
  Solved,  // the latest solve: of the one plane, or the resultant of the two
};

// The resultant of the deflections y and z of the two planes at a node.
inline double resultant(double y, double z) { return std::sqrt(y * y + z * z); }

// The modulus of a node's curves put in the node's slot of every plane of a
// call and, with loads, each plane's load w the moving soil's Es m beside
// its distributed load wd.
template <int n>
class PlaneModuli {
 public:
  PlaneModuli() = default;
  PlaneModuli(const LateralCall& c, bool loads) : loads_(loads) {
    const int t = c.t, nodes = nodeOf(t);
    LateralWork* const L[2] = {&c.Ly, &c.Lz};
    for (int p = 0; p < n; ++p) {
      Es_[p] = plane::slots(L[p]->Es, 4, t);
      w_[p] = plane::slots(L[p]->w, 4, t);
      m_[p] = plane::slots(std::as_const(L[p]->m), 1, nodes);
      wd_[p] = plane::slots(std::as_const(L[p]->wd), 1, nodes);
    }
  }

  void operator()(int k, double es) const {
    for (int p = 0; p < n; ++p) Es_[p][k] = es;
    if (!loads_) return;
    const int node = nodeOf(k);
    for (int p = 0; p < n; ++p) w_[p][k] = es * m_[p][node] + wd_[p][node];
  }

 private:
  bool loads_ = false;
  plane::Slots<double> Es_[n]{}, w_[n]{};
  plane::Slots<const double> m_[n]{}, wd_[n]{};
};

// The node vectors of an evaluation of the generated curves of call c's
// pile, but the deflections: the soil movement of the planes (with one
// plane, none across it) unless it stands there already, and the moduli,
// movement forces and reactions cleared.
template <int n>
void generatedCurveVectors(const LateralCall& c, bool movementStands) {
  PileWork& W = c.W;
  const int nodes = c.N + 1;
  if (!movementStands) {
    plane::copy(c.Ly.m, W.SMOVA, 1, nodes);
    if constexpr (n == 2)
      plane::copy(c.Lz.m, W.SMOVB, 1, nodes);
    else
      plane::zero(W.SMOVB, 1, nodes);
  }
  for (model::NodeVec* v : {&W.ES, &W.PMOVE, &W.PSOIL}) plane::zero(*v, 1, nodes);
}

// The p-y curves of call c's pile (its user curves, or the curves generated
// from the soil) evaluated as a whole at the deflections `from`, their
// moduli put in the n planes, with loads each plane's load the moving
// soil's (PlaneModuli).  The user curves keep the moduli of the nodes below
// their last curve.  False when a generated curve failed (the status is the
// pile's).
template <int n>
bool wholeModuli(const LateralCall& c, Deflections from, bool loads);

// The generated curves of call c's pile evaluated in the rows of the next
// solve of its n planes (plane::solvePlanes), as wholeModuli would before
// the solve.
template <int n>
class RowModuli {
 public:
  // Starts the evaluation: the workspace's node vectors set as for a whole
  // evaluation, the head node's curves evaluated.  Two planes take the
  // resultant of their latest deflections.  With again, the start of
  // the solve before served and nothing but that solve ran since: the
  // record still serves and the soil movement stands in the node vectors.
  // False when the record of the pile's curves cannot be replayed node by
  // node, the node vectors then untouched: the caller evaluates the curves
  // as a whole before the solve.
  bool start(const LateralCall& c, Deflections from, bool loads, bool again);

  // Before row i of the solve (5 to t, in order): the curves of the node
  // of slot i and the modulus (and loads) of the slot.
  void row(int i) {
    const int node = nodeOf(i);
    if constexpr (n == 2) {
      Y_[node] = resultant(y_[0][i], y_[1][i]);
    } else if (from_ == Deflections::Solved) {
      Y_[node] = y_[0][i];
    }
    replay_.through(node);
    put_(i, ES_[node]);
  }

  // After the solve: the visits left (none when the solve ran through the
  // tip row) and the end of the evaluation; false when the pile's status
  // is set.
  bool finish() { return replay_.finish(); }

 private:
  std::optional<soil::PyArrays> arrays_;
  soil::PyNodeReplay replay_;
  Deflections from_ = Deflections::Given;
  plane::Slots<double> Y_{nullptr};
  plane::Slots<const double> ES_{nullptr}, y_[n]{};
  PlaneModuli<n> put_;
};

// The moduli of the solves of call c's n planes: the generated curves in
// the rows of a solve where the record of the pile's curves allows it and
// inRows, else the curves as a whole before it.
template <int n>
class CurveModuli {
 public:
  // With loads each plane's load is the moving soil's after the first
  // solve.
  CurveModuli(const LateralCall& c, bool inRows, bool loads) : c_(c), inRows_(inRows), loads_(loads) {}

  // The moduli of a solve from the deflections `from`, with the moving
  // soil's loads or without; again as for RowModuli::start.
  plane::Moduli form(Deflections from, bool loads, bool again = false) {
    if (!c_.user && inRows_ && rows_.start(c_, from, loads, again)) return plane::Moduli::InRows;
    return wholeModuli<n>(c_, from, loads) ? plane::Moduli::Formed : plane::Moduli::Failed;
  }

  // plane::closePlanes: the moduli of the solve after one whose moduli
  // were formed as `previous`, from its deflections.
  plane::Moduli next(plane::Moduli previous) {
    return form(Deflections::Solved, loads_, previous == plane::Moduli::InRows);
  }
  void row(int i) { rows_.row(i); }
  bool finish() { return rows_.finish(); }
  // Whether the moduli of the solves after the first come with the moving
  // soil's loads, which change the planes' loads w.
  bool formsLoads() const { return loads_; }

 private:
  const LateralCall& c_;
  bool inRows_, loads_;
  RowModuli<n> rows_;
};

}  // namespace quorl::pile
