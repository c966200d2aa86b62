// Liquefied sand (soil type 11).
//
// An empirical power law in millimetres and kilonewtons per metre,
//   p = A Pd (B y)^C,  capped at 15 kN/m and at pu = p(b/2),
// whose constants follow the vertical stress sigma = gamma d at the node
// (gamma the average effective unit weight, d the depth below the layer
// top, taken as 1e-4 when it is not above 1e-7):
//   t = 1 + sigma / 10                  (SI: sigma in kPa)
//   t = 1 + 0.0254 sigma / 0.036        (English: the stress as a depth in
//                                        inches at 0.036 lb/in3, in metres)
//   A = 3e-7 t^6.05,  B = 2.80 t^0.11,  C = 2.85 t^-0.41,
// and the factor of the pile diameter bm in metres Pd = 3.81 ln(bm) + 5.6.
// In English units the deflection goes to millimetres (25.4 y) and the
// resistance to pounds per inch (times 5.7143), with the cap 85 lb/in.
// Static and cyclic loading give the same curve, and the model uses no
// equivalent depth.
//
// In analysis the curve is read at the deflection divided by the
// y-multiplier (with soil movement at |Y - m| as it stands), and a
// deflection of exactly 0 takes the first point of the default schedule,
// 10^0.128005370 mm: the secant there is the modulus.  With soil movement a
// node that moves with the soil (y = 0) takes the same point; in the output
// modes a deflection of 0 has p = 0 and that secant as its modulus.  The
// running sum of a layer follows the trapezoid rule between the nodes
// evaluated one after the other and adds the part down to the layer bottom
// at its last node; it has no start value for the soil above the pile head.
//
// A pile diameter below exp(-5.6/3.81) m, about 0.23 m, makes the factor Pd
// negative and every resistance with it: the run ends with a fatal data
// error, as for a negative unit weight.
#include <algorithm>
#include <cmath>

#include "model/unit_table.hpp"
#include "report/text.hpp"
#include "report/units.hpp"
#include "soil/lookups.hpp"
#include "report/print.hpp"
#include "soil/pyframe.hpp"
#include "soil/sand_wedge.hpp"
#include "model/single.hpp"
#include "soil/py_replay.hpp"

namespace quorl::soil {
namespace {

using model::sp;

constexpr double kA0 = sp(3E-7f), kAExp = sp(6.05f);
constexpr double kB0 = sp(2.80f), kBExp = sp(0.11f);
constexpr double kC0 = sp(2.85f), kCExp = sp(-0.41f);
constexpr double kPdSlope = sp(3.81f), kPdConst = sp(5.6f);
constexpr double kInchToMetre = sp(0.0254f);
constexpr double kInchToMm = sp(25.4f);
constexpr double kHalfInchToMm = sp(12.7f);
constexpr double kUnitWeight = sp(0.036f);   // lb/in3 of the stress as a depth
constexpr double kKnPerMToLbPerIn = sp(5.7143f);
constexpr double kCapSI = 15.0;               // kN/m
constexpr double kCapEnglish = 85.0;          // lb/in
constexpr double kScheduleStep = sp(0.128005370f);
constexpr double kTopOfLayer = sp(1.0E-4f);
constexpr double kNotInLayer = 1.0E-7;
constexpr double kAboveOrigin = sp(-1.0E-10f);
constexpr std::string_view kSoil = "LIQUEFIED SAND";

// The model's parameter slots of PyCurve::q (pu is PyCurve::pu).
// The slots its evaluation at a deflection reads come first.
enum Param { kA, kB, kC, kPd, kEnglish, kWidth, kGamma };
// The slots of the curve that its evaluation at a deflection reads.
constexpr std::uint8_t kRead[] = {kA, kB, kC, kPd, kEnglish};

class LiquefiedSand final : public RecordedModel<LiquefiedSand, kRead> {
 public:
  int plotType() const override { return 11; }

  bool curve(const PyCall& call, const PyNode& node, PyCurve& c) const override {
    const model::Job& job = call.job;
    const double b = node.b;
    SOILSTR(job, node.X, call.diag());  // only its status counts
    if (call.failed()) return false;
    const double gamma = AVGGAMMA(job, node.X, call.diag());
    if (call.failed()) return false;
    if (!unitWeightOk(call, node, kSoil, gamma)) return false;

    double d = node.X - job.soil.ZLTOP(call.ILAYER);
    if (job.soil.ZLBOT(1) < kAboveOrigin) d = node.X - call.pile.CAPPDAT(1);
    if (!(d > kNotInLayer)) d = kTopOfLayer;
    const double sigma = gamma * d;
    const bool english = job.opt.IUNITS == 1;
    const double t = english ? 1.0 + kInchToMetre * sigma / kUnitWeight : 1.0 + sigma / 10.0;

    const double A = kA0 * std::pow(t, kAExp);
    const double B = kB0 * std::pow(t, kBExp);
    const double C = kC0 * std::pow(t, kCExp);
    const double bm = english ? kInchToMetre * b : b;
    const double Pd = kPdSlope * std::log(bm) + kPdConst;
    if (!(Pd >= 0.0)) {
      smallDiameter(call, node, b);
      return false;
    }
    const double pu = english ? kKnPerMToLbPerIn * A * Pd * std::pow(kHalfInchToMm * B * b, C)
                              : A * Pd * std::pow(500.0 * B * b, C);

    c.pu = pu;
    c.puCyclic = pu;
    c.ES0 = 0.0;  // not used: the model has its own rule for small deflections
    auto& q = c.q;
    q[kA] = A;
    q[kB] = B;
    q[kC] = C;
    q[kPd] = Pd;
    q[kWidth] = b;
    q[kGamma] = gamma;
    q[kEnglish] = english ? 1.0 : 0.0;
    return true;
  }

  double resistance(const PyCall&, const PyNode&, const PyCurve& c, double y) const override {
    const auto& q = c.q;
    if (q[kEnglish] != 0.0)
      return std::min(c.pu, std::min(kCapEnglish, kKnPerMToLbPerIn * q[kA] * q[kPd] *
                                                      std::pow(kInchToMm * q[kB] * y, q[kC])));
    return std::min(c.pu, std::min(kCapSI, q[kA] * q[kPd] * std::pow(1000.0 * q[kB] * y, q[kC])));
  }

  bool modulus(const PyCall& call, const PyNode& node, const PyCurve& c, double y, double pf, double yf,
               bool factors, double& es, double& p) const override {
    const double PFAC = call.PFAC(node.M), YFAC = call.YFAC(node.M);
    const auto secant = [&](double at, double pAt) {
      const double e = PFAC * pAt / (at * YFAC);
      return factors ? e * pf / yf : e;
    };
    // The secant at the first default point, for a node without deflection.
    const double first = schedule(c, 1);
    const double pFirst = resistance(call, node, c, first);
    if (call.mode.analysis()) {
      const bool movement = call.job.optin.NSMOV > 0;
      double at = movement ? y : y / YFAC;
      if (at == 0.0) at = first;
      p = resistance(call, node, c, at);
      es = secant(at, p);
      if (!std::isfinite(es)) {
        // A deflection too small for the secant to be a number: as for 0.
        p = pFirst;
        es = secant(first, pFirst);
      }
      return true;
    }
    p = resistance(call, node, c, y);
    es = y > 0.0 ? secant(y, p) : secant(first, pFirst);
    if (!std::isfinite(es)) es = secant(first, pFirst);
    return true;
  }

  // The trapezoid rule between the node evaluated before and this one, not
  // at the layer's first node, and the part down to the bottom of the layer
  // at its last node.
  double sumIncrement(const PyCall& call, const PyNode& node, const PyCurve& c) const override {
    double d = node.first ? 0.0 : node.h * (node.puBefore + c.pu) / 2.0;
    if (node.L == call.pile.NDLAYL(call.ILAYER)) d += (call.job.soil.ZLBOT(call.ILAYER) - node.X) * c.pu;
    return d;
  }
  bool startsLayerOneSum() const override { return false; }

  // 17 points evenly spaced in the logarithm from 1.343 mm to 150 mm.
  double schedule(const PyCurve& c, int k) const override {
    const double mm = std::pow(10.0, kScheduleStep * k);
    return c.q[kEnglish] != 0.0 ? mm / kInchToMm : mm / 1000.0;
  }

  // A point on the echo file: one blank, y and p by PRTREAL(14, 5) and
  // PRTREAL(17, 5).
  void echoPoint(platform::FileUnits& io, double yOut, double pOut) const override {
    report::PRTBLANK(io, unit::ECHOFILE, 1);
    report::PRTREAL(io, unit::ECHOFILE, 14, 5, yOut);
    report::PRTREAL(io, unit::ECHOFILE, 17, 5, pOut);
    report::PRTEOL(io, unit::ECHOFILE);
  }
  const platform::Layout& plotPointLayout() const override {
    static constexpr platform::Layout kPoint = "(7X,1P,2G20.8)";
    return kPoint;
  }
  bool scalesCapPair() const override { return true; }

  // The header of a node, in print and in plot mode.
  bool headerInPlotMode() const override { return true; }
  void printHeader(const PyCall& call, const PyNode& node, const PyCurve& c, platform::FileUnits& io) const override {
    using unit::ECHOFILE;
    const model::Job& job = call.job;
    const auto& L = job.lbl;
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, R"((7X,"p-y Curve Computed Using Liquefied Sand Criteria"))");
    io.write(ECHOFILE, R"((7X,"Depth below ground surface       = ",F12.3,1X,A2))",
             {report::UNLEN(job, node.z), std::string_view(L.UOLEN2)});
    io.write(ECHOFILE, R"((7X,"Diameter                         = ",F12.3,1X,A2))",
             {report::UNMM(job, c.q[kWidth]), std::string_view(L.UODEF2)});
    io.write(ECHOFILE, R"((7X,"Gamma Avg                        = ",F12.5,1X,A3,A1,2A2,A1))",
             {report::UNPERFT3(job, c.q[kGamma]), std::string_view(L.UFORCE3), std::string_view(L.USLASH),
              std::string_view(L.UOLEN2), std::string_view(L.UPOW), std::string_view(L.UEXP3)});
    io.write(ECHOFILE, R"((7X,"Pu                               = ",F12.3,1X,A3,A1,A2))",
             {c.pu, std::string_view(L.UFORCE3), std::string_view(L.USLASH), std::string_view(L.ULEN2)});
    io.write(ECHOFILE, R"((7X,"p-multiplier                     = ",F12.5))", {call.PFAC(node.M)});
    io.write(ECHOFILE, R"((7X,"y-multiplier                     = ",F12.5))", {call.YFAC(node.M)});
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, R"(("         y, ",A2,"            p, ",A3,A1,A2))",
             {std::string_view(L.ULEN2), std::string_view(L.UFORCE3), std::string_view(L.USLASH),
              std::string_view(L.ULEN2)});
    io.write(ECHOFILE, R"((7X,"------------    -------------"))");
    io.writeFree(unit::PLOTFILE, {node.z});
  }

 private:
  // The diameter factor 3.81 ln(bm) + 5.6 is negative below exp(-5.6/3.81) m.
  static void smallDiameter(const PyCall& call, const PyNode& node, double b) {
    const model::Job& job = call.job;
    const bool english = job.opt.IUNITS == 1;
    const double least = std::exp(-kPdConst / kPdSlope) / (english ? kInchToMetre : 1.0);
    const std::string unit = lengthLabel(job);
    const std::string width = report::realText(12, 4, b) + " " + unit;
    const bool cap = (node.pass == 1 && job.opt.ICAPOPT == 1) || call.mode.capPile;
    soilDataError(call, node, kSoil,
                  (cap ? "THE CAP WIDTH IS " : "THE DIAMETER OF PILE " + report::num(node.M) + " IS ") + width,
                  std::string(cap ? "TABLE B, PILE CAP OPTIONS" : "TABLE E, PILE GEOMETRY AND PROPERTIES") +
                      ": THE P-Y CURVES OF LIQUEFIED SAND NEED A " + (cap ? "WIDTH" : "DIAMETER") + " OF AT LEAST " +
                      report::realText(12, 4, least) + " " + unit);
  }
};

const LiquefiedSand kLiquefiedSand{};

}  // namespace

const SoilModel& liquefiedSand() { return kLiquefiedSand; }

}  // namespace quorl::soil
