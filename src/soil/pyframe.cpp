#include "soil/pyframe.hpp"

#include <atomic>
#include <cmath>
#include <mutex>
#include <string>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "model/status_word.hpp"
#include "report/print.hpp"
#include "soil/lookups.hpp"

namespace quorl::soil {

using model::loadStatus;
using model::storeStatus;

const SoilModel& elasticSubgrade();

namespace {

constexpr double kBelowGround = static_cast<double>(1e-6f);

// A soil type whose model is not part of this engine yet ends the analysis
// with a status that says so, instead of leaving the layer without soil.
void modelMissing(model::Job& job, std::int32_t& status, int code) {
  std::int32_t none = 0;
  if (std::atomic_ref<std::int32_t>(status).compare_exchange_strong(none, quorl::status::NOT_AVAILABLE)) {
    std::lock_guard<std::mutex> lock(job.warningLock);
    job.faultDetail = {"    THE P-Y CURVES OF SOIL TYPE " + std::to_string(code)};
  }
}

}  // namespace

const SoilModel* modelOf(int code) {
  switch (code) {
    case 12: return &elasticSubgrade();
    default: return nullptr;
  }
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

void PYGEN(model::Job& job, int IPROP, std::int32_t& ISTAT, int IPILE, int IPILEM, PyArrays& a) {
  auto& py = job.py;
  const auto& P = job.piles;
  const std::int32_t KPYPRINT = job.opt.KPYPRINT;
  const bool refreshGround = KPYPRINT == 0 || KPYPRINT == 1;
  if (refreshGround) py.CAPPDAT(IPILE, 1) = P.PGROUND(IPILE);
  // The tip node of the property (in analysis the pile's own property).
  const int tip = job.props.PRINC(IPROP) + 1;
  const auto& nodes = job.nodes;
  for (int l = 1; l <= job.soil.NLAYWK; ++l) {
    const int first = nodes.NDLAYF(IPILE, l);
    if (first == 0) continue;
    // In analysis a layer holding only the tip node carries no curve.
    if (KPYPRINT == 0 && first == tip && nodes.NDLAYL(IPILE, l) == tip) continue;
    PyCall call{job, IPROP, l, ISTAT, IPILE, IPILEM, a};
    const int code = job.soil.LAYTYPE(l);
    if (code == 5) {
      PYUSER(call);
      continue;
    }
    // Any code outside 1 to 13 is soft clay.
    const SoilModel* model = modelOf(code >= 1 && code <= 13 ? code : 1);
    if (!model) {
      modelMissing(job, ISTAT, code >= 1 && code <= 13 ? code : 1);
      continue;
    }
    runNodeLoop(call, *model);
  }
  if (loadStatus(ISTAT) != 0) return;
  if (refreshGround) py.CAPPDAT(IPILE, 1) = P.PGROUND(IPILE);
  // Nodes at and above the ground line never carry soil.
  const int row = py.KPYMODE != 0 ? IPROP : IPILE;
  for (int k = 1; k <= tip; ++k)
    if (nodes.NODEDEP(row, k) - P.XHEAD(IPILE) <= py.CAPPDAT(IPILE, 1)) a.ES(k) = 0.0;
}

void runNodeLoop(PyCall& call, const SoilModel& model) {
  model::Job& job = call.job;
  auto& py = job.py;
  const auto& P = job.piles;
  const auto& nodes = job.nodes;
  const auto& o = job.opt;
  const int IPILE = call.IPILE;
  const int ILAYER = call.ILAYER;
  const std::int32_t KPYPRINT = o.KPYPRINT;
  const bool analysis = py.KPYMODE == 0;
  const int row = analysis ? IPILE : call.IPROP;  // the rows of NODEDEP the coordinates come from
  const int first = nodes.NDLAYF(IPILE, ILAYER);
  const int last = nodes.NDLAYL(IPILE, ILAYER);
  const double TOL14 = job.con.TOL14;
  const double xhead = P.XHEAD(IPILE);
  const double capTop = xhead - job.capin.CAPTHK;

  for (int pass = (o.ICAPOPT >= 1 && model.capPass()) ? 1 : 2; pass <= 2; ++pass) {
    double sum = 0.0;
    for (int L = first; L <= last; ++L) {
      if (pass == 1 && L > 1) break;
      PyNode node;
      node.L = L;
      node.pass = pass;
      node.first = L == first;
      node.h = nodes.NODEDEP(row, 2) - nodes.NODEDEP(row, 1);
      if (node.first) {
        py.LAYPUSUM(IPILE, ILAYER) = 0.0;
        sum = 0.0;
      }
      node.X = nodes.NODEDEP(row, L);
      double pf = 1.0, yf = 1.0;
      const bool factors = o.IRFDEP == 1 && PYMULTD(job, IPILE, node.X, pf, yf) > 0;
      if (!factors) pf = yf = 1.0;
      if (KPYPRINT == 0 || KPYPRINT == 1) py.CAPPDAT(IPILE, 1) = P.PGROUND(IPILE);
      node.M = KPYPRINT == 0 ? IPILE : call.IPILEM;
      call.a.ES(L) = 0.0;
      node.z = node.X - P.PGROUND(IPILE) - xhead;
      if (job.KPYPLOT == 1) {
        py.KPLTTYP = model.plotType();
        py.KPLTSOIL = node.z < kBelowGround ? 0 : 1;
        py.PLTDEPTH = node.z;
      }
      if (node.z < kBelowGround) continue;
      const bool inCap = node.X >= capTop && node.X <= xhead;
      if (pass == 1 && !analysis && !inCap) break;
      // In the output modes a node within the cap's thickness takes the cap
      // pass's curve, when the model has one.
      if (pass == 2 && o.ICAPOPT == 1 && !analysis && inCap && model.capPass()) continue;
      if (!model.ownWidth()) {
        node.b = SECDIAM(job, IPILE, call.IPROP, node.X);
        if ((pass == 1 && o.ICAPOPT == 1) || py.KCAPPY == 1) node.b = capWidth(job);
      }

      PyCurve c;
      if (!model.curve(call, node, c)) return;

      // Running sum of the layer for the equivalent depth of the layers below.
      if (!(node.first && ILAYER != 1)) {
        if (ILAYER == 1 && model.startsLayerOneSum() && py.CAPPDAT(IPILE, 1) <= 0.0 && sum <= 0.0)
          sum = -0.5 * c.pu * py.CAPPDAT(IPILE, 1);
        sum += model.sumIncrement(call, node, c);
        py.LAYPUSUM(IPILE, ILAYER) = sum;
      }

      const double m = job.optin.NSMOV > 0 ? std::sqrt(call.a.SMOVA(L) * call.a.SMOVA(L) + call.a.SMOVB(L) * call.a.SMOVB(L)) : 0.0;
      const double pfac = P.PFAC(node.M), yfac = P.YFAC(node.M);
      int npts = 1;
      if (!analysis) npts = py.NPYPTS > 0 ? py.NPYPTS : (py.NPYPTS == 0 ? 17 : 0);
      for (int k = 1; k <= npts; ++k) {
        double y;
        if (analysis) {
          y = (KPYPRINT == 0 && job.optin.NSMOV > 0) ? std::fabs(call.a.Y(L) - m) : std::fabs(call.a.Y(L));
        } else if (py.NPYPTS > 0) {
          y = job.KPYPLOT == 0 ? job.optin.PPY(py.IPYREQ, k) : job.optin.GRYVAL(k);
        } else {
          y = model.schedule(c, k);
        }
        double es = 0.0, p = 0.0;
        if (!model.modulus(call, node, c, y, pf, yf, factors, es, p)) {
          if (y < TOL14) {
            es = c.ES0;
            p = y * c.ES0;
          } else {
            p = model.resistance(call, node, c, y);
            es = pfac * p / (y * yfac);
            if (factors) es = es * pf / yf;
          }
        }
        call.a.ES(L) = es;
        if (KPYPRINT == 0 && job.optin.NSMOV > 0) call.a.PMOVE(L) = es * m;
        const double reaction = pfac * p * (factors ? pf : 1.0);
        call.a.PSOIL(L) = call.a.Y(L) > m ? -reaction : reaction;
        if (pass == 1 && o.ICAPOPT == 1) py.CAPPDAT(IPILE, 2) = p;
        if (analysis) break;

        // Output pair: scaled by the multipliers, unscaled in the cap pass.
        double yOut = y * yfac * (factors ? yf : 1.0);
        double pOut = reaction;
        if (pass == 1 && o.ICAPOPT == 1) {
          yOut = y;
          pOut = p;
        }
        if (job.KPYPLOT == 1) {
          py.PLOTY(k) = yOut;
          py.PLOTP(k) = pOut;
        } else {
          report::PRTBLANK(job.io, unit::ECHOFILE, 21);
          report::PRTREAL(job.io, unit::ECHOFILE, 20, 5, yOut);
          report::PRTREAL(job.io, unit::ECHOFILE, 20, 5, pOut);
          report::PRTEOL(job.io, unit::ECHOFILE);
          job.io.write(unit::PLOTFILE, model.plotPointLayout(), {yOut, pOut});
          model.afterPrintedPoint(call, c, k, yOut);
        }
      }
    }
  }
}

}  // namespace quorl::soil
