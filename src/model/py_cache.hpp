// The depth-only part of a pile's p-y curves, kept between evaluations.
//
// A p-y curve at a node has two parts: what depends on the node's depth,
// the soil and the pile alone (the soil lookups, the ultimate resistances,
// the breakpoints of the curve, the initial modulus, the equivalent depth
// of the layer, the depth factors, the width), and the curve's arithmetic
// at the node's deflection.  The first part is the same at every evaluation
// of an analysis: the residual, the tangent differences, the recording pass
// and the stiffness pass.  The curve generation records it, node visit by
// node visit, at the first evaluation of the pile (the fill) and replays it
// afterwards, evaluating only the curves at the new deflections.
//
// The record belongs to the pile's own rows (PileState): only the thread
// that computes the pile reads or writes it.  Its room is made once before
// the analyses (reserve); a fill that would need more room leaves the pile
// without a record, so that nothing is allocated inside a parallel loop.
//
// The record holds the inputs it was made from (the key, the node tables
// and the layer depths of the pile) and serves a later evaluation only when
// they are all the same again; see soil/pyframe.cpp for the rules.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "model/record_arena.hpp"
#include "model/record_key.hpp"

namespace quorl::model {

// A model's curve at one node: what the curve generation frame needs of it,
// and the model's own parameters, in slots each model names.
struct PyCurve {
  double pu = 0;        // ultimate resistance under static loading
  double puCyclic = 0;  // ultimate resistance under cyclic loading
  double ES0 = 0;       // modulus for deflections below TOL14
  std::array<double, 16> q{};
};

// One node visit of the node loop of a layer, in the order of the loop: the
// node's modulus is cleared, and for a node that carries a curve the curve
// is evaluated at the node's deflection.  What that evaluation reads of the
// node's curve follows in the record's values, visit after visit: pu, ES0,
// the depth factors pf and yf when they apply, and the slots of
// PyCurve::q from 0 to the last that the layer's model reads at a
// deflection (soil::recordedSlots).  The pile of the multipliers is the
// pile of the record.
struct PyNodeVisit {
  std::int16_t L = 0;       // node number
  std::int8_t pass = 0;     // 1 the cap pass, 2 the pile pass; 0 a node above the ground line, without a curve
  bool factors = false;     // the depth factors apply
};

// A layer of the node loop: its visits [begin, end) of the record, or the
// user curves of the layer, which are evaluated afresh each time.
struct PyLayerVisit {
  std::int32_t layer = 0;
  std::int32_t begin = 0, end = 0;
  bool user = false;
};

// What the depth-only part of the curves read besides the node tables and
// the layer depths, and which can change during a run: what a pile's
// record is made for (model/record_key.hpp), the mode of the call (the
// cap as virtual pile), the loading of the analysis, the tip node, and the
// options the curves read, fixed for a run once the input is read:
// analysis, embedded cap (its thickness and width), depth factors (the
// pile's set), and the tolerances of the curves.
struct PyCacheKey {
  RecordKey record;
  bool capPile = false;
  std::int32_t KCYCLIC = 0;
  double NCYCLES = 0;
  std::int32_t tip = 0;
  std::int32_t KANALYS = 0, ICAPOPT = 0, IRFDEP = 0, PRFSET = 0;
  double CAPTHK = 0, capWidth = 0, TOL6 = 0, TOL14 = 0;

  bool operator==(const PyCacheKey& o) const {
    return record == o.record && capPile == o.capPile && KCYCLIC == o.KCYCLIC && sameBits(NCYCLES, o.NCYCLES) &&
           tip == o.tip && KANALYS == o.KANALYS && ICAPOPT == o.ICAPOPT && IRFDEP == o.IRFDEP &&
           PRFSET == o.PRFSET && sameBits(CAPTHK, o.CAPTHK) && sameBits(capWidth, o.capWidth) &&
           sameBits(TOL6, o.TOL6) && sameBits(TOL14, o.TOL14);
  }
};

struct PyCurveCache {
  // Makes room in the arena for nv node visits with nx values and nl
  // layers of a pile of nn nodes (all at least 0); called on the calling
  // thread, before the analyses.
  void reserve(RecordArena& arena, int nv, int nx, int nl, int nn) {
    eachVector(nv, nx, nl, nn, [&](auto member, std::size_t n) {
      auto& v = this->*member;
      v = recordVector<typename std::remove_reference_t<decltype(v)>::value_type>(arena, n);
    });
  }
  // The bytes of the arena that reserve takes.
  static std::size_t roomBytes(int nv, int nx, int nl, int nn) {
    std::size_t bytes = 0;
    eachVector(nv, nx, nl, nn, [&](auto member, std::size_t n) {
      using V = std::remove_reference_t<decltype(std::declval<PyCurveCache&>().*member)>;
      bytes += RecordArena::footprint(n * sizeof(typename V::value_type));
    });
    return bytes;
  }

  // Whether the record serves the next evaluation, and what it was made
  // from.
  bool valid = false;
  PyCacheKey key;
  // The visits, values, layers and node depths of the record in use.
  int nVisits = 0, nValues = 0, nLayers = 0, nodes = 0;
  RecordVector<PyNodeVisit> visits;
  RecordVector<double> values;
  RecordVector<PyLayerVisit> layers;
  // The node tables the record was made on: NODEDEP(1 .. tip), then
  // NDLAYF and NDLAYL (1 .. NLAYWK) side by side; the layer depths after
  // the fill: LAYEQD and LAYPUSUM (1 .. NLAYWK) side by side.
  RecordVector<double> nodeDepths;
  RecordVector<std::int32_t> layerNodes;
  RecordVector<double> layerDepths;

 private:
  static std::size_t count(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }
  // The record's vectors with their lengths for reserve(nv, nx, nl, nn):
  // f(member, length) for each, the one list reserve and roomBytes take.
  template <class F>
  static void eachVector(int nv, int nx, int nl, int nn, F&& f) {
    f(&PyCurveCache::visits, count(nv));
    f(&PyCurveCache::values, count(nx));
    f(&PyCurveCache::layers, count(nl));
    f(&PyCurveCache::nodeDepths, count(nn));
    f(&PyCurveCache::layerNodes, 2 * count(nl));
    f(&PyCurveCache::layerDepths, 2 * count(nl));
  }
};

}  // namespace quorl::model
