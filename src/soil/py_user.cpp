// User p-y curves within a layer (soil type 5).
//
// The nodes of the layer take their curves from the set of user p-y curves
// (TABLE G) that the magnitude of the pile's P-Y CURVE value names.  At each
// node the two curves that bracket the node's coordinate give a secant
// modulus each at the node's deflection, and the node's modulus is
// interpolated linearly in depth between them (the moduli are interpolated,
// not a curve first).  The routine runs a node loop of its own: it skips no
// node above the ground line (PYGEN clears their moduli afterwards) and
// prints no points.
//
// Its choices where the frame gives none:
// - the cap pass handles node 1, the pile head, only (as every model of the
//   frame does), so a deeper layer of user curves leaves the cap resistance
//   of the head's layer alone; it takes the head's own deflection, and the
//   cap resistance CAPPDAT(IPILE, 2) is that of the curves at 0.99 XHEAD;
// - a node deeper than the set's last curve ends the layer: the message
//   "     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE" on the echo file,
//   the layer's running sum as far as it went, and the pile marked as not
//   closed in its diagnostics (the pile loop's summary carries it), so that
//   the group solver treats the pile as it treats a pile whose user curves
//   (PYINPUT) end above its tip;
// - the set, the depth factors and the multipliers are those of the pile
//   IPILEM (the pile itself in analysis, the plotted pile in the output
//   modes, where IPILE is the row of the node tables);
// - in plot mode the node stores its curve for the graphics file like the
//   other models: curve type 5, at the deflections of the graphics list or
//   at 17 deflections from 0 to the largest deflection of the two curves.
#include <algorithm>
#include <cmath>

#include "model/unit_table.hpp"
#include "soil/py_input.hpp"
#include "soil/pyframe.hpp"

namespace quorl::soil {
namespace {

namespace cap = model::cap;

constexpr double kBelowGround = static_cast<double>(1e-6f);
constexpr int kPlotType = 5;
constexpr int kDefaultPoints = 17;

// The resistance of the last point of curve c: its ultimate resistance.
double lastResistance(const model::CurveTables& C, int s, int c) {
  const int n = std::clamp(C.PYCN(s, c), 0, cap::NPYPT);
  return n >= 1 ? C.PYCP(s, c, n) : 0.0;
}

double lastDeflection(const model::CurveTables& C, int s, int c) {
  const int n = std::clamp(C.PYCN(s, c), 0, cap::NPYPT);
  return n >= 1 ? C.PYCY(s, c, n) : 0.0;
}

// Number of points of a plotted curve: the graphics list, or the default
// schedule; none when the count is negative.
int plotPoints(const PyMode& mode) {
  const int n = mode.NPYPTS;
  if (n < 0) return 0;
  return std::min(n > 0 ? n : kDefaultPoints, decltype(PyPlotNode::PLOTY)::size);
}

}  // namespace

void PYUSER(const PyCall& call) {
  const model::Job& job = call.job;
  const PyMode& mode = call.mode;
  model::PileState& pile = call.pile;
  const auto& P = job.piles;
  const auto& o = job.opt;
  const auto& C = job.curves;
  auto& a = call.a;
  const int IPILE = call.IPILE;
  const int M = mode.analysis() ? IPILE : mode.IPILEM;
  const int ILAYER = call.ILAYER;
  const std::int32_t KPYPRINT = mode.KPYPRINT;
  if (KPYPRINT == 0 || KPYPRINT == 1) pile.CAPPDAT(1) = P.PGROUND(IPILE);

  const int set = model::userPySet(P.PPYCRV(M));
  const int N = userPyCurveCount(C, set);
  const int first = pile.NDLAYF(ILAYER);
  const int last = pile.NDLAYL(ILAYER);
  const double h = job.nodes.HINC(call.IPROP);
  const double pfac = call.PFAC(M), yfac = call.YFAC(M);
  const bool movement = job.optin.NSMOV > 0;
  const double TOL14 = job.con.TOL14;
  const double xhead = P.XHEAD(IPILE);
  PyPlotNode* plot = mode.plotting() ? mode.plot : nullptr;

  int c = 2;
  // Pass 1, the cap pass, ends at any node but the head.
  for (int pass = o.ICAPOPT >= 1 ? 1 : 2; pass <= 2; ++pass) {
    const bool atCap = pass == 1 && o.ICAPOPT == 1;
    double sum = 0.0;
    for (int L = first; L <= last; ++L) {
      if (pass == 1 && L > 1) break;
      const double X = atCap ? static_cast<double>(0.99f) * xhead : pile.NODEDEP(L);
      double pf = 1.0, yf = 1.0;
      const bool factors = o.IRFDEP == 1 && PYMULTD(job, M, X, pf, yf) > 0;
      if (!factors) pf = yf = 1.0;
      if (L == first) {
        pile.LAYPUSUM(ILAYER) = 0.0;
        sum = 0.0;
      }
      const bool plotNode = plot && pass == 2;
      if (plotNode) {
        const double z = X - P.PGROUND(IPILE) - xhead;
        plot->KPLTTYP = kPlotType;
        plot->KPLTSOIL = z < kBelowGround ? 0 : 1;
        plot->PLTDEPTH = z;
      }

      if (!bracketUserPy(C, set, N, X, c)) {
        if (plotNode) {
          // No curve: the graphics file shows no spring here.
          plot->KPLTSOIL = 0;
          for (int k = 1; k <= plotPoints(mode); ++k) plot->PLOTY(k) = plot->PLOTP(k) = 0.0;
        }
        pile.diag.write(unit::ECHOFILE, R"((//,"     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE"))");
        pile.LAYPUSUM(ILAYER) = sum;
        pile.diag.notClosed = true;
        return;
      }
      const bool onCurve = C.PYCY(set, c, 0) == X;
      const int c1 = onCurve ? c : c - 1;
      const double X1 = C.PYCY(set, c1, 0), X2 = C.PYCY(set, c, 0);
      // Two curves that span no depth (a set the check refuses) give the
      // deeper curve's values.
      const bool between = !onCurve && X2 > X1;
      // Linear in depth between the two curves, extrapolated above the first.
      auto inDepth = [&](double v1, double v2) { return between ? v1 + (v2 - v1) * (X - X1) / (X2 - X1) : v2; };

      const double m = movement ? std::sqrt(a.SMOVA(L) * a.SMOVA(L) + a.SMOVB(L) * a.SMOVB(L)) : 0.0;
      const double y = std::max(movement ? std::fabs(a.Y(L) - m) : std::fabs(a.Y(L)), TOL14);
      const double p2 = userPyResistance(C, set, c, y);
      const double p1 = between ? userPyResistance(C, set, c1, y) : p2;
      double Es2 = pfac * p2 / (y * yfac);
      double Es1 = pfac * p1 / (y * yfac);
      if (factors) {
        Es2 = Es2 * pf / yf;
        Es1 = Es1 * pf / yf;
      }
      const double es = inDepth(Es1, Es2);
      a.ES(L) = es;

      // Running sum of the layer: h times the ultimate resistance, the last
      // point's, interpolated in depth; from the first node on.
      sum += h * inDepth(lastResistance(C, set, c1), lastResistance(C, set, c));
      pile.LAYPUSUM(ILAYER) = sum;

      if (KPYPRINT == 0 && movement) a.PMOVE(L) = es * m;
      const double reaction = pfac * p2 * (factors ? pf : 1.0);
      a.PSOIL(L) = a.Y(L) > m ? -reaction : reaction;
      if (atCap) pile.CAPPDAT(2) = inDepth(p1, p2);

      if (plotNode && plot->KPLTSOIL == 1) {
        const double top = std::max(lastDeflection(C, set, c1), lastDeflection(C, set, c));
        const int n = plotPoints(mode);
        for (int k = 1; k <= n; ++k) {
          const double yk = mode.NPYPTS > 0 ? job.optin.GRYVAL(k) : top * static_cast<double>(k - 1) / 16.0;
          const double pk = inDepth(userPyResistance(C, set, c1, yk), userPyResistance(C, set, c, yk));
          plot->PLOTY(k) = yk * yfac * (factors ? yf : 1.0);
          plot->PLOTP(k) = pfac * pk * (factors ? pf : 1.0);
        }
      }
    }
  }
}

}  // namespace quorl::soil
