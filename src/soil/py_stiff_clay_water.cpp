// Stiff clay with free water (soil type 2).
//
// At a node of width b, depth z below the ground line, cohesion c, average
// cohesion ca and average effective unit weight gamma:
//   pu = min((2 ca + gamma z) b + 2.83 ca z, 11 c b),
// reduced by the empirical coefficients As (static loading) and Ac (cyclic
// loading) of the depth ratio at the model depth x.  With y50 = e50 b and
// the initial modulus ES0 = k z (e50 and k from the profile, or the
// stiff-clay defaults for c when they are not positive):
//   static (KCYCLIC = 1), A = As:
//     y <= A y50:            0.5 pu (y / y50)^0.5
//     up to 6 A y50:         0.5 pu (y / y50)^0.5 - 0.055 pu ((y - A y50) / (A y50))^1.25
//     up to 18 A y50:        0.5 pu (6 A)^0.5 - 0.411 pu - 0.0625 pu (y - 6 A y50) / y50
//     beyond:                0.5 pu (6 A)^0.5 - 0.411 pu - 0.75 A pu
//   cyclic (any other KCYCLIC), yp = 4.1 Ac y50:
//     y <= 0.6 yp:           Ac pu (1 - |(y - 0.45 yp) / (0.45 yp)|^2.5)
//     up to 1.8 yp:          0.936 Ac pu - 0.085 pu (y - 0.6 yp) / y50
//     beyond:                0.936 Ac pu - 0.102 pu yp / y50
//   every value capped by the initial line: p = min(p, ES0 y).
// The average cohesion is the profile's average from its top in layer 1.  In
// a deeper layer it is the trapezoid average over the layer's nodes in
// analysis, and the mean of c and the cohesion at the layer top in the
// output modes.  The soil lookups come before the ground-line test, so that
// the average takes in every node of the layer.
//
// Running sum of the layer: F h ((pu_prev + pu) / 2 + pu) with the residual
// factor F = 1.225 As^0.5 - 0.411 - 0.75 As (static) or 0.936 Ac - 0.418 As
// (cyclic; any other loading keeps the factor of the node before, 0 at the
// first), pu_prev the resistance of the node handled before in the visit;
// layer 1 starts from the soft-clay resistance of the soil above the head.
#include <algorithm>
#include <cmath>

#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "soil/defaults.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/py_clay.hpp"
#include "soil/stiff_clay_coefficients.hpp"
#include "soil/py_replay.hpp"

namespace quorl::soil {
namespace {

using clay::sp;

constexpr std::string_view kName = "STIFF CLAY WITH FREE WATER";

constexpr double kWedge = sp(2.83f);
constexpr double kResidual = sp(0.411f);
constexpr double kStaticSqrt = sp(1.225f);
constexpr double kCyclicAc = sp(0.936f);
constexpr double kCyclicAs = sp(0.418f);
constexpr double kSoftening = sp(0.055f);
constexpr double kPeak = sp(4.1f);
constexpr double kCrest = sp(0.45f);
constexpr double kCyclicEnd = sp(0.6f);
constexpr double kCyclicResidual = sp(1.8f);
constexpr double kCyclicStep = sp(0.05f);
constexpr double kCyclicWideStep = sp(0.4f);
constexpr double kCyclicSlope = sp(0.085f);
constexpr double kCyclicDrop = sp(0.102f);

// Slots of the node's carry: what the soil lookups before the ground-line
// test hand the curve of the node.
enum NodeSlot { kCNode = 0, kCaNode, kGammaNode };

// The model's parameter slots of PyCurve::q.
// The slots its evaluation at a deflection reads come first.
enum Param { kY50 = 0, kStatic, kAs, kAy50, kAc, kYp, kC, kCa, kGamma, kE50, kB, kPuPrevious, kFactor, kPuHead };
// The slots of the curve that its evaluation at a deflection reads.
constexpr std::uint8_t kRead[] = {kY50, kStatic, kAs, kAy50, kAc, kYp};

class StiffClayFreeWater final : public RecordedModel<StiffClayFreeWater, kRead> {
 public:
  int plotType() const override { return 2; }

  // The soil lookups at every node of the layer.
  bool atEveryNode(const PyCall& call, const PyNode& node) const override {
    const model::Job& job = call.job;
    const double cu = SOILSTR(job, node.X, call.diag());
    if (call.failed()) return false;
    double ca = cu;
    if (call.mode.output()) {
      const double top = SOILSTR(job, job.soil.ZLTOP(call.ILAYER), call.diag());
      if (call.failed()) return false;
      ca = 0.5 * (cu + top);
    } else if (call.ILAYER != 1) {
      ca = node.carry->strength.add(node.X, cu);
    }
    const double gamma = AVGGAMMA(job, node.X, call.diag());
    if (call.failed()) return false;
    if (call.ILAYER == 1) ca = AVGSTR(job, node.X, call.diag());
    auto& n = node.carry->node;
    n[kCNode] = cu;
    n[kCaNode] = ca;
    n[kGammaNode] = gamma;
    return true;
  }

  bool curve(const PyCall& call, const PyNode& node, PyCurve& c) const override {
    const model::Job& job = call.job;
    const std::int32_t KCYCLIC = job.ctl.KCYCLIC;
    const double b = node.b, z = node.z;
    const auto& n = node.carry->node;
    const double cu = n[kCNode], ca = n[kCaNode], gamma = n[kGammaNode];
    double e50 = SOILVAL(job, node.X, PointCurve::E50);
    if (!(e50 > 0.0)) EPS50STF(cu, e50, job.opt.IUNITS);
    double k = SOILVAL(job, node.X, PointCurve::K);
    if (!(k > 0.0)) KSTIFF(cu, k, job.opt.IUNITS, KCYCLIC);

    EqDepthSoil soil;
    soil.b = b;
    soil.c = cu;
    soil.ca = ca;
    soil.gamma = gamma;
    const double x = clay::modelDepth(call, node, layerEquivalentDepth(call, node, soil));
    const double ground = call.pile.CAPPDAT(1);
    const double As = ASTATIC(job, call.pile, call.IPILE, call.IPROP, x + ground);
    const double Ac = ACYCLIC(job, call.pile, call.IPILE, call.IPROP, x + ground);

    const double pc = (2.0 * ca + gamma * z) * b + kWedge * ca * z;
    const double pd = 11.0 * cu * b;
    const double pu = std::min(pc, pd);
    if (!faultFree(call, node, pu, e50, k, As, Ac, KCYCLIC, x)) return false;

    // Any other loading keeps the factor of the node before, 0 from the
    // first node on: it adds nothing.
    double F = 0.0;
    if (KCYCLIC == 1) F = kStaticSqrt * std::sqrt(std::max(As, 0.0)) - kResidual - 0.75 * As;
    else if (KCYCLIC == 0) F = kCyclicAc * Ac - kCyclicAs * As;
    const double puPrev = node.puBefore;

    const double y50 = e50 * b;
    c.pu = pu;
    c.puCyclic = pu;
    c.ES0 = k * z;
    c.q[kC] = cu;
    c.q[kCa] = ca;
    c.q[kGamma] = gamma;
    c.q[kE50] = e50;
    c.q[kB] = b;
    c.q[kY50] = y50;
    c.q[kAs] = As;
    c.q[kAc] = Ac;
    c.q[kAy50] = As * y50;
    c.q[kYp] = kPeak * Ac * y50;
    c.q[kStatic] = KCYCLIC == 1 ? 1.0 : 0.0;
    c.q[kPuPrevious] = puPrev;
    c.q[kFactor] = F;
    // The soft-clay resistance Np c b of the node, Np = 0.5 z / b + 3 +
    // gamma z / c at most 9: the soil between the ground line and the head.
    double head = 0.0;
    if (cu > 0.0 && b > 0.0) head = std::min(0.5 * z / b + 3.0 + gamma * z / cu, 9.0) * cu * b;
    c.q[kPuHead] = head;
    return true;
  }

  double resistance(const PyCall&, const PyNode&, const PyCurve& c, double y) const override {
    const double pu = c.pu;
    if (!(pu > 0.0)) return 0.0;
    const double y50 = c.q[kY50];
    double p;
    if (c.q[kStatic] != 0.0) {
      const double A = c.q[kAs], Ay50 = c.q[kAy50];
      const double top = 0.5 * pu * std::sqrt(6.0 * A) - kResidual * pu;
      if (y <= Ay50)
        p = 0.5 * pu * std::sqrt(y / y50);
      else if (y <= 6.0 * Ay50)
        p = 0.5 * pu * std::sqrt(y / y50) - kSoftening * pu * std::pow((y - Ay50) / Ay50, 1.25);
      else if (y <= 18.0 * Ay50)
        p = top - 0.0625 * pu * (y - 6.0 * Ay50) / y50;
      else
        p = top - 0.75 * A * pu;
    } else {
      const double Ac = c.q[kAc], yp = c.q[kYp];
      if (y <= kCyclicEnd * yp)
        p = Ac * pu * (1.0 - std::pow(std::fabs((y - kCrest * yp) / (kCrest * yp)), 2.5));
      else if (y <= kCyclicResidual * yp)
        p = kCyclicAc * Ac * pu - kCyclicSlope * pu * (y - kCyclicEnd * yp) / y50;
      else
        p = kCyclicAc * Ac * pu - kCyclicDrop * pu * yp / y50;
    }
    return std::min(p, c.ES0 * y);
  }

  double sumIncrement(const PyCall&, const PyNode& node, const PyCurve& c) const override {
    return c.q[kFactor] * node.h * (0.5 * (c.q[kPuPrevious] + c.pu) + c.pu);
  }
  double headSoilResistance(const PyCall&, const PyNode&, const PyCurve& c) const override { return c.q[kPuHead]; }

  // Static: 0 to 6 As y50 in steps of 0.5 As y50, then 10, 14, 18 and 200
  // As y50; cyclic: 0 to 0.6 yp in steps of 0.05 yp, then 1.0, 1.4, 1.8
  // and 20 yp.
  double schedule(const PyCurve& c, int k) const override {
    if (k <= 1) return 0.0;
    if (c.q[kStatic] != 0.0) {
      const double Ay50 = c.q[kAy50];
      if (k <= 13) return (k - 1) * (0.5 * Ay50);
      if (k <= 16) return 12 * (0.5 * Ay50) + (k - 13) * (4.0 * Ay50);
      return 200.0 * Ay50;
    }
    const double yp = c.q[kYp];
    if (k <= 13) return (k - 1) * (kCyclicStep * yp);
    if (k <= 16) return 12 * (kCyclicStep * yp) + (k - 13) * (kCyclicWideStep * yp);
    return 20.0 * yp;
  }

  void printHeader(const PyCall& call, const PyNode& node, const PyCurve& c, platform::FileUnits& io) const override {
    using unit::ECHOFILE;
    using std::string_view;
    const model::Job& job = call.job;
    const auto& L = job.lbl;
    const string_view F3(L.UFORCE3), S(L.USLASH), O2(L.UOLEN2), P(L.UPOW);
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, R"((9X,"DEPTH BELOW GS",6X,"DIAM",8X,"C",9X,"CAVG",6X,"GAMMA",8X,"E50"))");
    io.write(ECHOFILE, "(15X,A2,13X,A2,5X,2(A3,A1,2A2,A1,2X),A3,A1,2A2,A1)",
             {O2, string_view(L.UODEF2), F3, S, O2, P, string_view(L.UEXP2), F3, S, O2, P, string_view(L.UEXP2), F3,
              S, O2, P, string_view(L.UEXP3).substr(0, 1)});
    io.write(ECHOFILE, "(9X,F10.2,5X,F10.3,3(1X,E10.2),E12.4)",
             {report::UNLEN(job, node.z), report::UNMM(job, c.q[kB]), report::UNPERFT2(job, c.q[kC]),
              report::UNPERFT2(job, c.q[kCa]), report::UNPERFT3(job, c.q[kGamma]), c.q[kE50]});
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, R"((13X,"AS =",F5.2,5X,"AC =",F5.2,5X,"Y,",A2,13X,"P,",A3,A1,A2))",
             {c.q[kAs], c.q[kAc], string_view(L.ULEN2), F3, S, string_view(L.ULEN2)});
    io.writeFree(unit::PLOTFILE, {node.z});
  }

 private:
  // The values the curve cannot take end the layer with a data error.
  static bool faultFree(const PyCall& call, const PyNode& node, double pu, double e50, double k, double As,
                        double Ac, std::int32_t KCYCLIC, double x) {
    using clay::value;
    if (!(pu >= 0.0) || !std::isfinite(pu)) {
      const auto& n = node.carry->node;
      clay::dataFault(call, node, kName, "GIVES THE ULTIMATE RESISTANCE PU = " + value(pu),
                      "P-Y CURVES: C = " + value(n[kCNode]) + ", CAVG = " + value(n[kCaNode]) + " AND GAMMA = " +
                          value(n[kGammaNode]) + " GIVE A NEGATIVE ULTIMATE RESISTANCE");
      return false;
    }
    if (k < 0.0) {
      clay::dataFault(call, node, kName, "HAS K = " + value(k),
                      "TABLE F, SOIL DATA: WITH GENERIC UNITS STIFF CLAY HAS NO DEFAULT K; IT MUST NOT BE NEGATIVE");
      return false;
    }
    if (pu == 0.0) return true;
    if (!(e50 > 0.0)) {
      clay::dataFault(call, node, kName, "HAS E50 = " + value(e50),
                      "TABLE F, SOIL DATA: WITH GENERIC UNITS STIFF CLAY HAS NO DEFAULT E50; IT MUST BE GREATER "
                      "THAN 0");
      return false;
    }
    // The coefficients of a depth ratio below 0 (a negative model depth)
    // continue the tables' first segments: the curve would fall below 0.
    const bool statik = KCYCLIC == 1;
    const double A = statik ? As : Ac;
    const bool falls = statik ? !(A > 0.0) || 0.5 * std::sqrt(6.0 * A) - kResidual - 0.75 * A < 0.0 : !(A > 0.0);
    if (falls) {
      clay::dataFault(call, node, kName, (statik ? "HAS AS = " : "HAS AC = ") + value(A),
                      "P-Y CURVES: AT THE MODEL DEPTH " + value(x) + " THE CURVE WOULD FALL BELOW 0");
      return false;
    }
    return true;
  }
};

// The model holds no state: one constant object serves every thread.
const StiffClayFreeWater kStiffClayFreeWater{};

}  // namespace

const SoilModel& stiffClayFreeWater() { return kStiffClayFreeWater; }

}  // namespace quorl::soil
