// The replay of a layer's recorded p-y visits (the pile's record of its
// curves, see soil/pyframe.cpp): every recorded curve evaluated at its
// node's new deflection, as the analysis node loop evaluates it.
//
// A model derives from RecordedModel<Model, kRead>, naming its own class
// (final) and the slots of its curves that its evaluation reads: its
// replay of a layer (PYGEN) then calls its modulus and resistance
// directly, not through the model table, and the slots of each visit need
// not be copied into a curve first.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "model/py_cache.hpp"
#include "soil/pyframe.hpp"

namespace quorl::soil {

// What every visit of a replay reads alike, read once for the replay.
struct PyReplayContext {
  bool movement = false;       // soil movement is part of the input
  bool movementForce = false;  // the movement force is stored
  bool capValue = false;       // the cap pass's resistance is stored
  double tol14 = 0, pfac = 1, yfac = 1;
};

inline PyReplayContext replayContext(const PyCall& call) {
  const model::Job& job = call.job;
  PyReplayContext r;
  r.movement = job.optin.NSMOV > 0;
  r.movementForce = call.mode.KPYPRINT == 0 && r.movement;
  r.capValue = job.opt.ICAPOPT == 1;
  r.tol14 = job.con.TOL14;
  r.pfac = call.PFAC(call.IPILE);
  r.yfac = call.YFAC(call.IPILE);
  return r;
}

// One recorded visit v of the call's pile, for a model whose record keeps
// N slots; values runs through the record's values, node (with M the
// call's pile) and c are the replay's scratch.  The arithmetic of a node is
// that of the frame's evaluation and store in analysis, in their order:
// the modulus and resistance at |y - m| (m the soil movement), the secant
// with the multipliers of the record's pile, the signed reaction, the cap
// pass's resistance.
template <int N, class Model>
inline void replayVisit(const Model& model, const PyCall& call, const PyReplayContext& r,
                        const model::PyNodeVisit& v, const double*& values, PyNode& node, PyCurve& c) {
  PyArrays& a = call.a;
  const int L = v.L;
  // A node without a curve has its modulus cleared; a curve's evaluation
  // stores the node's modulus.
  if (v.pass == 0) {
    a.ES(L) = 0.0;
    return;
  }
  const double* x = values;
  node.L = L;
  node.pass = v.pass;
  c.pu = x[0];
  c.ES0 = x[1];
  x += 2;
  const bool factors = v.factors;
  double pf = 1.0, yf = 1.0;
  if (factors) {
    pf = x[0];
    yf = x[1];
    x += 2;
  }
#pragma GCC unroll 16
  for (int k = 0; k < N; ++k) c.q[static_cast<std::size_t>(k)] = x[k];
  x += N;
  values = x;

  const double Y = a.Y(L);
  const double m = r.movement ? std::sqrt(a.SMOVA(L) * a.SMOVA(L) + a.SMOVB(L) * a.SMOVB(L)) : 0.0;
  const double y = r.movement ? std::fabs(Y - m) : std::fabs(Y);
  double es = 0.0, p = 0.0;
  if (!model.modulus(call, node, c, y, pf, yf, factors, es, p)) {
    if (y < r.tol14) {
      es = c.ES0;
      p = y * c.ES0;
    } else {
      p = model.resistance(call, node, c, y);
      es = r.pfac * p / (y * r.yfac);
      if (factors) es = es * pf / yf;
    }
  }
  a.ES(L) = es;
  if (r.movementForce) a.PMOVE(L) = es * m;
  const double reaction = r.pfac * p * (factors ? pf : 1.0);
  a.PSOIL(L) = Y > m ? -reaction : reaction;
  if (v.pass == 1 && r.capValue) call.pile.CAPPDAT(2) = p;
}

// The visits [lv.begin, lv.end) of the record of the call's pile, for a
// model whose record keeps N slots; values runs through the record's
// values (see replayVisit).
template <int N, class Model>
void replayVisits(const Model& model, const PyCall& call, const model::PyLayerVisit& lv, const double*& values) {
  const model::PyCurveCache& K = call.pile.pyCache;
  const PyReplayContext r = replayContext(call);
  PyNode node;
  node.M = call.IPILE;
  PyCurve c;
  for (int j = lv.begin; j < lv.end; ++j)
    replayVisit<N>(model, call, r, K.visits[static_cast<std::size_t>(j)], values, node, c);
}

// The base of soil model Model (a final class), whose evaluation at a
// deflection reads the slots Read of its curves besides pu and ES0: the
// record of a pile's curves keeps slots 0 to the last of them, and the
// replay of the record runs on Model itself.
template <class Model, const auto& Read>
class RecordedModel : public SoilModel {
 public:
  std::span<const std::uint8_t> evaluationSlots() const final { return Read; }
  void replayLayer(const PyCall& call, const model::PyLayerVisit& lv, const double*& values) const final {
    static_assert(std::is_final_v<Model>, "the replay calls the evaluation of a final model directly");
    replayVisits<kSlots>(static_cast<const Model&>(*this), call, lv, values);
  }

 private:
  static constexpr int kSlots = slotsRead(Read);
};

}  // namespace quorl::soil
