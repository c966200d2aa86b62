#include "soil/py_plot.hpp"

#include <cmath>
#include <numbers>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "report/graphics.hpp"
#include "soil/lookups.hpp"
#include "soil/pyframe.hpp"
#include "soil/spring_curve.hpp"

namespace quorl::soil {
namespace {

constexpr double kInSoil = static_cast<double>(1e-6f);  // depth below the ground line of a node with soil
constexpr int kDefaultPoints = 17;

report::GraphicsRecords graphics(model::Job& job) {
  return report::GraphicsRecords(job.io, unit::GRAFFILE, job.opt.IGRAFBIN != 0);
}

// The first layer whose bottom lies below X; 0 when none does.
int layerOf(const model::SoilTables& S, double X) {
  for (int l = 1; l <= S.NLAYWK; ++l)
    if (S.ZLBOT(l) > X) return l;
  return 0;
}

// The number of points of a plotted curve and the count the frame takes:
// the graphics deflection list when there is one, else the default
// schedule of 17.
int curvePoints(const model::Job& job, std::int32_t& NPYPTS) {
  const auto& O = job.optin;
  NPYPTS = O.IGRYLST > 0 ? O.NGRY : 0;
  return NPYPTS > 0 ? NPYPTS : kDefaultPoints;
}

class PyBlock {
 public:
  PyBlock(model::Job& job, int p) : job_(job), p_(p), diag_(job.io) {
    diag_.pile = p;
    state_.diag.pile = p;
  }

  void run() {
    const auto& O = job_.optin;
    const auto& P = job_.piles;
    job_.soil.NLAYWK = job_.fdn.NLAYIN;
    const int prop = P.PPROP(p_);
    const int nseg = O.NGRSTA;
    const double h = job_.props.PRLEN(prop) / nseg;
    n_ = curvePoints(job_, NPYPTS_);
    auto G = graphics(job_);
    G.three(p_, nseg + 1, 1);

    SpringCurve above;   // the lower half of the segment above the station
    bool aboveSoil = false;
    double x = P.XPILE(p_);
    for (int i = 1; i <= nseg + 1; ++i) {
      G.station(i, x);
      SpringCurve station;
      bool has = false;
      if (i <= nseg) {
        SpringCurve below;
        const bool belowSoil = segmentCurve(x + h / 2.0, h, below);
        if (belowSoil && aboveSoil) {
          station = stationSum(above, below);
          has = true;
        } else if (belowSoil || aboveSoil) {
          station = belowSoil ? below : above;
          has = true;
        }
        above = below;
        aboveSoil = belowSoil;
      } else {
        // The tip carries the lower half of the last segment, when that
        // segment lies in the soil.
        station = above;
        has = aboveSoil;
      }
      // After a failed lookup no station of the block has a curve.
      if (diag_.failed() || (has && !finiteCurve(station))) has = false;
      writeStation(G, has, station);
      if (i <= nseg) x = x + h;
    }
    if (!G.ok()) diag_.fail(status::FILE_NOT_OPENED, {"    GRAPHICS FILE: CANNOT BE WRITTEN"});
  }

  const model::Diagnostics& diagnostics() const { return diag_; }

 private:
  // The curve of the half segment at the middle xm: false when it has no
  // soil, or when a soil lookup failed now or before in this block.
  bool segmentCurve(double xm, double h, SpringCurve& c) {
    if (diag_.failed()) return false;
    const auto& P = job_.piles;
    const auto& S = job_.soil;
    const int prop = P.PPROP(p_);

    model::PileState& state = state_;
    state.NODEDEP(1) = xm;
    state.NODEDEP(2) = xm + job_.nodes.HINC(prop);
    const int layer = layerOf(S, xm);
    for (int l = 1; l <= S.NLAYWK; ++l) {
      state.NDLAYF(l) = l == layer ? 1 : 0;
      state.NDLAYL(l) = layer > 0 && l >= layer ? 1 : 0;
    }
    state.LAYEQD = job_.work.pile(p_).LAYEQD;
    state.CAPPDAT(1) = P.PGROUND(p_);

    PyPlotNode node;
    node.KPLTTYP = KPLTTYP_;
    PyMode mode;
    mode.kind = PyMode::Kind::Plot;
    mode.KPYPRINT = 1;
    mode.IPILEM = p_;
    mode.NPYPTS = NPYPTS_;
    mode.IPYREQ = p_;
    mode.io = &job_.io;
    mode.plot = &node;

    model::NodeVec& Y = work_.Y;
    PyArrays arrays{Y, work_.ES, work_.SMOVA, work_.SMOVB, work_.PMOVE, work_.PSOIL};
    state.diag = model::Diagnostics(job_.io);
    // The curves of the graphics file, apart from any analysis, with the
    // multipliers of the latest analysis that recombined them (the job's
    // when none did).
    model::Evaluation ev;
    ev.factors = job_.grp.latestFactors();
    PYGEN({job_, p_, state, ev}, mode, prop, arrays);
    KPLTTYP_ = node.KPLTTYP;
    if (state.diag.failed()) {
      diag_.fail(state.diag.status(), state.diag.detail());
      return false;
    }
    // No layer holds the middle (below the soil), or it lies above the
    // ground line: the half segment carries no soil.
    if (layer == 0 || node.KPLTSOIL != 1 || !(node.PLTDEPTH >= kInSoil)) return false;
    c.n = n_;
    const double half = h / 2.0;
    for (int k = 1; k <= n_; ++k) {
      c.x(k) = node.PLOTY(k);
      c.f(k) = node.PLOTP(k) * half;
    }
    return true;
  }

  void writeStation(report::GraphicsRecords& G, bool has, const SpringCurve& c) {
    if (!has) {
      G.three(0, 0, KPLTTYP_);
      return;
    }
    const int n = c.n;
    G.three(1, 2 * n - 1, KPLTTYP_);
    for (int j = 1; j <= n - 1; ++j) G.row(j, -c.x(n + 1 - j), -c.f(n + 1 - j));
    for (int k = 1; k <= n; ++k) G.row(n - 1 + k, c.x(k), c.f(k));
  }

  model::Job& job_;
  int p_;
  model::Diagnostics diag_;
  std::int32_t NPYPTS_ = 0;
  int n_ = kDefaultPoints;
  std::int32_t KPLTTYP_ = 0;
  model::PileState state_;
  struct Work {
    model::NodeVec Y, ES, SMOVA, SMOVB, PMOVE, PSOIL;
  } work_;
};

}  // namespace

std::int32_t PLTGEOM(model::Job& job, int p) {
  const auto& P = job.piles;
  const auto& O = job.optin;
  const bool threeD = job.opt.KANALYS == 3;
  const int prop = P.PPROP(p);
  const int nseg = O.NGRSTA;
  const double L = job.props.PRLEN(prop);
  auto G = graphics(job);
  G.three(p, nseg, 0);
  G.values({L});
  if (threeD)
    G.values({P.XPILE(p), P.YPILE(p), P.ZPILE(p)});
  else
    G.values({P.XPILE(p), P.YPILE(p)});

  constexpr double pi = std::numbers::pi;
  if (threeD) {
    const double a = P.PALPHA(p), b = P.PBETA(p);
    G.values({std::sin(b), std::cos(b) * std::cos(a), std::cos(b) * std::sin(a)});
    G.values({-std::cos(b), std::cos(a) * std::sin(b), std::sin(b) * std::sin(a)});
    G.values({0.0, -std::sin(a), std::cos(a)});
  } else {
    const double a = pi / 2.0 - P.PANGLE(p);
    G.values({std::cos(a), std::sin(a)});
    G.values({-std::sin(a), std::cos(a)});
  }

  if (nseg >= 1) {
    const double h = L / nseg;
    double xm = (P.XPILE(p) - 0.5 * h) + h;
    for (int i = 1; i <= nseg; ++i) {
      G.station(i, xm);
      const double D = SECDIAM(job, p, prop, xm);
      const double A = SECPROP(job, p, prop, xm, SectionQuantity::Area);
      const double Iz = SECPROP(job, p, prop, xm, SectionQuantity::Iz);
      const double E = SECEMOD(job, p, prop, xm);
      if (threeD) {
        const double Iy = SECPROP(job, p, prop, xm, SectionQuantity::Iy);
        const double GJ = SECPROP(job, p, prop, xm, SectionQuantity::GJ);
        G.values({D, A, Iz, Iy, E, GJ});
      } else {
        G.values({D, A, Iz, E});
      }
      xm = xm + h;
    }
  }
  if (G.ok()) return 0;
  job.faultDetail = {"    GRAPHICS FILE: CANNOT BE WRITTEN"};
  return status::FILE_NOT_OPENED;
}

std::int32_t PYPLOT(model::Job& job, int p) {
  if (job.optin.NGRSTA < 1) {
    model::Diagnostics d;
    d.fail(status::DATA_ERROR, {"    GRAPHICS OPTIONS: THE NUMBER OF PLOT SEGMENTS NGRSTA MUST BE AT LEAST 1"});
    return d.statusInto(job.faultDetail);
  }
  auto block = std::make_unique<PyBlock>(job, p);
  block->run();
  return block->diagnostics().statusInto(job.faultDetail);
}

}  // namespace quorl::soil
