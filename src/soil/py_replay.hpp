// The replay of a layer's recorded p-y visits (the pile's record of its
// curves, see soil/pyframe.cpp): every recorded curve evaluated at its
// node's new deflection, as the analysis node loop evaluates it.
//
// A model replays its own layers with replayVisits<slotsRead(kRead)>(*this,
// ...) from its class, whose type is final there: its modulus and
// resistance are then called directly, not through the model table, and
// the slots of each visit need not be copied into a curve first.  The
// frame's own replay (SoilModel::replayLayer) runs the same loop through
// the base class.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/py_cache.hpp"
#include "soil/pyframe.hpp"

namespace quorl::soil {

// The number of leading slots of PyCurve::q that a model's record keeps:
// one past the highest slot its evaluation reads (recordedSlots).
constexpr int slotsRead(std::span<const std::uint8_t> slots) {
  int n = 0;
  for (const std::uint8_t q : slots) n = q + 1 > n ? q + 1 : n;
  return n;
}

// The visits [lv.begin, lv.end) of the record of the call's pile, for a
// model whose record keeps N slots; values runs through the record's
// values.  The arithmetic of a node is that of the frame's evaluation and
// store in analysis, in their order: the modulus and resistance at
// |y - m| (m the soil movement), the secant with the multipliers of the
// record's pile, the signed reaction, the cap pass's resistance.
template <int N, class Model>
void replayVisits(const Model& model, const PyCall& call, const model::PyLayerVisit& lv, const double*& values) {
  const model::PyCurveCache& K = call.pile.pyCache;
  const model::Job& job = call.job;
  const double* x = values;
  // What every visit of the layer reads alike, read once.
  const bool movement = job.optin.NSMOV > 0;
  const bool movementForce = call.mode.KPYPRINT == 0 && movement;
  const bool capValue = job.opt.ICAPOPT == 1;
  const double tol14 = job.con.TOL14;
  const double pfac = call.PFAC(call.IPILE), yfac = call.YFAC(call.IPILE);
  PyArrays& a = call.a;
  PyNode node;
  node.M = call.IPILE;
  PyCurve c;
  for (int j = lv.begin; j < lv.end; ++j) {
    const model::PyNodeVisit& v = K.visits[static_cast<std::size_t>(j)];
    const int L = v.L;
    // A node without a curve has its modulus cleared; a curve's evaluation
    // stores the node's modulus.
    if (v.pass == 0) {
      a.ES(L) = 0.0;
      continue;
    }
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

    const double Y = a.Y(L);
    const double m = movement ? std::sqrt(a.SMOVA(L) * a.SMOVA(L) + a.SMOVB(L) * a.SMOVB(L)) : 0.0;
    const double y = movement ? std::fabs(Y - m) : std::fabs(Y);
    double es = 0.0, p = 0.0;
    if (!model.modulus(call, node, c, y, pf, yf, factors, es, p)) {
      if (y < tol14) {
        es = c.ES0;
        p = y * c.ES0;
      } else {
        p = model.resistance(call, node, c, y);
        es = pfac * p / (y * yfac);
        if (factors) es = es * pf / yf;
      }
    }
    a.ES(L) = es;
    if (movementForce) a.PMOVE(L) = es * m;
    const double reaction = pfac * p * (factors ? pf : 1.0);
    a.PSOIL(L) = Y > m ? -reaction : reaction;
    if (v.pass == 1 && capValue) call.pile.CAPPDAT(2) = p;
  }
  values = x;
}

}  // namespace quorl::soil
