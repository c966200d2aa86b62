// Stiff clay without free water (soil type 3), and the same soil with an
// initial modulus k (soil type 10).
//
// At a node of width b, cohesion c, average cohesion ca, average effective
// unit weight gamma and model depth x:
//   pu = min((gamma b + 0.5 ca) x + 3 b ca, 9 b c),  y50 = 2.5 e50 b
// (e50 from the profile, or the stiff-clay default for c when it is not
// positive).  The quarter-power curve reaches pu at 16 y50 under static
// loading (any KCYCLIC but 0):
//   p = 0.5 pu (y / y50)^0.25 up to 16 y50, pu beyond;
// under cyclic loading (KCYCLIC = 0) it is stretched in deflection by the
// factor 1 + 0.6 log10 N for N load cycles (NCYCLES; 1 under static
// loading, as the analysis loop stores it):
//   p = min(pu, 0.5 pu (y / (y50 (1 + 0.6 log10 N)))^0.25).
// Soil type 10 caps the curve by the line of its initial modulus,
// p = min(p, k x y), k from the profile or the clay default for c and the
// loading when it is not positive.
// Below TOL14 the modulus is the secant of the static quarter-power curve
// at TOL14 (soil type 3) or k x (soil type 10), and p the curve's value.
// The average cohesion is the profile's average from its top in layer 1.
// In a deeper layer it is the trapezoid average over the layer's nodes in
// analysis, and the mean of c and the cohesion at the layer top in the
// output modes.  The running sum takes h pu under every loading.
#include <algorithm>
#include <cmath>

#include "model/unit_table.hpp"
#include "report/text.hpp"
#include "report/units.hpp"
#include "soil/defaults.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/py_clay.hpp"
#include "soil/py_replay.hpp"

namespace quorl::soil {
namespace {

using clay::sp;

constexpr double kCycleStretch = sp(0.6f);
constexpr double kCycleLength = sp(9.6f);

// The model's parameter slots of PyCurve::q.
// The slots its evaluation at a deflection reads come first.
enum Param { kY50 = 0, kCyclic, kStretch, kK, kX, kC, kCa, kGamma, kE50, kB, kEnd };
// The slots of the curve that its evaluation at a deflection reads.
constexpr std::uint8_t kRead[] = {kY50, kCyclic, kStretch, kK, kX};

// Cycles of a message: an integral count as an integer.
std::string cycles(double N) {
  if (N == std::trunc(N) && std::fabs(N) < 1.0E9) return report::num(static_cast<long long>(N));
  return clay::value(N);
}

class StiffClay final : public RecordedModel<StiffClay, kRead> {
 public:
  explicit constexpr StiffClay(bool initialK) : initialK_(initialK) {}

  int plotType() const override { return initialK_ ? 10 : 3; }

  bool curve(const PyCall& call, const PyNode& node, PyCurve& c) const override {
    const model::Job& job = call.job;
    const std::int32_t KCYCLIC = job.ctl.KCYCLIC;
    const double b = node.b;
    const double cu = SOILSTR(job, node.X, call.diag());
    if (call.failed()) return false;
    double top = 0.0;
    if (call.mode.output() && call.ILAYER != 1) {
      top = SOILSTR(job, job.soil.ZLTOP(call.ILAYER), call.diag());
      if (call.failed()) return false;
    }
    double ca = call.ILAYER == 1 ? AVGSTR(job, node.X, call.diag()) : 0.0;
    const double gamma = AVGGAMMA(job, node.X, call.diag());
    if (call.failed()) return false;
    if (call.ILAYER != 1) ca = call.mode.output() ? 0.5 * (cu + top) : node.carry->strength.add(node.X, cu);
    double e50 = SOILVAL(job, node.X, PointCurve::E50);
    if (!(e50 > 0.0)) e50 = stiffClayE50(cu, job.opt.IUNITS, e50);
    double k = 0.0;
    if (initialK_) {
      k = SOILVAL(job, node.X, PointCurve::K);
      if (!(k > 0.0)) k = clayK(cu, job.opt.IUNITS, KCYCLIC, k);
    }

    EqDepthSoil soil;
    soil.b = b;
    soil.c = cu;
    soil.ca = ca;
    soil.gamma = gamma;
    const double x = clay::modelDepth(call, node, layerEquivalentDepth(call, node, soil));

    const double pu = std::min((gamma * b + 0.5 * ca) * x + 3.0 * b * ca, 9.0 * b * cu);
    // The number of cycles enters the cyclic curve, and the end of the
    // listed curve under any loading but static.
    const double N = KCYCLIC == 1 ? 1.0 : job.ctl.NCYCLES;
    const bool usesCycles = KCYCLIC == 0 || (call.mode.output() && KCYCLIC != 1);
    if (!faultFree(call, node, pu, e50, k, usesCycles ? N : 1.0, cu, ca, gamma, x)) return false;

    const double y50 = 2.5 * e50 * b;
    const double TOL14 = job.con.TOL14;
    c.pu = pu;
    c.puCyclic = pu;
    if (initialK_)
      c.ES0 = k * x;
    else
      c.ES0 = pu > 0.0 ? 0.5 * pu * std::pow(y50 / TOL14, 0.75) / y50 : 0.0;
    c.q[kC] = cu;
    c.q[kCa] = ca;
    c.q[kGamma] = gamma;
    c.q[kE50] = e50;
    c.q[kB] = b;
    c.q[kX] = x;
    c.q[kK] = k;
    c.q[kY50] = y50;
    c.q[kCyclic] = KCYCLIC == 0 ? 1.0 : 0.0;
    c.q[kStretch] = KCYCLIC == 0 ? 1.0 + kCycleStretch * std::log10(N) : 1.0;
    c.q[kEnd] = y50 * (16.0 + kCycleLength * std::log10(usesCycles ? N : 1.0));
    return true;
  }

  double resistance(const PyCall&, const PyNode&, const PyCurve& c, double y) const override {
    const double pu = c.pu;
    double p = 0.0;
    if (pu > 0.0) {
      const double y50 = c.q[kY50];
      if (c.q[kCyclic] != 0.0)
        p = std::min(pu, 0.5 * pu * std::pow(y / (y50 * c.q[kStretch]), 0.25));
      else
        p = y <= 16.0 * y50 ? 0.5 * pu * std::pow(y / y50, 0.25) : pu;
    }
    if (initialK_) p = std::min(p, c.q[kK] * c.q[kX] * y);
    return p;
  }

  // Below TOL14 the modulus is ES0 and p the curve's own value (a
  // requested deflection below 0 takes the value at 0).
  bool modulus(const PyCall& call, const PyNode& node, const PyCurve& c, double y, double, double, bool,
               double& es, double& p) const override {
    if (!(y < call.job.con.TOL14)) return false;
    es = c.ES0;
    p = resistance(call, node, c, std::max(y, 0.0));
    return true;
  }

  double sumIncrement(const PyCall&, const PyNode& node, const PyCurve& c) const override { return node.h * c.pu; }

  // 0, then 15 steps of L / 15 to the end of the curve L, and 1.25 L.
  double schedule(const PyCurve& c, int k) const override {
    const double L = c.q[kEnd];
    if (k <= 1) return 0.0;
    if (k < 16) return (k - 1) * (L / 15.0);
    if (k == 16) return L;
    return 1.25 * L;
  }

  void printHeader(const PyCall& call, const PyNode& node, const PyCurve& c, platform::FileUnits& io) const override {
    using unit::ECHOFILE;
    using std::string_view;
    const model::Job& job = call.job;
    const auto& L = job.lbl;
    const string_view F3(L.UFORCE3), S(L.USLASH), O2(L.UOLEN2), P(L.UPOW), E2(L.UEXP2);
    io.writeFree(unit::PLOTFILE, {node.z});
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, R"((10X,"DEPTH BELOW GS",5X,"DIAM",8X,"C",7X,"CAVG",6X,"GAMMA",7X,"E50"))");
    io.write(ECHOFILE, "(16X,A2,12X,A2,5X,3(A3,A1,A2,A2,A1,1X))",
             {O2, string_view(L.UODEF2), F3, S, O2, P, E2, F3, S, O2, P, E2, F3, S, O2, P,
              string_view(L.UEXP3).substr(0, 1)});
    io.write(ECHOFILE, "(10X,F10.2,5X,F10.3,3E10.2,E12.4)",
             {report::UNLEN(job, node.z), report::UNMM(job, c.q[kB]), report::UNPERFT2(job, c.q[kC]),
              report::UNPERFT2(job, c.q[kCa]), report::UNPERFT3(job, c.q[kGamma]), c.q[kE50]});
    io.write(ECHOFILE, R"((38X,"Y",19X,"P"))");
    io.write(ECHOFILE, "(38X,A2,15X,A3,A1,A2)", {string_view(L.ULEN2), F3, S, string_view(L.ULEN2)});
  }

 private:
  std::string_view name() const {
    return initialK_ ? "STIFF CLAY WITHOUT FREE WATER, USING INITIAL K" : "STIFF CLAY WITHOUT FREE WATER";
  }

  // The values the curve cannot take end the layer with a data error.
  bool faultFree(const PyCall& call, const PyNode& node, double pu, double e50, double k, double N, double cu,
                 double ca, double gamma, double x) const {
    using clay::value;
    if (!(pu >= 0.0) || !std::isfinite(pu)) {
      clay::dataFault(call, node, name(), "GIVES THE ULTIMATE RESISTANCE PU = " + value(pu),
                      "P-Y CURVES: C = " + value(cu) + ", CAVG = " + value(ca) + ", GAMMA = " + value(gamma) +
                          " AND THE MODEL DEPTH " + value(x) + " GIVE A NEGATIVE ULTIMATE RESISTANCE");
      return false;
    }
    if (!(N >= 1.0)) {
      clay::dataFault(call, node, name(), "IS LOADED WITH " + cycles(N) + " CYCLES (NCYCLES)",
                      "CONTROL PARAMETERS: CYCLIC LOADING OF STIFF CLAY NEEDS AT LEAST 1 LOAD CYCLE");
      return false;
    }
    if (k < 0.0) {
      clay::dataFault(call, node, name(), "HAS K = " + value(k),
                      "TABLE F, SOIL DATA: WITH GENERIC UNITS STIFF CLAY HAS NO DEFAULT K; IT MUST NOT BE NEGATIVE");
      return false;
    }
    if (pu > 0.0 && !(e50 > 0.0)) {
      clay::dataFault(call, node, name(), "HAS E50 = " + value(e50),
                      "TABLE F, SOIL DATA: WITH GENERIC UNITS STIFF CLAY HAS NO DEFAULT E50; IT MUST BE GREATER "
                      "THAN 0");
      return false;
    }
    return true;
  }

  bool initialK_;
};

// The models hold no state: one constant object each serves every thread.
const StiffClay kStiffClay{false};
const StiffClay kStiffClayK{true};

}  // namespace

const SoilModel& stiffClay() { return kStiffClay; }
const SoilModel& stiffClayK() { return kStiffClayK; }

}  // namespace quorl::soil
