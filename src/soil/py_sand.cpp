// Sand (soil type 4).
//
// The ultimate resistance is the smaller of a wedge failure near the
// surface, at the model depth H, and a flow around the pile at depth, at the
// depth z below the ground line (see sand_wedge.hpp; K0 = 0.4 as a
// single-precision value):  Ps = min(Pst(H), Pcd(z)).  The coefficients A and
// B of the depth ratio H/b (static tables under static loading, cyclic
// tables otherwise) give the ultimate resistance pu = A Ps at yu = 3b/80 and
// the resistance pm = B Ps at ym = b/60.  The curve has four segments:
//   y >= yu        pu
//   ym <= y < yu   pm + m (y - ym),  m = (pu - pm) / (yu - ym)
//   yk < y < ym    C y^(1/n)         (the parabola of sand_wedge.hpp)
//   y <= yk        kH y
// and p = min(that, kH y): the initial line kH y bounds every segment.  The
// initial slope is kH = k H; a subgrade modulus k that is not positive takes
// the default of sand by the friction angle and the water table (sandK).
//
// H is z in the first layer; in a deeper layer the equivalent depth of the
// layer top plus the node's distance below that top.  The running sum of a
// layer adds h pu at each node (with the pu of the loading's tables) and,
// at its last node, the part down to the layer bottom.
//
// Soil without friction, without unit weight or a width of 0 gives Ps = 0:
// the curve has no resistance and no initial modulus either (its exponent
// n would be 0 / 0; the limit of a vanishing Ps is the curve 0).  A friction
// angle outside 0 to 90 degrees, a negative unit weight or a negative width
// ends the run with a fatal data error.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "soil/defaults.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/pyframe.hpp"
#include "soil/sand_wedge.hpp"
#include "soil/py_replay.hpp"

namespace quorl::soil {
namespace {

constexpr double kK0 = static_cast<double>(0.4f);
constexpr std::string_view kSoil = "SAND";

// The model's parameter slots of PyCurve::q (pu is PyCurve::pu).
// The slots its evaluation at a deflection reads come first.
enum Param { kKH, kPm, kYm, kYu, kM, kN, kC, kYk, kZero, kB, kA, kBc, kPst, kPcd, kGamma, kPhi };
// The slots of the curve that its evaluation at a deflection reads.
constexpr std::uint8_t kRead[] = {kKH, kPm, kYm, kYu, kM, kN, kC, kYk, kZero};

class Sand final : public RecordedModel<Sand, kRead> {
 public:
  int plotType() const override { return 4; }

  bool curve(const PyCall& call, const PyNode& node, PyCurve& c) const override {
    const model::Job& job = call.job;
    const double b = node.b;
    const double gamma = AVGGAMMA(job, node.X, call.diag());
    if (call.failed()) return false;
    const double phi = SOILPHI(job, node.X, call.diag());
    if (call.failed()) return false;
    if (!widthOk(call, node, kSoil, b) || !unitWeightOk(call, node, kSoil, gamma) ||
        !frictionAngleOk(call, node, kSoil, phi))
      return false;

    const SandWedge w = sandWedge(phi, kK0);
    double H = node.z;
    if (call.ILAYER != 1)
      H = layerEquivalentDepth(call, node, eqDepthSoil(w, b, 0.0, gamma, node.z)) +
          (node.X - job.soil.ZLTOP(call.ILAYER));

    double k = SOILVAL(job, node.X, PointCurve::K);
    if (!(k > 0.0)) k = sandK(phi, gamma, job.opt.IUNITS);
    const double kH = k * H;

    const double Pst = wedgeResistance(w, gamma, H, b);
    const double Pcd = flowResistance(w, gamma, node.z, b);
    const double Ps = std::min(Pst, Pcd);

    const bool isStatic = job.ctl.KCYCLIC == 1;
    const double x = call.pile.CAPPDAT(1) + H;
    const double A = ZDTABLE(job, call.pile, call.IPILE, call.IPROP, x, isStatic ? kSandAStatic : kSandACyclic,
                             kDepthRatios);
    const double B = ZDTABLE(job, call.pile, call.IPILE, call.IPROP, x, isStatic ? kSandBStatic : kSandBCyclic,
                             kDepthRatios);

    const double pu = A * Ps;
    const double pm = B * Ps;
    const double ym = b / 60.0;
    const double yu = 3.0 * b / 80.0;
    const double m = yu > ym ? (pu - pm) / (yu - ym) : 0.0;
    const SandParabola par = sandParabola(pm, m, ym, kH, H, b);

    c.pu = pu;
    c.puCyclic = pu;
    c.ES0 = par.zero ? 0.0 : kH;
    auto& q = c.q;
    q[kKH] = kH;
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
    q[kPst] = Pst;
    q[kPcd] = Pcd;
    q[kGamma] = gamma;
    q[kPhi] = phi;
    q[kZero] = par.zero ? 1.0 : 0.0;
    return true;
  }

  double resistance(const PyCall&, const PyNode&, const PyCurve& c, double y) const override {
    const auto& q = c.q;
    if (q[kZero] != 0.0) return 0.0;
    const double line = q[kKH] * y;
    double v;
    if (y >= q[kYu])
      v = c.pu;
    else if (y >= q[kYm])
      v = q[kPm] + q[kM] * (y - q[kYm]);
    else if (y > q[kYk])
      v = parabolaAt(SandParabola{false, q[kN], q[kC], q[kYk]}, y);
    else
      v = line;
    return std::min(v, line);
  }

  // h pu at every node, under either loading, and the part down to the
  // bottom of the layer at its last node.
  double sumIncrement(const PyCall& call, const PyNode& node, const PyCurve& c) const override {
    double d = node.h * c.pu;
    if (node.L == call.pile.NDLAYL(call.ILAYER)) d += (call.job.soil.ZLBOT(call.ILAYER) - node.X) * c.pu;
    return d;
  }

  double schedule(const PyCurve& c, int k) const override { return sandSchedule(c.q[kB], k); }

  void printHeader(const PyCall& call, const PyNode& node, const PyCurve& c, platform::FileUnits& io) const override {
    using unit::ECHOFILE;
    const model::Job& job = call.job;
    const auto& L = job.lbl;
    const auto& q = c.q;
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE,
             R"((11X,"DEPTH BELOW GS",6X,"DIAM",6X,"PHI",5X,"GAMMA",10X,"A",9X,"B",15X,"PCT",7X,"PCD"))");
    io.write(ECHOFILE, "(17X,A2,13X,A2,13X,A3,A1,A2,A2,A1)",
             {std::string_view(L.UOLEN2), std::string_view(L.UODEF2), std::string_view(L.UFORCE3),
              std::string_view(L.USLASH), std::string_view(L.UOLEN2), std::string_view(L.UPOW),
              std::string_view(L.UEXP3)});
    io.write(ECHOFILE, "(10X,F10.2,5X,2F10.2,E10.2,2F10.2,10X,2E10.2)",
             {report::UNLEN(job, node.z), report::UNMM(job, q[kB]), 180.0 * q[kPhi] / std::numbers::pi,
              report::UNPERFT3(job, q[kGamma]), q[kA], q[kBc], q[kPst], q[kPcd]});
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, R"((38X,"Y",19X,"P"))");
    io.write(ECHOFILE, "(38X,A2,15X,A3,A1,A2)",
             {std::string_view(L.ULEN2), std::string_view(L.UFORCE3), std::string_view(L.USLASH),
              std::string_view(L.ULEN2)});
    io.writeFree(unit::PLOTFILE, {node.z});
  }
};

// The model holds no state: one constant object serves every thread.
const Sand kSand{};

}  // namespace

const SoilModel& sand() { return kSand; }

}  // namespace quorl::soil
