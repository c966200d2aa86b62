// The moduli of generated p-y curves formed in the rows of the solve that
// takes them.  The elimination of a solve waits at every row for the
// division of the row before, while the curve of a node needs only the
// node's deflection: evaluating node i's curve a little ahead of row i (a
// replay of the pile's record node by node, soil::PyNodeReplay, called by
// plane::solvePlanes) lets the two run side by side.  Each node's curve is evaluated on the same values as a whole
// evaluation before the solve would (the deflections, the soil movement
// and the multipliers), and its modulus and load reach the row before the
// row reads them, so every number is bit for bit the same; only the time
// at which a curve is evaluated moves.
#pragma once

#include <cmath>
#include <optional>

#include "pile/lateral_plane.hpp"
#include "pile/llp2d.hpp"
#include "pile/pile_work.hpp"
#include "soil/py_node_replay.hpp"

namespace quorl::pile {

class RowModuli {
 public:
  // Where the deflections of the curves come from.
  enum class Deflections {
    Given,      // already in the workspace's Y (node numbering)
    Plane,      // the latest solve of the one plane, Ly.y
    Resultant,  // the resultant of the latest solves of two planes, also kept in Lz.Xg
  };

  // Starts the evaluation of the generated curves of pile lp (property
  // prop, tip slot t) in the rows of the next solve of Ly (and Lz, which
  // takes the same moduli): the workspace's node vectors set as for a
  // whole evaluation, with the soil movement of Ly.m (and Lz.m).  With
  // movementLoad each plane's load w is the moving soil's Es m beside its
  // distributed load wd.  False when the record of the pile's curves
  // cannot be replayed node by node, the node vectors then untouched: the
  // caller evaluates the curves as a whole before the solve.
  bool start(const LateralPile& lp, int prop, LateralWork& Ly, LateralWork* Lz, int t, Deflections from,
             bool movementLoad);

  // Before row i of the solve (5 to t, in order): the curves of the node
  // of slot i and the modulus (and loads) of the slot; TwoPlanes for a
  // start with the resultant deflections of two planes.
  template <bool TwoPlanes>
  void row(int i) {
    const int node = i - 3;
    if constexpr (TwoPlanes) {
      const double r = std::sqrt(y_[i] * y_[i] + z_[i] * z_[i]);
      r_[i] = r;
      Y_[node] = r;
    } else if (from_ == Deflections::Plane) {
      Y_[node] = y_[i];
    }
    replay_.through(node);
    take<TwoPlanes>(i);
  }

  // After the solve: the visits left (none when the solve ran through the
  // tip row) and the end of the evaluation; false when the pile's status
  // is set.
  bool finish() { return replay_.finish(); }

 private:
  std::optional<soil::PyArrays> arrays_;
  // The modulus of slot k from the curves, and the loads of the moving
  // soil.
  template <bool TwoPlanes>
  void take(int k) {
    const double es = ES_[k - 3];
    Es_[k] = es;
    if (movementLoad_) w_[k] = es * my_[k - 3] + wdy_[k - 3];
    if constexpr (TwoPlanes) {
      Esz_[k] = es;
      if (movementLoad_) wz_[k] = es * mz_[k - 3] + wdz_[k - 3];
    }
  }

  soil::PyNodeReplay replay_;
  // The latest start served: a RowModuli serves one call, in which nothing
  // but its solves and their rows runs between two of its starts.
  bool served_ = false;
  Deflections from_ = Deflections::Given;
  bool movementLoad_ = false;
  plane::Slots<double> Y_{nullptr}, ES_{nullptr}, r_{nullptr}, Es_{nullptr}, Esz_{nullptr}, w_{nullptr},
      wz_{nullptr};
  plane::Slots<const double> y_{nullptr}, z_{nullptr}, my_{nullptr}, mz_{nullptr}, wdy_{nullptr}, wdz_{nullptr};
};

}  // namespace quorl::pile
