// Elastic subgrade (soil type 12): a straight p-y line of slope k b, cut off
// at the resistance s b when the layer's strength value s, read as the
// largest stress the soil can transfer, is positive.
#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "soil/lookups.hpp"
#include "soil/pyframe.hpp"
#include "soil/py_replay.hpp"

namespace quorl::soil {
namespace {

// The model's parameter slots of PyCurve::q.
enum Param { kK = 0, kS = 1, kB = 2 };
// The slots of the curve that its evaluation at a deflection reads.
constexpr std::uint8_t kRead[] = {kK, kS, kB};

class ElasticSubgrade final : public RecordedModel<ElasticSubgrade, kRead> {
 public:
  // The graphics file shows these curves with the code of vuggy limestone.
  int plotType() const override { return 6; }
  bool capPass() const override { return false; }
  bool ownWidth() const override { return true; }
  bool startsLayerOneSum() const override { return false; }

  bool curve(const PyCall& call, const PyNode& node, PyCurve& c) const override {
    const model::Job& job = call.job;
    // Always the section diameter, also for the cap as virtual pile.
    const double b = SECDIAM(job, call.IPILE, call.IPROP, node.X);
    const double s = SOILSTR(job, node.X, call.diag());
    if (call.failed()) return false;
    const double k = SOILVAL(job, node.X, PointCurve::K);
    c.q[kK] = k;
    c.q[kS] = s;
    c.q[kB] = b;
    c.pu = s > 0.0 ? s * b : 0.0;
    return true;
  }

  double resistance(const PyCall&, const PyNode&, const PyCurve& c, double y) const override {
    const double k = c.q[kK], s = c.q[kS], b = c.q[kB];
    // The cut-off deflection s / k: infinite (no cut-off) without modulus.
    if (s > 0.0 && y >= s / k) return s * b;
    return k * b * y;
  }

  // No separate rule for small deflections: only a deflection of exactly 0
  // takes the initial slope, without the p-multiplier.
  bool modulus(const PyCall& call, const PyNode& node, const PyCurve& c, double y, double pf, double yf,
               bool factors, double& es, double& p) const override {
    if (y == 0.0) {
      p = 0.0;
      es = c.q[kK] * c.q[kB] / call.YFAC(node.M);
    } else {
      p = resistance(call, node, c, y);
      es = call.PFAC(node.M) * p / (y * call.YFAC(node.M));
    }
    if (factors) es = es * pf / yf;
    return true;
  }

  double sumIncrement(const PyCall&, const PyNode&, const PyCurve&) const override { return 0.0; }

  // The output modes' default points: 17 deflections from 0 to twice the
  // deflection at which the resistance reaches its limit, or to a tenth of
  // the width when the line has no limit.
  double schedule(const PyCurve& c, int k) const override {
    const double k0 = c.q[kK], s = c.q[kS], b = c.q[kB];
    const double top = (s > 0.0 && k0 > 0.0) ? 2.0 * s / k0 : 0.1 * b;
    return top * (k - 1) / 16.0;
  }

  const platform::Layout& plotPointLayout() const override {
    static constexpr platform::Layout kPoint = "(1P,1X,2(G15.8,2X))";
    return kPoint;
  }

  // The header of a node, also in plot mode.
  bool headerInPlotMode() const override { return true; }
  void printHeader(const PyCall& call, const PyNode& node, const PyCurve& c, platform::FileUnits& io) const override {
    using unit::ECHOFILE;
    const model::Job& job = call.job;
    const auto& L = job.lbl;
    const double z = node.z, b = c.q[kB], s = c.q[kS];
    io.write(ECHOFILE, "()");
    io.write(ECHOFILE, R"((10X,"DEPTH BELOW GS",5X,"DIAM",8X,"C",7X))");
    io.write(ECHOFILE, "(16X,A2,12X,A2,5X,A3,A1,A2,A2,A1,1X)",
             {std::string_view(L.UOLEN2), std::string_view(L.UODEF2), std::string_view(L.UFORCE3),
              std::string_view(L.USLASH), std::string_view(L.ULEN2), std::string_view(L.UPOW),
              std::string_view(L.UEXP2)});
    io.write(ECHOFILE, "(10X,F10.2,5X,F10.3,E10.1)", {report::UNLEN(job, z), report::UNMM(job, b), s});
    io.write(ECHOFILE, R"((38X,"Y",19X,"P"))");
    io.write(ECHOFILE, "(38X,A2,15X,A3,A1,A2)",
             {std::string_view(L.ULEN2), std::string_view(L.UFORCE3), std::string_view(L.USLASH),
              std::string_view(L.ULEN2)});
    io.writeFree(unit::PLOTFILE, {z});
  }
};

// The model holds no state: one constant object serves every thread.
const ElasticSubgrade kElasticSubgrade{};

}  // namespace

const SoilModel& elasticSubgrade() { return kElasticSubgrade; }

}  // namespace quorl::soil
