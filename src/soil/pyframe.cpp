#include "soil/pyframe.hpp"

#include <cmath>
#include <string>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"
#include "soil/lookups.hpp"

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
  const auto& P = call.job.piles;
  if (model.modulus(call, s.node, c, y, s.pf, s.yf, s.factors, es, p)) return;
  if (y < call.job.con.TOL14) {
    es = c.ES0;
    p = y * c.ES0;
    return;
  }
  p = model.resistance(call, s.node, c, y);
  es = P.PFAC(s.node.M) * p / (y * P.YFAC(s.node.M));
  if (s.factors) es = es * s.pf / s.yf;
}

double movementAt(const PyCall& call, int L) {
  if (call.job.optin.NSMOV <= 0) return 0.0;
  return std::sqrt(call.a.SMOVA(L) * call.a.SMOVA(L) + call.a.SMOVB(L) * call.a.SMOVB(L));
}

// The outputs of a node at one deflection: modulus, movement force, signed
// reaction, cap resistance.  Returns the reaction.
double store(const PyCall& call, const NodeSetup& s, double es, double p, double m) {
  const auto& P = call.job.piles;
  const int L = s.node.L;
  call.a.ES(L) = es;
  if (call.mode.KPYPRINT == 0 && call.job.optin.NSMOV > 0) call.a.PMOVE(L) = es * m;
  const double reaction = P.PFAC(s.node.M) * p * (s.factors ? s.pf : 1.0);
  call.a.PSOIL(L) = call.a.Y(L) > m ? -reaction : reaction;
  if (s.node.pass == 1 && call.job.opt.ICAPOPT == 1) call.pile.CAPPDAT(2) = p;
  return reaction;
}

// One pass over the nodes of a layer: the layer's running sum and carry
// start afresh at its first node, every node that carries a curve gets it
// and adds to the sum, then onNode(setup, curve) does what the mode does
// with it.  puBefore carries the ultimate resistance of the node evaluated
// last through both passes of the layer visit.  False when a lookup has set
// the status: the layer ends there.
template <class OnNode>
bool walkLayer(const PyCall& call, const SoilModel& model, int pass, int first, int last, double& puBefore,
               OnNode&& onNode) {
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
    if (v == Visit::Skip) continue;
    if (v == Visit::EndPass) break;
    s.node.puBefore = puBefore;
    PyCurve c;
    if (!model.curve(call, s.node, c)) return false;
    addToLayerSum(call, model, s.node, c, sum);
    puBefore = c.pu;
    onNode(s, c);
  }
  return true;
}

// Analysis: one deflection per node.
bool analysisLoop(const PyCall& call, const SoilModel& model, int pass, int first, int last, double& puBefore) {
  const bool movement = call.job.optin.NSMOV > 0;
  return walkLayer(call, model, pass, first, last, puBefore, [&](const NodeSetup& s, const PyCurve& c) {
    const int L = s.node.L;
    const double m = movementAt(call, L);
    const double y = movement ? std::fabs(call.a.Y(L) - m) : std::fabs(call.a.Y(L));
    double es = 0.0, p = 0.0;
    evaluate(call, model, s, c, y, es, p);
    store(call, s, es, p, m);
  });
}

// Print and plot mode: the header and the points of each node's curve.
bool outputLoop(const PyCall& call, const SoilModel& model, int pass, int first, int last, double& puBefore) {
  const model::Job& job = call.job;
  const PyMode& mode = call.mode;
  const auto& P = job.piles;
  const bool capCurve = pass == 1 && job.opt.ICAPOPT == 1 && !model.scalesCapPair();
  return walkLayer(call, model, pass, first, last, puBefore, [&](const NodeSetup& s, const PyCurve& c) {
    if (mode.printing() || (mode.plotting() && model.headerInPlotMode()))
      model.printHeader(call, s.node, c, *mode.io);
    const double m = movementAt(call, s.node.L);
    const double yfac = P.YFAC(s.node.M);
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

}  // namespace

const SoilModel* modelOf(int code) {
  switch (code) {
    case 2: return &stiffClayFreeWater();
    case 3: return &stiffClay();
    case 4: return &sand();
    case 5: return nullptr;
    case 6: return &vuggyLimestone();
    case 7: return &silt();
    case 8: return &apiSand();
    case 9: return &weakRock();
    case 10: return &stiffClayK();
    case 11: return &liquefiedSand();
    case 12: return &elasticSubgrade();
    case 13: return &softClayJ();
    default: return &softClay();  // 1, and any code outside 1 to 13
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
  const auto& P = job.piles;
  if (refreshesGround(mode)) pile.CAPPDAT(1) = P.PGROUND(IPILE);
  // The tip node of the property (in analysis the pile's own property).
  const int tip = job.props.PRINC(IPROP) + 1;
  for (int l = 1; l <= job.soil.NLAYWK; ++l) {
    const int first = pile.NDLAYF(l);
    if (first == 0) continue;
    // In analysis a layer holding only the tip node carries no curve.
    if (mode.KPYPRINT == 0 && first == tip && pile.NDLAYL(l) == tip) continue;
    const PyCall call{job, mode, IPROP, l, IPILE, pile, a};
    if (const SoilModel* model = modelOf(job.soil.LAYTYPE(l)))
      runNodeLoop(call, *model);
    else
      PYUSER(call);
  }
  if (pile.diag.failed()) return;
  if (refreshesGround(mode)) pile.CAPPDAT(1) = P.PGROUND(IPILE);
  // Nodes at and above the ground line never carry soil.
  for (int k = 1; k <= tip; ++k)
    if (pile.NODEDEP(k) - P.XHEAD(IPILE) <= pile.CAPPDAT(1)) a.ES(k) = 0.0;
}

void runNodeLoop(const PyCall& call, const SoilModel& model) {
  const int first = call.pile.NDLAYF(call.ILAYER);
  const int last = call.pile.NDLAYL(call.ILAYER);
  double puBefore = 0.0;
  for (int pass = (call.job.opt.ICAPOPT >= 1 && model.capPass()) ? 1 : 2; pass <= 2; ++pass) {
    const bool goOn = call.mode.analysis() ? analysisLoop(call, model, pass, first, last, puBefore)
                                           : outputLoop(call, model, pass, first, last, puBefore);
    if (!goOn) return;
  }
}

}  // namespace quorl::soil
