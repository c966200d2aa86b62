// The p-y curve generation frame.
//
// The lateral solvers represent the soil by a nonlinear spring at every
// node: the soil resistance p per unit length as a function of the pile's
// lateral deflection y.  The curves are never stored: on every iteration
// PYGEN visits the soil layers the pile reaches and hands each layer to the
// model of its soil type, which runs the frame's node loop over the layer's
// nodes and supplies only what is its own (the ultimate resistance and the
// shape of its curve).  The frame returns, per node, the secant modulus
// ES = p / y at the node's deflection, and the signed soil reaction.
//
// Modes, set by the callers: analysis (the lateral solvers, every
// iteration, many piles at once on different threads), print mode (the
// listing of requested curves) and plot mode (the graphics file).  In
// analysis a call writes only its pile's rows (CAPPDAT, LAYEQD, LAYPUSUM),
// the caller's node arrays and, on a failure, the shared status word.
#pragma once

#include <array>
#include <cstdint>

#include "model/job.hpp"

namespace quorl::soil {

// Node arrays, indexed by node number: node 1 is the pile head.
using NodeVec = Table<double, model::kNodeSlots>;

struct PyArrays {
  const NodeVec& Y;      // lateral deflection at each node
  NodeVec& ES;           // secant soil modulus (out)
  const NodeVec& SMOVA;  // free-field soil movement, two components
  const NodeVec& SMOVB;
  NodeVec& PMOVE;        // ES times the magnitude of the soil movement (out)
  NodeVec& PSOIL;        // signed soil reaction (out)
};

// One layer visit: the arguments every soil model receives.
struct PyCall {
  model::Job& job;
  int IPROP;      // property of the pile
  int ILAYER;     // the layer
  std::int32_t& ISTAT;
  int IPILE;      // row of the per-pile tables
  int IPILEM;     // pile whose multipliers the output modes use
  PyArrays& a;
};

// A node as the frame hands it to a model.
struct PyNode {
  int L = 0;          // node number
  int pass = 2;       // 1 the cap pass, 2 the pile pass
  bool first = false; // the layer's first node
  double X = 0;       // vertical coordinate
  double z = 0;       // depth below the ground line
  double h = 0;       // node spacing
  double b = 0;       // width
  int M = 0;          // pile of the multipliers
};

// A model's curve at one node: what the frame needs of it, and the model's
// own parameters.
struct PyCurve {
  double pu = 0;        // ultimate resistance under static loading
  double puCyclic = 0;  // ultimate resistance under cyclic loading
  double ES0 = 0;       // modulus for deflections below TOL14
  std::array<double, 16> q{};
};

class SoilModel {
 public:
  virtual ~SoilModel() = default;

  // Curve-type code of the plot mode.
  virtual int plotType() const = 0;
  // Whether the model runs the cap pass of an embedded cap.
  virtual bool capPass() const { return true; }
  // The width of the node when the frame's choice (section diameter, or
  // the cap width in the cap pass and for the cap as virtual pile) does
  // not apply.
  virtual bool ownWidth() const { return false; }

  // Reads the soil at the node, forms the model depth, writes the print
  // header in the output modes and the curve's parameters.  False when a
  // lookup has set the status: the layer ends there.
  virtual bool curve(PyCall& call, const PyNode& node, PyCurve& c) const = 0;
  // Resistance p >= 0 at a deflection y >= TOL14.
  virtual double resistance(const PyCall& call, const PyNode& node, const PyCurve& c, double y) const = 0;
  // Modulus and resistance at a deflection y; false to leave the frame's
  // rule (ES0 below TOL14, the secant p / y with the multipliers above).
  virtual bool modulus(const PyCall&, const PyNode&, const PyCurve&, double /*y*/, double /*pf*/,
                       double /*yf*/, bool /*factors*/, double& /*es*/, double& /*p*/) const {
    return false;
  }
  // Increment of the layer's running sum at the node (the default rule:
  // h pu under static loading, h times the cyclic value under cyclic
  // loading, nothing otherwise), and whether layer 1 starts its sum with
  // the resistance of the soil between the ground line and the pile head.
  virtual double sumIncrement(const PyCall& call, const PyNode& node, const PyCurve& c) const;
  virtual bool startsLayerOneSum() const { return true; }
  // Deflection of point k (1 to 17) of the default schedule of the output
  // modes.
  virtual double schedule(const PyCurve& c, int k) const = 0;
  // Print mode, after each printed point k with its output pair.
  virtual void afterPrintedPoint(PyCall&, const PyCurve&, int /*k*/, double /*yOut*/) const {}
  // Layout of a point's record on the plot output file.
  virtual platform::Layout plotPointLayout() const { return "(1P,2(1X,G15.8))"; }
};

// The model of a soil-type code; nullptr for a model this engine does not
// provide yet.
const SoilModel* modelOf(int code);

// The secant moduli and reactions at the pile's nodes for the deflections Y.
void PYGEN(model::Job& job, int IPROP, std::int32_t& ISTAT, int IPILE, int IPILEM, PyArrays& a);

// The frame's node loop over one layer, for a model.
void runNodeLoop(PyCall& call, const SoilModel& model);

// User p-y curves within a layer (soil type 5): a node loop of its own.
void PYUSER(PyCall& call);

// Depth factors of TABLE J1 for the pile at the coordinate X: returns the
// pile's set number (the factors apply only when it is positive).
int PYMULTD(const model::Job& job, int IPILE, double X, double& PF, double& YF);

// Whether the job is in the print mode of the p-y listing (the output
// modes, not the graphics pass).
inline bool printMode(const model::Job& job) { return job.py.KPYMODE != 0 && job.KPYPLOT != 1; }

// The cap width of the analysis: the plan diagonal in three dimensions.
inline double capWidth(const model::Job& job) {
  return job.opt.KANALYS == 3 ? job.capin.CAPDIAG : job.capin.CAPWID;
}

}  // namespace quorl::soil
