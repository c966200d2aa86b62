// Rock: weak rock (soil type 9) and vuggy limestone (soil type 6).  For
// both the strength column of the soil profile holds the uniaxial
// compressive strength qu; the curves work with half of it, s = qu / 2.
//
// Weak rock.  With the strength reduction ar = 1 - RQD / 150, the mean
// strength sbar over the depth of interest (qur = 2 sbar) and the depth xr
// into the rock, measured from the top of the rock layer:
//   xr <= 3 b:  pur = ar qur (b + 1.4 xr),  Kir = Er (100 + 400 xr / (3 b))
//   xr >  3 b:  pur = 5.2 ar qur b,         Kir = 500 Er
// and with yrm = krm b, yA = ((pur / 2) / (yrm^0.25 Kir))^(4/3):
//   p = Kir y below yA,  p = min(pur, (pur / 2) (y / yrm)^0.25) from yA on.
// Below yA the modulus is Kir itself, without multipliers.  The mean
// strength is the profile's mean from the top of the soil in layer 1; in a
// deeper layer the trapezoid mean over the layer's nodes in analysis, and
// the mean of the layer top's and the node's strength in the output modes.
// A strength of zero is accepted at the layer's first node only (the curve
// is then zero); at a later node it ends the run with status 21.
//
// Vuggy limestone, with su = s and the unit weight gbar averaged from the
// top of the soil:
//   p = 2000 su y up to yA = 0.0004 b, then pA + 100 su (y - yA) up to yB,
//   where it reaches su b (yB = 0.0024 b), and 3.38 gbar b beyond yB.
// The last branch is a resistance of its own, not su b: the curve jumps.
//
// Neither rock has a cap pass or an equivalent depth: the width is always
// the section diameter and the header of a node is written in plot mode too.
//
// Values the formulas cannot use are fatal data errors that name the layer
// and the value: a negative strength or unit weight, an RQD of 150 percent
// or more (a negative strength reduction), a negative rock modulus, a krm
// or a pile width that is not positive for weak rock.  Where a zero makes
// a formula 0/0 or x/0 its limit is taken: a zero rock modulus gives no resistance (yA is infinite,
// p = Kir y = 0), a zero resistance pur gives the modulus 0 at every
// deflection, and vuggy limestone without strength reaches yB = 0.0024 b,
// the value of the formula for any positive strength.
#include <cmath>
#include <limits>
#include <string>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "report/text.hpp"
#include "report/units.hpp"
#include "soil/lookups.hpp"
#include "soil/pyframe.hpp"
#include "soil/py_replay.hpp"

namespace quorl::soil {
namespace {

using report::num;
using report::realText;
using unit::ECHOFILE;
using unit::PLOTFILE;
using unit::RUNFILE;

// Single-precision constants of the rock curves, as the curves use them.
constexpr double kPerRqd = static_cast<double>(1.0f / 150.0f);  // 0.006666666828095913
constexpr double kNoStrength = 1e-10;
constexpr double kIntoRock = static_cast<double>(1e-8f);
constexpr double kWedge = static_cast<double>(1.4f);
constexpr double kDeep = static_cast<double>(10.4f);  // 5.2 qur / sbar
constexpr double kVuggyYA = static_cast<double>(0.0004f);
constexpr double kVuggyDeep = static_cast<double>(3.38f);

// The factors of yrm of the weak rock's default schedule.
constexpr double kRockSchedule[17] = {
    static_cast<double>(0.0005f), static_cast<double>(0.001f), static_cast<double>(0.003f),
    static_cast<double>(0.006f),  static_cast<double>(0.009f), static_cast<double>(0.02f),
    static_cast<double>(0.04f),   static_cast<double>(0.06f),  static_cast<double>(0.08f),
    static_cast<double>(0.1f),    0.25,
    0.5,
    0.75,
    1.0,
    4.0,
    8.0,
    12.0};

std::string_view sv(const std::string& s) { return s; }

// A value of the job as the message prints it, with the unit of lengths.
std::string at(const model::Job& job, double X) { return realText(12, 4, X) + " " + report::trimmed(job.lbl.ULEN3); }

// Fatal data error of a rock layer: what is wrong at the node, and what the
// curve needs.
void rockError(const PyCall& call, const PyNode& node, const char* rock, const std::string& what,
               const std::string& needs) {
  call.diag().fail(status::DATA_ERROR,
                   {"    " + std::string(rock) + " OF SOIL LAYER " + num(call.ILAYER) + " HAS " + what + " AT X = " +
                        at(call.job, node.X),
                    "    SOIL LAYERS, " + std::string(rock) + ": " + needs});
}

// ---- Weak rock -------------------------------------------------------------

// The slots its evaluation at a deflection reads come first.
enum WeakRockParam { kPur = 0, kYA, kKir, kYrm, kB, kS, kSbar, kGamma, kKrm };
// The slots of the curve that its evaluation at a deflection reads.
constexpr std::uint8_t kWeakRockRead[] = {kPur, kYA, kKir, kYrm};

class WeakRock final : public RecordedModel<WeakRock, kWeakRockRead> {
 public:
  int plotType() const override { return 9; }
  bool capPass() const override { return false; }
  bool ownWidth() const override { return true; }
  bool startsLayerOneSum() const override { return false; }
  bool sumsFirstNodeOfEveryLayer() const override { return true; }
  bool headerInPlotMode() const override { return true; }

  bool curve(const PyCall& call, const PyNode& node, PyCurve& c) const override {
    const model::Job& job = call.job;
    const int l = call.ILAYER;
    const double X = node.X;
    const double b = SECDIAM(job, call.IPILE, call.IPROP, X);
    const double s = 0.5 * SOILSTR(job, X, call.diag());
    if (call.failed()) return false;
    const double RQD = SOILVAL(job, X, PointCurve::J);
    const double alphar = 1.0 - RQD * kPerRqd;

    if (!node.first && s < kNoStrength) {
      zeroStrength(call);
      return false;
    }

    // Mean strength over the depth of interest.
    double sbar;
    if (l == 1) {
      sbar = 0.5 * AVGSTR(job, X, call.diag());
    } else if (call.mode.analysis()) {
      sbar = node.carry->strength.add(X, s);
    } else {
      const double top = 0.5 * SOILSTR(job, job.soil.ZLTOP(l), call.diag());
      if (call.failed()) return false;
      sbar = (top + s) / 2.0;
    }

    const double gamma = AVGGAMMA(job, X, call.diag());
    if (call.failed()) return false;
    const double krm = SOILVAL(job, X, PointCurve::E50);
    const double Er = SOILVAL(job, X, PointCurve::Er);

    // Above 150 percent the strength reduction 1 - RQD / 150 turns every
    // resistance negative.
    if (!(alphar >= 0.0)) {
      rockError(call, node, "WEAK ROCK", "RQD = " + realText(12, 4, RQD) + " PERCENT",
                "THE RQD MUST BE BELOW 150 PERCENT (THE STRENGTH REDUCTION 1 - RQD / 150 MUST NOT BE NEGATIVE)");
      return false;
    }
    if (!(sbar >= 0.0)) {
      rockError(call, node, "WEAK ROCK", "A MEAN COMPRESSIVE STRENGTH OF " + realText(12, 4, 2.0 * sbar),
                "THE COMPRESSIVE STRENGTH MUST NOT BE NEGATIVE");
      return false;
    }
    if (!(Er >= 0.0)) {
      rockError(call, node, "WEAK ROCK", "ROCK MODULUS ER = " + realText(12, 4, Er),
                "THE ROCK MODULUS MUST NOT BE NEGATIVE");
      return false;
    }
    if (!(krm > 0.0)) {
      rockError(call, node, "WEAK ROCK", "KRM = " + realText(12, 4, krm),
                "KRM (THE STRAIN COLUMN) MUST BE GREATER THAN 0");
      return false;
    }
    if (!(b > 0.0)) {
      rockError(call, node, "WEAK ROCK", "A PILE DIAMETER OF " + realText(12, 4, b),
                "THE P-Y CURVE NEEDS A PILE DIAMETER GREATER THAN 0");
      return false;
    }

    // Depth into the rock (a node can lie above the layer top only in a gap
    // between two layers; it is then taken at the top).
    double xr = X + kIntoRock - job.soil.ZLTOP(l);
    if (xr < 0.0) xr = 0.0;
    const double qur = 2.0 * sbar;
    double pur, Kir;
    if (xr <= 3.0 * b) {
      pur = alphar * qur * (b + kWedge * xr);
      Kir = Er * (100.0 + 400.0 * xr / (3.0 * b));
    } else {
      pur = kDeep * alphar * sbar * b;
      Kir = 500.0 * Er;
    }
    const double yrm = krm * b;
    // Without stiffness the first branch holds at every deflection.
    const double yA = Kir > 0.0 ? std::pow((pur / 2.0) / (std::pow(yrm, 0.25) * Kir), 4.0 / 3.0)
                                : std::numeric_limits<double>::infinity();

    c.q[kB] = b;
    c.q[kS] = s;
    c.q[kSbar] = sbar;
    c.q[kGamma] = gamma;
    c.q[kKrm] = krm;
    c.q[kPur] = pur;
    c.q[kKir] = Kir;
    c.q[kYrm] = yrm;
    c.q[kYA] = yA;
    c.pu = c.puCyclic = pur;
    c.ES0 = Kir;
    return true;
  }

  double resistance(const PyCall&, const PyNode&, const PyCurve& c, double y) const override {
    const double pur = c.q[kPur];
    if (y < c.q[kYA]) return c.q[kKir] * y;
    return std::fmin(pur, (pur / 2.0) * std::pow(y / c.q[kYrm], 0.25));
  }

  // Below yA the initial modulus, without multipliers or depth factors, at
  // every deflection down to 0; from yA on the secant.  yA is 0 only for a
  // curve without resistance, whose secant is 0 at y = 0 too.
  bool modulus(const PyCall& call, const PyNode& node, const PyCurve& c, double y, double pf, double yf,
               bool factors, double& es, double& p) const override {
    p = resistance(call, node, c, y);
    if (y < c.q[kYA]) {
      es = c.q[kKir];
      return true;
    }
    es = y > 0.0 ? call.PFAC(node.M) * p / (y * call.YFAC(node.M)) : 0.0;
    if (factors) es = es * pf / yf;
    return true;
  }

  // The layer's sum restarts at its first node; every later node adds h pur
  // and the last one also the part of the layer below it.
  double sumIncrement(const PyCall& call, const PyNode& node, const PyCurve& c) const override {
    const double pur = c.q[kPur];
    double add = node.first ? 0.0 : node.h * pur;
    if (node.L == call.pile.NDLAYL(call.ILAYER)) add += (call.job.soil.ZLBOT(call.ILAYER) - node.X) * pur;
    return add;
  }

  double schedule(const PyCurve& c, int k) const override { return c.q[kYrm] * kRockSchedule[k - 1]; }

  void printHeader(const PyCall& call, const PyNode& node, const PyCurve& c, platform::FileUnits& io) const override {
    const model::Job& job = call.job;
    const auto& L = job.lbl;
    const std::string exp3 = L.UEXP3.substr(0, 1);
    io.writeFree(PLOTFILE, {node.z});
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, R"((14X,"DEPTH",5X,"DIAM",7X,"C",8X," PU ",3X,"GAMMA AVG",6X,"E50"))");
    io.write(ECHOFILE, "(16X,A2,7X,A2,4X,3(A3,A1,A2,A2,A1,1X))",
             {sv(L.UOLEN2), sv(L.UODEF2), sv(L.UFORCE3), sv(L.USLASH), sv(L.ULEN2), sv(L.UPOW), sv(L.UEXP2),
              sv(L.UFORCE3), sv(L.USLASH), sv(L.ULEN2), sv(L.UPOW), sv(exp3), sv(L.UFORCE3), sv(L.USLASH),
              sv(L.UOLEN2), sv(L.UPOW), sv(exp3)});
    io.write(ECHOFILE, "(10X,F10.2,F10.3,3E10.2,E12.3)",
             {report::UNLEN(job, node.z), report::UNMM(job, c.q[kB]), c.q[kS], c.q[kPur],
              report::UNPERFT3(job, c.q[kGamma]), c.q[kKrm]});
    io.write(ECHOFILE, R"((37X,"Y",19X,"P"))");
    io.write(ECHOFILE, "(37X,A2,16X,A3,A1,A2)", {sv(L.ULEN2), sv(L.UFORCE3), sv(L.USLASH), sv(L.ULEN2)});
  }

  void echoPoint(platform::FileUnits& io, double yOut, double pOut) const override {
    io.write(ECHOFILE, "(21X,2E20.3)", {yOut, pOut});
  }
  const platform::Layout& plotPointLayout() const override {
    static constexpr platform::Layout kPoint = "(1P,2(2X,G15.8))";
    return kPoint;
  }

 private:
  // The message of a strength below 1e-10 after the layer's first node, on
  // the echo file and the run log, and status 21.
  static void zeroStrength(const PyCall& call) {
    constexpr const char* kWarning =
        R"((/,7X,"--------------------WARNING----------------------",/,)"
        R"(7X,"THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK ",/,)"
        R"(7X,"ACCORDING TO THE INPUT DATA.",/,)"
        R"(7X,"PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."))";
    call.diag().write(ECHOFILE, kWarning);
    call.diag().write(RUNFILE, kWarning);
    call.diag().fail(status::WEAK_ROCK_NO_STRENGTH);
  }
};

// ---- Vuggy limestone -------------------------------------------------------

enum VuggyParam { kVB = 0, kSu, kVGamma, kK1, kVYA, kPA, kVYB };
// The slots of the curve that its evaluation at a deflection reads.
constexpr std::uint8_t kVuggyRead[] = {kVYA, kK1, kVYB, kPA, kSu, kVGamma, kVB};

class VuggyLimestone final : public RecordedModel<VuggyLimestone, kVuggyRead> {
 public:
  int plotType() const override { return 6; }
  bool capPass() const override { return false; }
  bool ownWidth() const override { return true; }
  bool startsLayerOneSum() const override { return false; }
  bool headerInPlotMode() const override { return true; }

  bool curve(const PyCall& call, const PyNode& node, PyCurve& c) const override {
    const model::Job& job = call.job;
    const double X = node.X;
    const double b = SECDIAM(job, call.IPILE, call.IPROP, X);
    const double su = 0.5 * SOILSTR(job, X, call.diag());
    if (call.failed()) return false;
    const double gamma = AVGGAMMA(job, X, call.diag());
    if (call.failed()) return false;
    if (!(su >= 0.0)) {
      rockError(call, node, "VUGGY LIMESTONE", "A COMPRESSIVE STRENGTH OF " + realText(12, 4, 2.0 * su),
                "THE COMPRESSIVE STRENGTH MUST NOT BE NEGATIVE");
      return false;
    }
    if (!(gamma >= 0.0)) {
      rockError(call, node, "VUGGY LIMESTONE", "A MEAN UNIT WEIGHT OF " + realText(12, 4, gamma),
                "THE UNIT WEIGHT MUST NOT BE NEGATIVE");
      return false;
    }

    const double k1 = 2000.0 * su;
    const double yA = kVuggyYA * b;
    const double pA = k1 * yA;
    // Where the second branch reaches su b; without strength its limit,
    // the same 0.0024 b as for any strength.
    const double yB = su > 0.0 ? yA + (su * b - pA) / (100.0 * su) : yA + (b - 2000.0 * yA) / 100.0;

    c.q[kVB] = b;
    c.q[kSu] = su;
    c.q[kVGamma] = gamma;
    c.q[kK1] = k1;
    c.q[kVYA] = yA;
    c.q[kPA] = pA;
    c.q[kVYB] = yB;
    c.pu = c.puCyclic = kVuggyDeep * gamma * b;
    c.ES0 = k1;
    return true;
  }

  double resistance(const PyCall&, const PyNode&, const PyCurve& c, double y) const override {
    if (y < c.q[kVYA]) return c.q[kK1] * y;
    // The second branch reaches su b at yB itself; the jump to the last
    // branch lies just beyond it, so that the 16th point of the default
    // schedule, at yB, shows the peak and only the 17th the last branch.
    if (y <= c.q[kVYB]) return c.q[kPA] + 100.0 * c.q[kSu] * (y - c.q[kVYA]);
    return kVuggyDeep * c.q[kVGamma] * c.q[kVB];
  }

  // Below TOL14 the initial slope over the y-multiplier; otherwise the
  // frame's secant.
  bool modulus(const PyCall& call, const PyNode& node, const PyCurve& c, double y, double pf, double yf,
               bool factors, double& es, double& p) const override {
    if (!(y < call.job.con.TOL14)) return false;
    p = c.q[kK1] * y;
    es = c.q[kK1] / call.YFAC(node.M);
    if (factors) es = es * pf / yf;
    return true;
  }

  // A vuggy limestone layer adds nothing to the equivalent depth of the
  // layers below.
  double sumIncrement(const PyCall&, const PyNode&, const PyCurve&) const override { return 0.0; }

  double schedule(const PyCurve& c, int k) const override { return (k - 1) * c.q[kVYB] / 15.0; }

  void printHeader(const PyCall& call, const PyNode& node, const PyCurve& c, platform::FileUnits& io) const override {
    const model::Job& job = call.job;
    const auto& L = job.lbl;
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, R"((10X,"DEPTH BELOW GS",5X,"DIAM",8X,"C",7X))");
    io.write(ECHOFILE, "(16X,A2,12X,A2,5X,A3,A1,A2,A2,A1,1X)",
             {sv(L.UOLEN2), sv(L.UODEF2), sv(L.UFORCE3), sv(L.USLASH), sv(L.ULEN2), sv(L.UPOW), sv(L.UEXP2)});
    io.write(ECHOFILE, "(10X,F10.2,5X,F10.3,E10.1)",
             {report::UNLEN(job, node.z), report::UNMM(job, c.q[kVB]), c.q[kSu]});
    io.write(ECHOFILE, R"((38X,"Y",19X,"P"))");
    io.write(ECHOFILE, "(38X,A2,15X,A3,A1,A2)", {sv(L.ULEN2), sv(L.UFORCE3), sv(L.USLASH), sv(L.ULEN2)});
    io.writeFree(PLOTFILE, {node.z});
  }

  const platform::Layout& plotPointLayout() const override {
    static constexpr platform::Layout kPoint = "(1P,1X,2(G15.8,2X))";
    return kPoint;
  }
};

// The models hold no state: one constant object of each serves every thread.
const WeakRock kWeakRock{};
const VuggyLimestone kVuggyLimestone{};

}  // namespace

const SoilModel& weakRock() { return kWeakRock; }
const SoilModel& vuggyLimestone() { return kVuggyLimestone; }

}  // namespace quorl::soil
