// The p-y curve generation frame.
//
// The lateral solvers represent the soil by a nonlinear spring at every
// node: the soil resistance p per unit length as a function of the pile's
// lateral deflection y.  PYGEN visits the soil layers the pile reaches and
// hands each layer to the model of its soil type, which runs the frame's
// node loop over the layer's nodes and supplies only what is its own (the
// ultimate resistance and the shape of its curve).  The frame returns, per
// node, the secant modulus ES = p / y at the node's deflection, and the
// signed soil reaction.  In analysis the depth-only part of the curves (the
// node visits with each node's curve parameters) is recorded in the pile's
// state at the first evaluation and replayed by the later ones, which
// evaluate only the curves at the new deflections (model/py_cache.hpp; the
// rules in pyframe.cpp).
//
// The caller chooses the mode of a call (PyMode): analysis (the lateral
// solvers, every iteration, many piles at once on different threads), print
// mode (the listing of requested curves) or plot mode (the graphics file).
// Analysis runs a lean node loop: one deflection per node and nothing
// written but the pile's own state and the caller's node arrays.  The
// output modes run a loop of their own over the points of each curve.
//
// A call reads the job only.  It writes the node arrays, the rows of the
// pile state it is handed (running layer sums, equivalent depths, cap
// values, the record of its curves) and the diagnostics of that state: a
// failing soil lookup stores its status there and its warning records go
// there too.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/job.hpp"

namespace quorl::soil {

using model::NodeVec;

// Node arrays, indexed by node number: node 1 is the pile head.
struct PyArrays {
  const NodeVec& Y;      // lateral deflection at each node
  NodeVec& ES;           // secant soil modulus (out)
  const NodeVec& SMOVA;  // free-field soil movement, two components
  const NodeVec& SMOVB;
  NodeVec& PMOVE;        // ES times the magnitude of the soil movement (out)
  NodeVec& PSOIL;        // signed soil reaction (out)
};

// What plot mode keeps of the curve of the node it handles: its points,
// its curve-type code, whether the node lies in the soil, and its depth
// below the ground line.
struct PyPlotNode {
  Table<double, 25> PLOTY;
  Table<double, 25> PLOTP;
  std::int32_t KPLTTYP = 0;
  std::int32_t KPLTSOIL = 0;
  double PLTDEPTH = 0;
};

// The mode of one call of the frame, set by its caller.
struct PyMode {
  enum class Kind { Analysis, Print, Plot };
  Kind kind = Kind::Analysis;
  // The print switch the models see: 0 in analysis, the input's switch in
  // print mode, 1 in plot mode.
  std::int32_t KPYPRINT = 0;
  // The embedded cap as the virtual pile: the width is the cap's.
  bool capPile = false;
  // Output modes: the pile whose multipliers scale the output, the number
  // of points of a curve (0 the model's default schedule of 17, none when
  // negative) and the print request whose deflections are printed.
  int IPILEM = 0;
  std::int32_t NPYPTS = 0;
  std::int32_t IPYREQ = 0;
  // Print mode writes its points to these files; plot mode keeps them in
  // plot (the elastic subgrade also prints its header in plot mode).
  platform::FileUnits* io = nullptr;
  PyPlotNode* plot = nullptr;

  bool analysis() const { return kind == Kind::Analysis; }
  bool output() const { return kind != Kind::Analysis; }
  bool plotting() const { return kind == Kind::Plot; }
  bool printing() const { return kind == Kind::Print; }

  static PyMode forAnalysis() { return {}; }
};

// One layer visit: the arguments every soil model receives.
struct PyCall {
  const model::Job& job;
  const PyMode& mode;
  int IPROP;              // property of the pile
  int ILAYER;             // the layer
  int IPILE;              // row of the per-pile arrays (head, ground line, depth-factor set)
  model::PileState& pile; // node rows, layer sums, equivalent depths, cap values, diagnostics
  PyArrays& a;
  // The multipliers of closely spaced piles of the evaluation (none: the
  // job's rows, as the echo set them).
  model::Multipliers factors{};

  // The p- and y-multiplier of pile row M that the curves apply.
  double PFAC(int M) const { return factors.p(job.piles, M); }
  double YFAC(int M) const { return factors.y(job.piles, M); }

  model::Diagnostics& diag() const { return pile.diag; }
  // The status of the call's pile: a model returns as soon as it is set.
  bool failed() const { return pile.diag.failed(); }
};

// A running mean of a soil value over the nodes of a layer handled so far,
// by the trapezoid rule: the first node's value at that node, then the
// integral of the straight lines between consecutive nodes divided by the
// distance from the first node.
class TrapezoidMean {
 public:
  // Adds the value v at the coordinate x (nodes in order down the layer)
  // and returns the mean from the first node down to x.  Two nodes at one
  // coordinate add nothing; the mean over no distance is the node's value.
  double add(double x, double v) {
    if (!started_) {
      started_ = true;
      x0_ = xPrev_ = x;
      vPrev_ = v;
      integral_ = 0.0;
      return v;
    }
    integral_ += (vPrev_ + v) / 2.0 * (x - xPrev_);
    xPrev_ = x;
    vPrev_ = v;
    const double D = x - x0_;
    return D > 0.0 ? integral_ / D : v;
  }

 private:
  bool started_ = false;
  double x0_ = 0, xPrev_ = 0, vPrev_ = 0, integral_ = 0;
};

// What a model carries from one node to the next within one visit of a
// layer (a pass of the node loop): the frame starts it afresh at the
// layer's first node and keeps it on the loop's stack, so the model itself
// stays without state.
struct PyLayerCarry {
  TrapezoidMean strength;  // mean strength along the layer
  // A model's values of the node it handles, read before the node's curve
  // (at every node, before the ground-line test).
  std::array<double, 4> node{};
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
  PyLayerCarry* carry = nullptr;  // the layer visit's carry
  // The ultimate resistance (PyCurve::pu) of the node whose curve the layer
  // visit formed before this one, in the cap pass or the pile pass; 0
  // before the first.  The models whose running sum follows the trapezoid
  // rule read it.
  double puBefore = 0;
};

// A model's curve at one node (pu, puCyclic, ES0 and the model's own
// parameters in the slots q each model names): plain data, which the pile's
// record of its curves keeps between evaluations.
using model::PyCurve;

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
  // Called at every node of the layer before the ground-line test, for a
  // model whose soil lookups take in the nodes above the ground line too (a
  // mean along the layer); the node's carry is set.  False when a lookup
  // has set the status: the layer ends there.
  virtual bool atEveryNode(const PyCall&, const PyNode&) const { return true; }

  // Reads the soil at the node, forms the model depth and the curve's
  // parameters.  False when a lookup has set the status: the layer ends
  // there.
  virtual bool curve(const PyCall& call, const PyNode& node, PyCurve& c) const = 0;
  // Resistance p >= 0 at a deflection y >= TOL14.
  virtual double resistance(const PyCall& call, const PyNode& node, const PyCurve& c, double y) const = 0;
  // What the pile's record of its curves keeps of the model's and how it
  // replays them: a model has these two from its base
  // RecordedModel<Model, kRead> (soil/py_replay.hpp), naming the slots it
  // reads.
  // The slots of PyCurve::q that resistance and modulus read (besides pu
  // and ES0): the record keeps the slots from 0 to the last of them, so a
  // model numbers them first.
  virtual std::span<const std::uint8_t> evaluationSlots() const = 0;
  // The replay of the recorded visits of one of the model's layers; values
  // runs through the record's values.
  virtual void replayLayer(const PyCall& call, const model::PyLayerVisit& lv, const double*& values) const = 0;
  // Modulus and resistance at a deflection y; false to leave the frame's
  // rule (ES0 below TOL14, the secant p / y with the multipliers above).
  // They read of the node only its number, its pass and its pile of the
  // multipliers M: the record replays them on those alone.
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
  // The resistance per unit length of the soil between the ground line and
  // the pile head that starts that sum: the node's pu unless the model
  // takes another.
  virtual double headSoilResistance(const PyCall&, const PyNode&, const PyCurve& c) const { return c.pu; }
  // Whether sumIncrement is asked at the first node of a layer other than 1
  // too; by default that node adds nothing.
  virtual bool sumsFirstNodeOfEveryLayer() const { return false; }
  // The layer's running sum after the node's increment: a model whose sum
  // follows another rule at some nodes returns the sum it keeps instead
  // (by default the sum as it stands).
  virtual double adjustLayerSum(const PyCall&, const PyNode&, const PyCurve&, double sum) const { return sum; }

  // Output modes.
  // The header records of a node, before its points: in print mode only,
  // unless the model prints it in plot mode too.
  virtual void printHeader(const PyCall&, const PyNode&, const PyCurve&, platform::FileUnits&) const {}
  virtual bool headerInPlotMode() const { return false; }
  // Deflection of point k (1 to 17) of the default schedule.
  virtual double schedule(const PyCurve& c, int k) const = 0;
  // Print mode, after each printed point k with its output pair.
  virtual void afterPrintedPoint(const PyCall&, const PyCurve&, int /*k*/, double /*yOut*/,
                                 platform::FileUnits&) const {}
  // A point's record on the echo file, with the output pair: by default 21
  // blanks and y and p each by PRTREAL(20, 5).
  virtual void echoPoint(platform::FileUnits& io, double yOut, double pOut) const;
  // Layout of a point's record on the plot output file.
  virtual const platform::Layout& plotPointLayout() const {
    static constexpr platform::Layout kPoint = "(1P,2(1X,G15.8))";
    return kPoint;
  }
  // The output pair of a point is (YFAC y, PFAC p) with the depth factors,
  // and the unscaled (y, p) in the cap pass of an embedded cap.  A model
  // may scale the cap pass's pair like the others, or keep the unscaled
  // pair in plot mode.
  virtual bool scalesCapPair() const { return false; }
  virtual bool plotsUnscaledPair() const { return false; }
};

// The number of leading slots of PyCurve::q that the record of a pile's
// curves keeps of a model that reads the slots `slots`: one past the
// highest of them.
constexpr int slotsRead(std::span<const std::uint8_t> slots) {
  int n = 0;
  for (const std::uint8_t q : slots) n = q + 1 > n ? q + 1 : n;
  return n;
}

// The same of a model's curves: slot 0 to the last that its evaluation
// reads.
inline int recordedSlots(const SoilModel& model) { return slotsRead(model.evaluationSlots()); }

// The model of a soil-type code: soft clay for 1 and for any code outside 1
// to 13; nullptr for 5, the user curves within a layer, which run a node
// loop of their own (PYUSER).
const SoilModel* modelOf(int code);

// The secant moduli and reactions at the nodes of pile c.pile (the row of
// the per-pile arrays) for the deflections Y.  IPROP is the pile's
// property; the node coordinates and layer nodes are the rows of c.state;
// the multipliers of closely spaced piles are those of c.eval.  The output
// modes hand the frame a pile evaluation of their own.
void PYGEN(const model::PileEvaluation& c, const PyMode& mode, int IPROP, PyArrays& a);

// The frame's node loop over one layer, for a model.
void runNodeLoop(const PyCall& call, const SoilModel& model);

// User p-y curves within a layer (soil type 5): a node loop of its own.
void PYUSER(const PyCall& call);

// Depth factors of TABLE J1 for the pile at the coordinate X: returns the
// pile's set number (the factors apply only when it is positive).
int PYMULTD(const model::Job& job, int IPILE, double X, double& PF, double& YF);

// The cap width of the analysis: the plan diagonal in three dimensions.
inline double capWidth(const model::Job& job) {
  return job.opt.KANALYS == 3 ? job.capin.CAPDIAG : job.capin.CAPWID;
}

}  // namespace quorl::soil
