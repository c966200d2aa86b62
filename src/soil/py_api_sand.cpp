// Sand by API criteria (soil type 8).
//
// With the wedge rates C1, C2, C3 of the friction angle (sand_wedge.hpp,
// K0 = 0.4) the ultimate resistance is the shallow value (C1 H + C2 b) gamma H
// down to the transition depth Ht = b (C3 - C2) / C1 of the model depth H,
// and the deep value C3 b gamma z, with the depth z below the ground line,
// below it.  The curve is the hyperbolic tangent
//   p = A pu tanh(kH y / (A pu)),  kH = k H,
// with A = max(0.9, 3 - 0.8 H / b) under static loading and 0.9 otherwise,
// and k the profile's subgrade modulus as it stands (no default).  At a
// model depth below 1e-10 the curve has no resistance.
//
// H is z in the first layer; in a deeper layer the equivalent depth of its
// top plus the node's distance below the top, or, when the bottom of layer 1
// or 2 lies above X = 0, the depth below the top of the soil profile.  The
// running sum adds h A pu at each node and the part down to the layer
// bottom at the last node; layer 1 starts with the soil above the pile head
// and, when the ground lies more than 1e-5 above the head, holds
// 0.5 A pu (ZLBOT(1) - ZLTOP(1)) at every node.
//
// A friction angle below 1e-10 at any node of the layer but its first stops
// the run with status 30 and its warning.  At the first node a friction angle
// of 0 makes every rate 0: the curve has no resistance (the limit of
// A pu tanh(kH y / (A pu)) as pu goes to 0), while a deflection below TOL14
// keeps the initial modulus kH, the curve's slope at 0 for any pu.  A
// negative friction angle there, one of 90 degrees or more, a negative unit
// weight, modulus or width end the run with a fatal data error.
//
// The output modes print the curve points like the frame; plot mode keeps
// the unscaled points.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/pyframe.hpp"
#include "soil/sand_wedge.hpp"
#include "model/single.hpp"
#include "soil/py_replay.hpp"

namespace quorl::soil {
namespace {

using model::sp;

constexpr double kK0 = 0.4;
constexpr double kFloorA = sp(0.9f);
constexpr double kSlopeA = sp(0.8f);
constexpr double kNoFriction = 1.0E-10;
constexpr double kNoDepth = 1.0E-10;
constexpr double kAboveOrigin = sp(-1.0E-8f);
constexpr double kGroundAboveHead = sp(-1.0E-5f);
constexpr std::string_view kSoil = "SAND BY API CRITERIA";

// The model's parameter slots of PyCurve::q; PyCurve::pu holds A pu, the
// plateau of the curve.
enum Param { kKH, kDepth, kB, kA, kPst, kPcd, kGamma, kPhi };
// The slots of the curve that its evaluation at a deflection reads.
constexpr std::uint8_t kRead[] = {kKH, kDepth};

class ApiSand final : public RecordedModel<ApiSand, kRead> {
 public:
  int plotType() const override { return 8; }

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
    const double k = SOILVAL(job, node.X, PointCurve::K);
    if (!widthOk(call, node, kSoil, b) || !unitWeightOk(call, node, kSoil, gamma) ||
        !frictionAngleOk(call, node, kSoil, phi) || !modulusOk(call, node, kSoil, k))
      return false;

    const SandWedge w = sandWedge(phi, kK0);
    const WedgeRates r = wedgeRates(w);
    const auto& S = job.soil;
    double H = node.z;
    if (call.ILAYER != 1) {
      H = layerEquivalentDepth(call, node, eqDepthSoil(w, b, cohesion, gamma, node.z)) +
          (node.X - S.ZLTOP(call.ILAYER));
      if (S.ZLBOT(1) < kAboveOrigin || S.ZLBOT(2) < kAboveOrigin) H = node.X - S.ZLTOP(1);
    }

    // Without friction (C1 = 0) every rate is 0 and either value is 0.
    const double Pst = (r.C1 * H + r.C2 * b) * gamma * H;
    const bool shallow = r.C1 > 0.0 ? H <= b * (r.C3 - r.C2) / r.C1 : true;
    const double pu = shallow ? Pst : r.C3 * b * gamma * node.z;
    const double Pcd = r.C3 * b * gamma * (shallow ? H : node.z);

    // A width of 0 is the limit of a ratio H / b beyond every bound: the floor.
    double A = kFloorA;
    if (job.ctl.KCYCLIC == 1 && b > 0.0) A = std::max(kFloorA, 3.0 - kSlopeA * H / b);
    const double kH = k * H;

    c.pu = A * pu;
    c.puCyclic = c.pu;
    c.ES0 = kH;
    auto& q = c.q;
    q[kKH] = kH;
    q[kDepth] = H;
    q[kB] = b;
    q[kA] = A;
    q[kPst] = Pst;
    q[kPcd] = Pcd;
    q[kGamma] = gamma;
    q[kPhi] = phi;
    return true;
  }

  double resistance(const PyCall&, const PyNode&, const PyCurve& c, double y) const override {
    const double plateau = c.pu;
    // No resistance at the top of the soil, and none where pu is 0 (the
    // limit of A pu tanh(kH y / (A pu)) as pu goes to 0).
    if (c.q[kDepth] < kNoDepth || !(plateau > 0.0)) return 0.0;
    return plateau * std::tanh(c.q[kKH] * y / plateau);
  }

  // h A pu at every node, under either loading, and the part down to the
  // bottom of the layer at its last node.
  double sumIncrement(const PyCall& call, const PyNode& node, const PyCurve& c) const override {
    double d = node.h * c.pu;
    if (node.L == call.pile.NDLAYL(call.ILAYER)) d += (call.job.soil.ZLBOT(call.ILAYER) - node.X) * c.pu;
    return d;
  }

  // Ground above the pile head: layer 1 holds half its full resistance.
  double adjustLayerSum(const PyCall& call, const PyNode&, const PyCurve& c, double sum) const override {
    const auto& S = call.job.soil;
    if (call.ILAYER == 1 && call.pile.CAPPDAT(1) < kGroundAboveHead) return 0.5 * c.pu * (S.ZLBOT(1) - S.ZLTOP(1));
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
      io.write(ECHOFILE, "(/)");
      io.write(ECHOFILE, R"((5X,"DEPTH",6X,"DIAM",6X,"PHI",2X,"GAMMA AVG",8X,"A",9X,"B",5X,"PCT",7X,"PCD"))");
      io.write(ECHOFILE, "(7X,A2,8X,A2,12X,A3,A1,A2,A2,A1)",
               {std::string_view(L.UOLEN2), std::string_view(L.UODEF2), std::string_view(L.UFORCE3),
                std::string_view(L.USLASH), std::string_view(L.UOLEN2), std::string_view(L.UPOW),
                std::string_view(L.UEXP3)});
      io.write(ECHOFILE, "(2F10.2,F10.1,E10.3,2F10.2,2E10.3)",
               {report::UNLEN(job, node.z), report::UNMM(job, q[kB]), 180.0 * q[kPhi] / std::numbers::pi,
                report::UNPERFT3(job, q[kGamma]), q[kA], 0.0, q[kPst], q[kPcd]});
      io.write(ECHOFILE, "()");
      io.write(ECHOFILE, R"((37X,"Y",19X,"P"))");
      io.write(ECHOFILE, "(37X,A2,16X,A3,A1,A2)",
               {std::string_view(L.ULEN2), std::string_view(L.UFORCE3), std::string_view(L.USLASH),
                std::string_view(L.ULEN2)});
    }
    if (call.mode.KPYPRINT == 1) io.writeFree(unit::PLOTFILE, {node.z});
  }

 private:
  // A layer of sand without friction below its first node.
  static void noFriction(const PyCall& call) {
    for (const int u : {unit::RUNFILE, unit::ECHOFILE}) {
      auto& d = call.diag();
      d.write(u, "()");
      d.write(u, R"((7X,"--------------------WARNING----------------------"))");
      d.write(u, R"((7X,"THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT"))");
      d.write(u, R"((7X,"DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."))");
    }
    call.diag().fail(status::SAND_NO_FRICTION);
  }
};

const ApiSand kApiSand{};

}  // namespace

const SoilModel& apiSand() { return kApiSand; }

}  // namespace quorl::soil
