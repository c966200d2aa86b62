// Soft clay (soil type 1, and every code outside 1 to 13) and soft clay
// with a factor J of its own (soil type 13).
//
// At a node of width b, undrained cohesion c, average effective unit weight
// gamma (from the top of the soil) and model depth x:
//   Np = J x / b + 3 + gamma x / c (0 when c <= 0), pu = Np c b, at most 9 c b;
//   J = 0.5, or the profile's J as read for soil type 13.
// With y50 = 2.5 e50 b (e50 from the profile, or the soft-clay default for
// c when it is not positive) the curve is the cube-root curve
//   p = 0.5 pu (y / y50)^(1/3)
// up to 3 y50.  Beyond it, static loading (KCYCLIC = 1) continues the
// cube-root curve to 8 y50, where it reaches pu, and holds pu; any other
// loading is cyclic: 0.72 pu, which at a node shallower than the transition
// depth xr = 6 c b / (gamma b + J c) falls linearly to p15 = 0.72 pu x / xr
// at 15 y50 and stays there.  Below TOL14 the modulus is the secant of the
// cube-root curve at TOL14.  The running sum of the layer takes h pu under
// static loading and h 0.72 pu under cyclic loading.
//
// Where the formulas have no value: a node without resistance (c or b of
// 0) has p = 0 and ES0 = 0; without unit weight and with J = 0 the
// transition depth is infinite (Np stays 3), so every node lies above it
// and p15 is 0; a negative pu ends the analysis with a data error.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "soil/defaults.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/py_clay.hpp"
#include "soil/py_replay.hpp"

namespace quorl::soil {
namespace {

using clay::sp;

constexpr double kCyclic = sp(0.72f);
constexpr double kSecondPoint = sp(0.008f);
constexpr double kThird = sp(1.0f / 3.0f);
constexpr double kTwoThirds = sp(2.0f / 3.0f);

// The model's parameter slots of PyCurve::q.
// The slots its evaluation at a deflection reads come first.
enum Param { kY50 = 0, kStatic, kX, kXr, kP15, kC, kGamma, kE50, kJ, kB };
// The slots of the curve that its evaluation at a deflection reads.
constexpr std::uint8_t kRead[] = {kY50, kStatic, kX, kXr, kP15};

class SoftClay final : public RecordedModel<SoftClay, kRead> {
 public:
  explicit constexpr SoftClay(bool userJ) : userJ_(userJ) {}

  int plotType() const override { return 1; }

  bool curve(const PyCall& call, const PyNode& node, PyCurve& c) const override {
    const model::Job& job = call.job;
    const double b = node.b;
    const double cu = SOILSTR(job, node.X, call.diag());
    if (call.failed()) return false;
    const double gamma = AVGGAMMA(job, node.X, call.diag());
    if (call.failed()) return false;
    double e50 = SOILVAL(job, node.X, PointCurve::E50);
    if (!(e50 > 0.0)) EPS50CLAY(cu, e50, job.opt.IUNITS);
    const double J = userJ_ ? SOILVAL(job, node.X, PointCurve::J) : 0.5;

    EqDepthSoil soil;
    soil.b = b;
    soil.c = cu;
    soil.ca = cu;
    soil.gamma = gamma;
    soil.J = J;
    const double x = clay::modelDepth(call, node, layerEquivalentDepth(call, node, soil));

    // A cohesion of 0 (or below) is soil without resistance, and so is a
    // node without width: pu = 9 c b holds there, whatever Np.
    double pu = 0.0;
    if (cu > 0.0 && b > 0.0) {
      const double Np = J * x / b + 3.0 + gamma * x / cu;
      pu = Np > 9.0 ? 9.0 * cu * b : Np * cu * b;
    }
    if (!(pu >= 0.0) || !std::isfinite(pu)) {
      clay::dataFault(call, node, name(),
                      "GIVES THE ULTIMATE RESISTANCE PU = " + clay::value(pu),
                      "P-Y CURVES: C = " + clay::value(cu) + ", GAMMA = " + clay::value(gamma) + ", J = " +
                          clay::value(J) + " AND THE MODEL DEPTH " + clay::value(x) +
                          " GIVE A NEGATIVE ULTIMATE RESISTANCE");
      return false;
    }

    const double y50 = 2.5 * e50 * b;
    const double den = gamma * b + J * cu;
    // A negative denominator gives a negative depth, replaced by b; only
    // none at all leaves the depth infinite.
    double xr = den != 0.0 ? 6.0 * cu * b / den : std::numeric_limits<double>::infinity();
    if (!(xr >= job.con.TOL6)) xr = b;
    const double p15 = std::isinf(xr) ? 0.0 : kCyclic * pu * x / xr;

    c.pu = pu;
    c.puCyclic = kCyclic * pu;
    c.ES0 = pu > 0.0 ? 0.5 * pu * std::pow(y50 / job.con.TOL14, kTwoThirds) / y50 : 0.0;
    c.q[kC] = cu;
    c.q[kGamma] = gamma;
    c.q[kE50] = e50;
    c.q[kJ] = J;
    c.q[kX] = x;
    c.q[kB] = b;
    c.q[kY50] = y50;
    c.q[kXr] = xr;
    c.q[kP15] = p15;
    c.q[kStatic] = job.ctl.KCYCLIC == 1 ? 1.0 : 0.0;
    return true;
  }

  double resistance(const PyCall&, const PyNode&, const PyCurve& c, double y) const override {
    const double pu = c.pu;
    if (!(pu > 0.0)) return 0.0;
    const double y50 = c.q[kY50];
    // The cube-root curve, formed only on the branches that take it.
    const auto cubeRoot = [&] { return 0.5 * pu * std::pow(y / y50, kThird); };
    if (y <= 3.0 * y50) return cubeRoot();
    if (c.q[kStatic] != 0.0) return y <= 8.0 * y50 ? cubeRoot() : pu;
    const double pc = kCyclic * pu;
    if (c.q[kX] >= c.q[kXr]) return pc;
    const double p15 = c.q[kP15];
    if (y > 15.0 * y50) return p15;
    // The line from 0.72 pu at 3 y50 to p15 at 15 y50 (its fraction t kept
    // within the segment, so that no rounding takes it past p15).
    const double t = std::min((y - 3.0 * y50) / (12.0 * y50), 1.0);
    return pc + t * (p15 - pc);
  }

  // 0, 0.008 y50, 0.25 y50 to 3 y50 in steps of 0.25 y50, 8, 15, 20 y50.
  double schedule(const PyCurve& c, int k) const override {
    const double y50 = c.q[kY50];
    if (k <= 1) return 0.0;
    if (k == 2) return kSecondPoint * y50;
    if (k <= 14) return (k - 2) * (0.25 * y50);
    if (k == 15) return 8.0 * y50;
    if (k == 16) return 15.0 * y50;
    return 20.0 * y50;
  }

  void printHeader(const PyCall& call, const PyNode& node, const PyCurve& c, platform::FileUnits& io) const override {
    using unit::ECHOFILE;
    using std::string_view;
    const model::Job& job = call.job;
    const auto& L = job.lbl;
    io.write(ECHOFILE, "()");
    if (userJ_)
      io.write(ECHOFILE, R"((9X,"DEPTH BELOW GS",6X,"DIAM",9X,"C",9X,"GAMMA",9X,"E50",11X,"J"))");
    else
      io.write(ECHOFILE, R"((9X,"DEPTH BELOW GS",6X,"DIAM",9X,"C",9X,"GAMMA",9X,"E50"))");
    io.write(ECHOFILE, "(15X,A2,13X,A2,7X,A3,A1,A2,A2,A1,4X,A3,A1,A2,A2,A1)",
             {string_view(L.UOLEN2), string_view(L.UODEF2), string_view(L.UFORCE3), string_view(L.USLASH),
              string_view(L.UOLEN2), string_view(L.UPOW), string_view(L.UEXP2), string_view(L.UFORCE3),
              string_view(L.USLASH), string_view(L.UOLEN2), string_view(L.UPOW), string_view(L.UEXP3).substr(0, 1)});
    const double z = node.z;
    const double depth = report::UNLEN(job, z), width = report::UNMM(job, c.q[kB]);
    const double cu = report::UNPERFT2(job, c.q[kC]), gamma = report::UNPERFT3(job, c.q[kGamma]);
    if (userJ_)
      io.write(ECHOFILE, "(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4,E12.4)",
               {depth, width, cu, gamma, c.q[kE50], c.q[kJ]});
    else
      io.write(ECHOFILE, "(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4)", {depth, width, cu, gamma, c.q[kE50]});
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, R"((37X,"Y,",A2,13X,"P,",A3,A1,A2))",
             {string_view(L.ULEN2), string_view(L.UFORCE3), string_view(L.USLASH), string_view(L.ULEN2)});
    io.writeFree(unit::PLOTFILE, {z});
  }

  // A printed deflection below TOL14, from the second point on, took the
  // initial modulus.
  void afterPrintedPoint(const PyCall& call, const PyCurve& c, int k, double yOut,
                         platform::FileUnits& io) const override {
    if (k < 2 || !(yOut < call.job.con.TOL14)) return;
    using unit::ECHOFILE;
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, R"((29X,"**** WARNING ****"))");
    io.write(ECHOFILE, R"((5X,"DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM"))");
    io.write(ECHOFILE, R"((5X,"USED A SOIL MODULUS OF ",E12.4))", {c.ES0});
  }

 private:
  std::string_view name() const { return userJ_ ? "SOFT CLAY WITH USER DEFINED J" : "SOFT CLAY"; }

  bool userJ_;
};

// The models hold no state: one constant object each serves every thread.
const SoftClay kSoftClay{false};
const SoftClay kSoftClayJ{true};

}  // namespace

const SoilModel& softClay() { return kSoftClay; }
const SoilModel& softClayJ() { return kSoftClayJ; }

}  // namespace quorl::soil
