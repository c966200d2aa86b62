#include "soil/pyframe.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "model/soil.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"
#include "soil/lookups.hpp"
#include "soil/py_replay.hpp"

namespace quorl::soil {

const SoilModel& elasticSubgrade();
const SoilModel& vuggyLimestone();
const SoilModel& weakRock();
const SoilModel& sand();
const SoilModel& silt();
const SoilModel& apiSand();
const SoilModel& liquefiedSand();
const SoilModel& softClay();
const SoilModel& softClayJ();
const SoilModel& stiffClayFreeWater();
const SoilModel& stiffClay();
const SoilModel& stiffClayK();

namespace {

constexpr double kBelowGround = static_cast<double>(1e-6f);

// Whether the ground value of CAPPDAT is refreshed: in analysis and plot
// mode, and in print mode under print switch 1.
bool refreshesGround(const PyMode& mode) { return mode.KPYPRINT == 0 || mode.KPYPRINT == 1; }

// What every node of a layer needs before its curve: its coordinate, depth
// factors, multiplier pile, depth, width and the carry of the layer visit.
// Skip when the node carries no curve (above the ground line), EndPass when
// it ends the pass (outside the cap in the cap pass of the output modes),
// Failed when a lookup that the model makes at every node has set the
// status.
struct NodeSetup {
  PyNode node;
  double pf = 1.0, yf = 1.0;
  bool factors = false;
};

enum class Visit { Curve, Skip, EndPass, Failed };

Visit setupNode(const PyCall& call, const SoilModel& model, int L, int pass, int first, PyLayerCarry& carry,
                NodeSetup& s) {
  const model::Job& job = call.job;
  const auto& P = job.piles;
  const auto& o = job.opt;
  const PyMode& mode = call.mode;
  model::PileState& pile = call.pile;
  const int IPILE = call.IPILE;
  const double xhead = P.XHEAD(IPILE);

  PyNode& node = s.node;
  node = PyNode{};
  node.L = L;
  node.pass = pass;
  node.first = L == first;
  node.h = pile.NODEDEP(2) - pile.NODEDEP(1);
  node.X = pile.NODEDEP(L);
  node.carry = &carry;
  s.pf = s.yf = 1.0;
  s.factors = o.IRFDEP == 1 && PYMULTD(job, IPILE, node.X, s.pf, s.yf) > 0;
  if (!s.factors) s.pf = s.yf = 1.0;
  if (refreshesGround(mode)) pile.CAPPDAT(1) = P.PGROUND(IPILE);
  node.M = mode.KPYPRINT == 0 ? IPILE : mode.IPILEM;
  call.a.ES(L) = 0.0;
  node.z = node.X - P.PGROUND(IPILE) - xhead;
  if (mode.plotting()) {
    mode.plot->KPLTTYP = model.plotType();
    mode.plot->KPLTSOIL = node.z < kBelowGround ? 0 : 1;
    mode.plot->PLTDEPTH = node.z;
  }
  if (!model.atEveryNode(call, node)) return Visit::Failed;
  if (node.z < kBelowGround) return Visit::Skip;
  const bool inCap = node.X >= xhead - job.capin.CAPTHK && node.X <= xhead;
  if (pass == 1 && mode.output() && !inCap) return Visit::EndPass;
  // In the output modes a node within the cap's thickness takes the cap
  // pass's curve, when the model has one.
  if (pass == 2 && o.ICAPOPT == 1 && mode.output() && inCap && model.capPass()) return Visit::Skip;
  if (!model.ownWidth()) {
    node.b = SECDIAM(job, IPILE, call.IPROP, node.X);
    if ((pass == 1 && o.ICAPOPT == 1) || mode.capPile) node.b = capWidth(job);
  }
  return Visit::Curve;
}

// Running sum of the layer for the equivalent depth of the layers below.
void addToLayerSum(const PyCall& call, const SoilModel& model, const PyNode& node, const PyCurve& c,
                   double& sum) {
  if (node.first && call.ILAYER != 1 && !model.sumsFirstNodeOfEveryLayer()) return;
  model::PileState& pile = call.pile;
  if (call.ILAYER == 1 && model.startsLayerOneSum() && pile.CAPPDAT(1) <= 0.0 && sum <= 0.0)
    sum = -0.5 * model.headSoilResistance(call, node, c) * pile.CAPPDAT(1);
  sum += model.sumIncrement(call, node, c);
  sum = model.adjustLayerSum(call, node, c, sum);
  pile.LAYPUSUM(call.ILAYER) = sum;
}

// The modulus and the resistance of the node's curve at the deflection y,
// by the model's rule or the frame's.
void evaluate(const PyCall& call, const SoilModel& model, const NodeSetup& s, const PyCurve& c, double y,
              double& es, double& p) {
  if (model.modulus(call, s.node, c, y, s.pf, s.yf, s.factors, es, p)) return;
  if (y < call.job.con.TOL14) {
    es = c.ES0;
    p = y * c.ES0;
    return;
  }
  p = model.resistance(call, s.node, c, y);
  es = call.PFAC(s.node.M) * p / (y * call.YFAC(s.node.M));
  if (s.factors) es = es * s.pf / s.yf;
}

double movementAt(const PyCall& call, int L) {
  if (call.job.optin.NSMOV <= 0) return 0.0;
  return std::sqrt(call.a.SMOVA(L) * call.a.SMOVA(L) + call.a.SMOVB(L) * call.a.SMOVB(L));
}

// The outputs of a node at one deflection: modulus, movement force, signed
// reaction, cap resistance.  Returns the reaction.
double store(const PyCall& call, const NodeSetup& s, double es, double p, double m) {
  const int L = s.node.L;
  call.a.ES(L) = es;
  if (call.mode.KPYPRINT == 0 && call.job.optin.NSMOV > 0) call.a.PMOVE(L) = es * m;
  const double reaction = call.PFAC(s.node.M) * p * (s.factors ? s.pf : 1.0);
  call.a.PSOIL(L) = call.a.Y(L) > m ? -reaction : reaction;
  if (s.node.pass == 1 && call.job.opt.ICAPOPT == 1) call.pile.CAPPDAT(2) = p;
  return reaction;
}

// The fill of the pile's record of its curves: every node visit of the
// node loop in order, layer by layer, and of each curve what its
// evaluation at a deflection reads.  A fill that needs more room than was
// reserved stops recording (overflow) and leaves the pile without a record.
class Recorder {
 public:
  explicit Recorder(model::PyCurveCache& cache) : k_(cache) {
    k_.valid = false;
    k_.nVisits = k_.nValues = k_.nLayers = 0;
  }

  // A layer of the model's curves (nullptr: the user curves, evaluated
  // afresh by every replay).
  void beginLayer(int layer, const SoilModel* model) {
    if (overflow_) return;
    if (k_.nLayers >= static_cast<int>(k_.layers.size())) {
      overflow_ = true;
      return;
    }
    model::PyLayerVisit& l = k_.layers[static_cast<std::size_t>(k_.nLayers++)];
    l.layer = layer;
    l.user = model == nullptr;
    l.begin = l.end = k_.nVisits;
    slots_ = model ? recordedSlots(*model) : 0;
  }

  void endLayer() {
    if (!overflow_) k_.layers[static_cast<std::size_t>(k_.nLayers - 1)].end = k_.nVisits;
  }

  // A node whose modulus is cleared; c its curve, nullptr for a node above
  // the ground line.
  void visit(const NodeSetup& s, const PyCurve* c) {
    if (overflow_) return;
    const int n = c ? 2 + (s.factors ? 2 : 0) + slots_ : 0;
    if (k_.nVisits >= static_cast<int>(k_.visits.size()) || k_.nValues + n > static_cast<int>(k_.values.size())) {
      overflow_ = true;
      return;
    }
    model::PyNodeVisit& v = k_.visits[static_cast<std::size_t>(k_.nVisits++)];
    v.L = static_cast<std::int16_t>(s.node.L);
    v.pass = 0;
    v.factors = false;
    if (!c) return;
    v.pass = static_cast<std::int8_t>(s.node.pass);
    v.factors = s.factors;
    double* x = k_.values.data() + k_.nValues;
    k_.nValues += n;
    *x++ = c->pu;
    *x++ = c->ES0;
    if (s.factors) {
      *x++ = s.pf;
      *x++ = s.yf;
    }
    std::copy_n(c->q.begin(), slots_, x);
  }

  bool overflow() const { return overflow_; }

 private:
  model::PyCurveCache& k_;
  int slots_ = 0;
  bool overflow_ = false;
};

// One pass over the nodes of a layer: the layer's running sum and carry
// start afresh at its first node, every node that carries a curve gets it
// and adds to the sum, then onNode(setup, curve) does what the mode does
// with it.  puBefore carries the ultimate resistance of the node evaluated
// last through both passes of the layer visit.  False when a lookup has set
// the status: the layer ends there.
template <class OnNode>
bool walkLayer(const PyCall& call, const SoilModel& model, int pass, int first, int last, double& puBefore,
               Recorder* rec, OnNode&& onNode) {
  model::PileState& pile = call.pile;
  double sum = 0.0;
  PyLayerCarry carry;
  NodeSetup s;
  for (int L = first; L <= last; ++L) {
    if (pass == 1 && L > 1) break;
    if (L == first) {
      pile.LAYPUSUM(call.ILAYER) = 0.0;
      sum = 0.0;
      carry = PyLayerCarry{};
    }
    const Visit v = setupNode(call, model, L, pass, first, carry, s);
    if (v == Visit::Failed) return false;
    if (v == Visit::Skip) {
      if (rec) rec->visit(s, nullptr);
      continue;
    }
    if (v == Visit::EndPass) break;
    s.node.puBefore = puBefore;
    PyCurve c;
    if (!model.curve(call, s.node, c)) return false;
    addToLayerSum(call, model, s.node, c, sum);
    puBefore = c.pu;
    if (rec) rec->visit(s, &c);
    onNode(s, c);
  }
  return true;
}

// Analysis: the node's curve at its one deflection.
void analysisNode(const PyCall& call, const SoilModel& model, const NodeSetup& s, const PyCurve& c) {
  const int L = s.node.L;
  const double m = movementAt(call, L);
  const double y = call.job.optin.NSMOV > 0 ? std::fabs(call.a.Y(L) - m) : std::fabs(call.a.Y(L));
  double es = 0.0, p = 0.0;
  evaluate(call, model, s, c, y, es, p);
  store(call, s, es, p, m);
}

bool analysisLoop(const PyCall& call, const SoilModel& model, int pass, int first, int last, double& puBefore,
                  Recorder* rec) {
  return walkLayer(call, model, pass, first, last, puBefore, rec,
                   [&](const NodeSetup& s, const PyCurve& c) { analysisNode(call, model, s, c); });
}

// Print and plot mode: the header and the points of each node's curve.
bool outputLoop(const PyCall& call, const SoilModel& model, int pass, int first, int last, double& puBefore) {
  const model::Job& job = call.job;
  const PyMode& mode = call.mode;
  const bool capCurve = pass == 1 && job.opt.ICAPOPT == 1 && !model.scalesCapPair();
  return walkLayer(call, model, pass, first, last, puBefore, nullptr, [&](const NodeSetup& s, const PyCurve& c) {
    if (mode.printing() || (mode.plotting() && model.headerInPlotMode()))
      model.printHeader(call, s.node, c, *mode.io);
    const double m = movementAt(call, s.node.L);
    const double yfac = call.YFAC(s.node.M);
    const int npts = mode.NPYPTS > 0 ? mode.NPYPTS : (mode.NPYPTS == 0 ? 17 : 0);
    for (int k = 1; k <= npts; ++k) {
      double y;
      if (mode.NPYPTS > 0)
        y = mode.plotting() ? job.optin.GRYVAL(k) : job.optin.PPY(mode.IPYREQ, k);
      else
        y = model.schedule(c, k);
      double es = 0.0, p = 0.0;
      evaluate(call, model, s, c, y, es, p);
      const double reaction = store(call, s, es, p, m);

      // Output pair: scaled by the multipliers, unscaled in the cap pass.
      double yOut = y * yfac * (s.factors ? s.yf : 1.0);
      double pOut = reaction;
      if (capCurve) {
        yOut = y;
        pOut = p;
      }
      if (mode.plotting()) {
        const bool unscaled = model.plotsUnscaledPair();
        mode.plot->PLOTY(k) = unscaled ? y : yOut;
        mode.plot->PLOTP(k) = unscaled ? p : pOut;
      } else {
        platform::FileUnits& io = *mode.io;
        model.echoPoint(io, yOut, pOut);
        io.write(unit::PLOTFILE, model.plotPointLayout(), {yOut, pOut});
        model.afterPrintedPoint(call, c, k, yOut, io);
      }
    }
  });
}

// The frame's node loop over one layer; rec, when set, records the visits.
void nodeLoop(const PyCall& call, const SoilModel& model, Recorder* rec) {
  const int first = call.pile.NDLAYF(call.ILAYER);
  const int last = call.pile.NDLAYL(call.ILAYER);
  double puBefore = 0.0;
  for (int pass = (call.job.opt.ICAPOPT >= 1 && model.capPass()) ? 1 : 2; pass <= 2; ++pass) {
    const bool goOn = call.mode.analysis() ? analysisLoop(call, model, pass, first, last, puBefore, rec)
                                           : outputLoop(call, model, pass, first, last, puBefore);
    if (!goOn) return;
  }
}

// ---- The pile's record of its curves ------------------------------------
//
// The analysis records the node visits of its first evaluation of a pile
// (the fill) and replays them while what they were made from stays the
// same: the key (the job, the pile row and property, the cap as virtual
// pile, the loading KCYCLIC and NCYCLES, the analysis by case, combination,
// point, sub-step and per-DOF run, the number of layers, the tip node, the
// head and the ground line, the options the curves read: units, analysis,
// embedded cap, depth-factor set, the tolerances TOL6 and TOL14, and the
// revision of the input tables, Job::inputRevision, which stands for the
// soil profile and layers, the properties and sections and the
// depth-factor tables: the echo fixes them for the run, and code that
// changes one of them afterwards advances it), the node tables of the pile
// (NODEDEP, NDLAYF, NDLAYL) and its equivalent layer depths LAYEQD.  A
// replay evaluates each recorded curve at the node's new deflection
// exactly as the fill did, from what the record keeps of it (the values
// its evaluation reads), and leaves the pile's rows as the fill left
// them (LAYPUSUM is put back as the fill made it; the user
// curves of a layer are evaluated afresh).  What a replay leaves out it
// would have computed again alike: the soil lookups, the ultimate
// resistances and breakpoints, the equivalent depths, the depth factors.
//
// No record is made by a fill that wrote a warning or set a status (a
// replay would not repeat them), that ran out of reserved room, or outside
// plain analysis; any call outside plain analysis forgets the record.  The
// multipliers of the group, the soil movement and the deflections are
// read afresh by every evaluation: no recorded value depends on them.

bool recordsCurves(const PyMode& mode, const model::PileState& pile) {
  return mode.kind == PyMode::Kind::Analysis && mode.KPYPRINT == 0 && mode.io == nullptr &&
         mode.plot == nullptr && pile.diag.buffered() && !pile.pyCache.visits.empty();
}

model::PyCacheKey cacheKey(const model::Job& job, const PyMode& mode, int IPILE, int IPROP, int tip) {
  model::PyCacheKey k;
  k.record = model::recordKeyOf(job, IPILE, IPROP);
  k.capPile = mode.capPile;
  k.KCYCLIC = job.ctl.KCYCLIC;
  k.NCYCLES = job.ctl.NCYCLES;
  k.tip = tip;
  k.KANALYS = job.opt.KANALYS;
  k.ICAPOPT = job.opt.ICAPOPT;
  k.IRFDEP = job.opt.IRFDEP;
  k.PRFSET = job.piles.PRFSET(IPILE);
  k.CAPTHK = job.capin.CAPTHK;
  k.capWidth = capWidth(job);
  k.TOL6 = job.con.TOL6;
  k.TOL14 = job.con.TOL14;
  return k;
}

// The node depths the curves read: node 2 for the spacing, the tip, the
// last node of every layer.
int nodesRead(const model::Job& job, const model::PileState& pile, int tip) {
  int n = std::max(2, tip);
  for (int l = 1; l <= job.soil.NLAYWK; ++l) n = std::max(n, pile.NDLAYL(l));
  return n;
}

bool serves(const model::PileState& pile, const model::PyCacheKey& key, int nodes) {
  const model::PyCurveCache& K = pile.pyCache;
  if (!K.valid || !(K.key == key) || K.nodes != nodes) return false;
  // The node depths, bit for bit, in one comparison of their bytes.
  if (nodes >= 1) {
    (void)pile.NODEDEP(nodes);
    if (std::memcmp(pile.NODEDEP.raw(), K.nodeDepths.data(), static_cast<std::size_t>(nodes) * sizeof(double)) != 0)
      return false;
  }
  for (int l = 1; l <= key.record.NLAYWK; ++l) {
    const auto j = 2 * static_cast<std::size_t>(l - 1);
    if (pile.NDLAYF(l) != K.layerNodes[j] || pile.NDLAYL(l) != K.layerNodes[j + 1] ||
        !model::sameBits(pile.LAYEQD(l), K.layerDepths[j]))
      return false;
  }
  return true;
}

// After the fill: the record serves the next evaluations when the fill
// went through without a warning, a status or an overflow.
void finishFill(model::PileState& pile, const Recorder& rec, const model::PyCacheKey& key, int nodes,
                std::size_t bytesBefore) {
  model::PyCurveCache& K = pile.pyCache;
  const int nl = key.record.NLAYWK;
  if (rec.overflow() || pile.diag.failed() || pile.diag.recordBytes() != bytesBefore ||
      static_cast<int>(K.nodeDepths.size()) < nodes || static_cast<int>(K.layerNodes.size()) < 2 * nl)
    return;
  for (int i = 1; i <= nodes; ++i) K.nodeDepths[static_cast<std::size_t>(i - 1)] = pile.NODEDEP(i);
  for (int l = 1; l <= nl; ++l) {
    const auto j = 2 * static_cast<std::size_t>(l - 1);
    K.layerNodes[j] = pile.NDLAYF(l);
    K.layerNodes[j + 1] = pile.NDLAYL(l);
    K.layerDepths[j] = pile.LAYEQD(l);
    K.layerDepths[j + 1] = pile.LAYPUSUM(l);
  }
  K.key = key;
  K.nodes = nodes;
  K.valid = true;
}

// The layer sums of the pile as the fill of its record left them: a
// replay does not form them again.
void restoreLayerSums(const model::Job& job, model::PileState& pile) {
  const model::PyCurveCache& K = pile.pyCache;
  for (int l = 1; l <= job.soil.NLAYWK; ++l) pile.LAYPUSUM(l) = K.layerDepths[2 * static_cast<std::size_t>(l - 1) + 1];
}

// What an evaluation does before its visits: the ground value of the pile's cap data refreshed.  Returns the
// tip node of the property (in analysis the pile's own property).
int startEvaluation(const model::PileEvaluation& c, const PyMode& mode, int IPROP) {
  if (refreshesGround(mode)) c.state.CAPPDAT(1) = c.job.piles.PGROUND(c.pile);
  return c.job.props.PRINC(IPROP) + 1;
}

// Whether an evaluation with tip node `tip` records its curves (else it
// forgets the pile's record), the key of the record and the nodes it reads,
// and whether the pile's record serves it.
struct RecordUse {
  bool recording = false;
  model::PyCacheKey key;
  int nodes = 0;
  bool serves = false;
};

RecordUse recordUse(const model::PileEvaluation& c, const PyMode& mode, int IPROP, int tip) {
  RecordUse u;
  model::PileState& pile = c.state;
  u.recording = recordsCurves(mode, pile);
  if (!u.recording) {
    pile.pyCache.valid = false;
    return u;
  }
  u.key = cacheKey(c.job, mode, c.pile, IPROP, tip);
  u.nodes = nodesRead(c.job, pile, tip);
  u.serves = serves(pile, u.key, u.nodes);
  return u;
}

// What an evaluation does after its visits: false when the pile's status is set, else the ground value
// refreshed again.
bool endEvaluation(const model::Job& job, const PyMode& mode, int IPILE, model::PileState& pile) {
  if (pile.diag.failed()) return false;
  if (refreshesGround(mode)) pile.CAPPDAT(1) = job.piles.PGROUND(IPILE);
  return true;
}

// The recorded visits at the deflections of the call.
void replay(const model::Job& job, const PyMode& mode, int IPROP, int IPILE, model::PileState& pile, PyArrays& a,
            const model::Multipliers& factors) {
  const model::PyCurveCache& K = pile.pyCache;
  const double* x = K.values.data();
  for (int i = 0; i < K.nLayers; ++i) {
    const model::PyLayerVisit& lv = K.layers[static_cast<std::size_t>(i)];
    const PyCall call{job, mode, IPROP, lv.layer, IPILE, pile, a, factors};
    if (lv.user) {
      PYUSER(call);
      continue;
    }
    modelOf(job.soil.LAYTYPE(lv.layer))->replayLayer(call, lv, x);
  }
  restoreLayerSums(job, pile);
}

}  // namespace

const SoilModel* modelOf(int code) {
  namespace t = model::soiltype;
  switch (code) {
    case t::STIFF_CLAY_FREE_WATER: return &stiffClayFreeWater();
    case t::STIFF_CLAY_NO_FREE_WATER: return &stiffClay();
    case t::SAND: return &sand();
    case t::USER_PY: return nullptr;
    case t::VUGGY_LIMESTONE: return &vuggyLimestone();
    case t::SILT: return &silt();
    case t::SAND_API: return &apiSand();
    case t::WEAK_ROCK: return &weakRock();
    case t::STIFF_CLAY_INITIAL_K: return &stiffClayK();
    case t::LIQUEFIED_SAND: return &liquefiedSand();
    case t::ELASTIC_SUBGRADE: return &elasticSubgrade();
    case t::SOFT_CLAY_USER_J: return &softClayJ();
    default: return &softClay();  // SOFT_CLAY, and any code outside 1 to 13
  }
}

void SoilModel::echoPoint(platform::FileUnits& io, double yOut, double pOut) const {
  report::PRTBLANK(io, unit::ECHOFILE, 21);
  report::PRTREAL(io, unit::ECHOFILE, 20, 5, yOut);
  report::PRTREAL(io, unit::ECHOFILE, 20, 5, pOut);
  report::PRTEOL(io, unit::ECHOFILE);
}

double SoilModel::sumIncrement(const PyCall& call, const PyNode& node, const PyCurve& c) const {
  const int KCYCLIC = call.job.ctl.KCYCLIC;
  if (KCYCLIC == 1) return node.h * c.pu;
  if (KCYCLIC == 0) return node.h * c.puCyclic;
  return 0.0;
}

int PYMULTD(const model::Job& job, int IPILE, double X, double& PF, double& YF) {
  const int ISET = job.piles.PRFSET(IPILE);
  PF = 1.0;
  YF = 1.0;
  if (ISET <= 0) return ISET;
  const auto& O = job.optin;
  const int n = O.RFNPT(ISET);
  if (n < 1 || X < O.RFDEP(ISET, 1) || X > O.RFDEP(ISET, n)) return ISET;
  if (X == O.RFDEP(ISET, 1)) {
    PF = O.RFPF(ISET, 1);
    YF = O.RFYF(ISET, 1);
    return ISET;
  }
  if (X == O.RFDEP(ISET, n)) {
    PF = O.RFPF(ISET, n);
    YF = O.RFYF(ISET, n);
    return ISET;
  }
  for (int i = 2; i <= n; ++i) {
    if (O.RFDEP(ISET, i) >= X) {
      const double t = (X - O.RFDEP(ISET, i - 1)) / (O.RFDEP(ISET, i) - O.RFDEP(ISET, i - 1));
      PF = O.RFPF(ISET, i - 1) + (O.RFPF(ISET, i) - O.RFPF(ISET, i - 1)) * t;
      YF = O.RFYF(ISET, i - 1) + (O.RFYF(ISET, i) - O.RFYF(ISET, i - 1)) * t;
      return ISET;
    }
  }
  return ISET;
}

void PYGEN(const model::PileEvaluation& c, const PyMode& mode, int IPROP, PyArrays& a) {
  const model::Job& job = c.job;
  const int IPILE = c.pile;
  model::PileState& pile = c.state;
  const int tip = startEvaluation(c, mode, IPROP);
  const RecordUse use = recordUse(c, mode, IPROP, tip);
  if (use.serves) {
    replay(job, mode, IPROP, IPILE, pile, a, c.eval.factors);
  } else {
    std::optional<Recorder> rec;
    if (use.recording) rec.emplace(pile.pyCache);
    Recorder* r = rec ? &*rec : nullptr;
    const std::size_t bytes = pile.diag.recordBytes();
    for (int l = 1; l <= job.soil.NLAYWK; ++l) {
      const int first = pile.NDLAYF(l);
      if (first == 0) continue;
      // In analysis a layer holding only the tip node carries no curve.
      if (mode.KPYPRINT == 0 && first == tip && pile.NDLAYL(l) == tip) continue;
      const PyCall call{job, mode, IPROP, l, IPILE, pile, a, c.eval.factors};
      const SoilModel* model = modelOf(job.soil.LAYTYPE(l));
      if (r) r->beginLayer(l, model);
      if (model)
        nodeLoop(call, *model, r);
      else
        PYUSER(call);
      if (r) r->endLayer();
    }
    if (r) finishFill(pile, *r, use.key, use.nodes, bytes);
  }
  if (!endEvaluation(job, mode, IPILE, pile)) return;
  // Nodes at and above the ground line never carry soil.
  const double xhead = job.piles.XHEAD(IPILE), ground = pile.CAPPDAT(1);
  for (int k = 1; k <= tip; ++k)
    if (pile.NODEDEP(k) - xhead <= ground) a.ES(k) = 0.0;
}

void runNodeLoop(const PyCall& call, const SoilModel& model) { nodeLoop(call, model, nullptr); }

}  // namespace quorl::soil
