// Silt, a soil with cohesion and friction (soil type 7).
//
// The ultimate resistance adds a frictional part, the sand resistance
// Ps = min(Pst, Pcd) of the wedge (sand_wedge.hpp, K0 = 0.4 as a
// single-precision value, both terms at the model depth H) times the sand
// coefficient A of the depth ratio, and a cohesive part by the bearing rule
// of soft clay:
//   pc = Np c b, Np = 3 + gamma H / c + 0.5 H / b, at most 9 c b;
//   pu = A Ps + pc at yu = 3b/80;  pm = 1.5 (Ps + pc) at ym = b/60.
// The curve has the segments of sand with the slope m = (pm - pu) / (yu - ym)
// beyond ym, tested from the initial line up:
//   y <= yk        kH y
//   yk < y <= ym   min(C y^(1/n), kH y)   (the parabola of sand_wedge.hpp)
//   ym < y <= yu   min(pm + m (y - ym), kH y)
//   y > yu         min(pu, kH y)
// with kH = k H; a subgrade modulus k that is not positive takes the c-phi
// default (KCPHI).  The coefficient B of sand is printed but not used.
//
// H is z in the first layer; in a deeper layer the equivalent depth of its
// top plus the node's distance below the top, or, when the bottom of layer 1
// or 2 lies above X = 0, the depth below the top of the soil profile.  The
// running sum follows the trapezoid rule, h (pu' + pu) / 2 with pu' the pu
// of the node evaluated before, adds the part down to the layer bottom at
// its last node; layer 1 starts with the soil above the pile head and, when
// the ground lies more than 1e-5 above the head, holds
// 0.5 (3 c b + pu) (ZLBOT(1) - ZLTOP(1)) at every node.
//
// A friction angle below 1e-10 at a node after the layer's first stops the
// run with status 28, one whose 1 - cos^2 is below 1e-10 (also at the first
// node) with status 29, each with its warning.  A cohesion of 0 leaves the
// frictional part alone (pc = 0); a soil with neither part, or a pm equal to
// pu (an infinite exponent n, whose limit is the flat line pm), takes the
// limit of the curve.  A friction angle of 90 degrees or more, a negative
// one at the first node, a negative cohesion, unit weight, modulus or width
// end the run with a fatal data error.
//
// The output modes print the curve points like the frame; plot mode keeps
// the unscaled points.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "soil/defaults.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/pyframe.hpp"
#include "soil/sand_wedge.hpp"
#include "model/single.hpp"
#include "soil/py_replay.hpp"

namespace quorl::soil {
namespace {

using model::sp;

constexpr double kK0 = sp(0.4f);
constexpr double kNoFriction = 1.0E-10;
constexpr double kAboveOrigin = sp(-1.0E-8f);
constexpr double kGroundAboveHead = sp(-1.0E-5f);
constexpr std::string_view kSoil = "SILT";

// The model's parameter slots of PyCurve::q (pu is PyCurve::pu).
enum Param { kKH, kPm, kYm, kYu, kM, kN, kC, kYk, kB, kA, kBc, kPc, kPs, kGamma, kPhi, kCohesion };
// The slots of the curve that its evaluation at a deflection reads.
constexpr std::uint8_t kRead[] = {kKH, kYk, kYm, kN, kC, kPm, kM, kYu};

class Silt final : public RecordedModel<Silt, kRead> {
 public:
  int plotType() const override { return 7; }

  bool curve(const PyCall& call, const PyNode& node, PyCurve& c) const override {
    const model::Job& job = call.job;
    const double b = node.b;
    const double gamma = AVGGAMMA(job, node.X, call.diag());
    if (call.failed()) return false;
    const double cohesion = SOILSTR(job, node.X, call.diag());
    if (call.failed()) return false;
    const double phi = SOILPHI(job, node.X, call.diag());
    if (call.failed()) return false;
    if (!node.first && phi < kNoFriction) {
      noFriction(call);
      return false;
    }
    const double cosPhi = std::cos(phi);
    if (1.0 - cosPhi * cosPhi < kNoFriction) {
      slopeTooSteep(call);
      return false;
    }
    if (!widthOk(call, node, kSoil, b) || !unitWeightOk(call, node, kSoil, gamma) ||
        !cohesionOk(call, node, kSoil, cohesion) || !frictionAngleOk(call, node, kSoil, phi))
      return false;

    const SandWedge w = sandWedge(phi, kK0);
    const auto& S = job.soil;
    double H = node.z;
    if (call.ILAYER != 1) {
      H = layerEquivalentDepth(call, node, eqDepthSoil(w, b, cohesion, gamma, node.z)) +
          (node.X - S.ZLTOP(call.ILAYER));
      if (S.ZLBOT(1) < kAboveOrigin || S.ZLBOT(2) < kAboveOrigin) H = node.X - S.ZLTOP(1);
    }

    double k = SOILVAL(job, node.X, PointCurve::K);
    if (!(k > 0.0)) KCPHI(gamma, cohesion, phi, k, job.opt.IUNITS, job.ctl.KCYCLIC);
    if (!modulusOk(call, node, kSoil, k)) return false;
    const double kH = k * H;

    const double Pst = wedgeResistance(w, gamma, H, b);
    const double Pcd = flowResistance(w, gamma, H, b);
    const double Ps = std::min(Pst, Pcd);

    // Without cohesion (or width) the bearing factor has no bound and the
    // cohesive part is 9 c b = 0.
    double pc = 0.0;
    if (cohesion > 0.0 && b > 0.0) {
      const double Np = 3.0 + gamma * H / cohesion + 0.5 * H / b;
      pc = Np < 9.0 ? Np * cohesion * b : 9.0 * cohesion * b;
    }

    const bool isStatic = job.ctl.KCYCLIC == 1;
    const double x = call.pile.CAPPDAT(1) + H;
    const double A = ZDTABLE(job, call.pile, call.IPILE, call.IPROP, x, isStatic ? kSandAStatic : kSandACyclic,
                             kDepthRatios);
    const double B = ZDTABLE(job, call.pile, call.IPILE, call.IPROP, x, isStatic ? kSandBStatic : kSandBCyclic,
                             kDepthRatios);

    const double pu = A * Ps + pc;
    const double pm = 1.5 * (Ps + pc);
    const double ym = b / 60.0;
    const double yu = 3.0 * b / 80.0;
    const double m = yu > ym ? (pm - pu) / (yu - ym) : 0.0;
    const SandParabola par = sandParabola(pm, m, ym, kH, H, b);

    c.pu = pu;
    c.puCyclic = pu;
    c.ES0 = par.zero ? 0.0 : kH;
    auto& q = c.q;
    q[kKH] = par.zero ? 0.0 : kH;
    q[kPm] = pm;
    q[kYm] = ym;
    q[kYu] = yu;
    q[kM] = m;
    q[kN] = par.n;
    q[kC] = par.C;
    q[kYk] = par.yk;
    q[kB] = b;
    q[kA] = A;
    q[kBc] = B;
    q[kPc] = pc;
    q[kPs] = Ps;
    q[kGamma] = gamma;
    q[kPhi] = phi;
    q[kCohesion] = cohesion;
    return true;
  }

  // A curve without resistance has kH stored as 0: every segment is then 0.
  double resistance(const PyCall&, const PyNode&, const PyCurve& c, double y) const override {
    const auto& q = c.q;
    const double line = q[kKH] * y;
    if (y <= q[kYk] || line == 0.0) return line;
    if (y <= q[kYm]) return std::min(parabolaAt(SandParabola{false, q[kN], q[kC], q[kYk]}, y), line);
    if (y <= q[kYu]) return std::min(q[kPm] + q[kM] * (y - q[kYm]), line);
    return std::min(c.pu, line);
  }

  // The trapezoid rule between the node evaluated before and this one, and
  // the part down to the bottom of the layer at its last node.
  double sumIncrement(const PyCall& call, const PyNode& node, const PyCurve& c) const override {
    double d = node.h * (node.puBefore + c.pu) / 2.0;
    if (node.L == call.pile.NDLAYL(call.ILAYER)) d += (call.job.soil.ZLBOT(call.ILAYER) - node.X) * c.pu;
    return d;
  }

  // Ground above the pile head: layer 1 holds the trapezoid of the
  // cohesive resistance at the surface and pu over its thickness.
  double adjustLayerSum(const PyCall& call, const PyNode&, const PyCurve& c, double sum) const override {
    const auto& S = call.job.soil;
    if (call.ILAYER == 1 && call.pile.CAPPDAT(1) < kGroundAboveHead)
      return 0.5 * (3.0 * c.q[kCohesion] * c.q[kB] + c.pu) * (S.ZLBOT(1) - S.ZLTOP(1));
    return sum;
  }

  double schedule(const PyCurve& c, int k) const override { return sandSchedule(c.q[kB], k); }

  const platform::Layout& plotPointLayout() const override {
    static constexpr platform::Layout kPoint = "(1P,2(2X,G15.8))";
    return kPoint;
  }
  bool plotsUnscaledPair() const override { return true; }

  // Print mode: the header on the echo file.  Under print switch 1 the
  // depth record goes to the plot output file, in plot mode too.
  bool headerInPlotMode() const override { return true; }
  void printHeader(const PyCall& call, const PyNode& node, const PyCurve& c, platform::FileUnits& io) const override {
    using unit::ECHOFILE;
    const model::Job& job = call.job;
    if (call.mode.printing()) {
      const auto& L = job.lbl;
      const auto& q = c.q;
      io.write(ECHOFILE, "()");
      io.write(ECHOFILE, "()");
      // The last heading ends in the letter phi of code page 437.
      io.write(ECHOFILE,
               "(5X,\"DEPTH\",6X,\"DIAM\",6X,\"PHI\",2X,\"GAMMA AVG\",8X,\"A\",9X,\"B\",5X,\"Puc\",7X,\"Pu\xED\")");
      io.write(ECHOFILE, "(7X,A2,8X,A2,12X,A3,A1,A2,A2,A1)",
               {std::string_view(L.UOLEN2), std::string_view(L.UODEF2), std::string_view(L.UFORCE3),
                std::string_view(L.USLASH), std::string_view(L.UOLEN2), std::string_view(L.UPOW),
                std::string_view(L.UEXP3)});
      io.write(ECHOFILE, "(2F10.2,F10.1,E10.3,2F10.2,2E10.3)",
               {report::UNLEN(job, node.z), report::UNMM(job, q[kB]), 180.0 * q[kPhi] / std::numbers::pi,
                report::UNPERFT3(job, q[kGamma]), q[kA], q[kBc], q[kPc], q[kPs]});
      io.write(ECHOFILE, "()");
      io.write(ECHOFILE, R"((37X,"Y",19X,"P"))");
      io.write(ECHOFILE, "(37X,A2,16X,A3,A1,A2)",
               {std::string_view(L.ULEN2), std::string_view(L.UFORCE3), std::string_view(L.USLASH),
                std::string_view(L.ULEN2)});
    }
    if (call.mode.KPYPRINT == 1) io.writeFree(unit::PLOTFILE, {node.z});
  }

 private:
  // A layer of silt without friction below its first node.
  static void noFriction(const PyCall& call) {
    for (const int u : {unit::ECHOFILE, unit::RUNFILE}) {
      auto& d = call.diag();
      d.write(u, "()");
      d.write(u, R"((7X,"--------------------WARNING----------------------"))");
      d.write(u, R"((7X,"THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT"))");
      d.write(u, R"((7X,"DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."))");
    }
    call.diag().fail(status::SILT_NO_FRICTION);
  }
  // A friction angle within about 1e-5 radian of 0 (or of a half turn).
  static void slopeTooSteep(const PyCall& call) {
    for (const int u : {unit::RUNFILE, unit::ECHOFILE}) {
      auto& d = call.diag();
      d.write(u, "()");
      d.write(u, "()");
      d.write(u, R"((7X,"WARNING-------The Angle of the slope can not"))");
      d.write(u, R"((7X,"              be greater than the internal  "))");
      d.write(u, R"((7X,"              friction angle of the silt.   "))");
      d.write(u, "()");
    }
    call.diag().fail(status::SILT_SLOPE_TOO_STEEP);
  }
};

const Silt kSilt{};

}  // namespace

const SoilModel& silt() { return kSilt; }

}  // namespace quorl::soil
