#include "pile/llp2d.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "model/unit_table.hpp"
#include "pile/along_pile.hpp"
#include "pile/lateral_call.hpp"
#include "pile/lateral_moduli.hpp"
#include "pile/lateral_plane.hpp"
#include "pile/llp3d.hpp"
#include "pile/result_store.hpp"

namespace quorl::pile {
namespace {

using plane::finite;
using plane::kTiny;

// Moment, slope, shear, soil reaction, head forces and, with checks (the
// recording pass, the only one that keeps them), the section checks; no
// head forces when a force or moment is not a finite number.
std::optional<HeadForces> results(const LateralCall& c, bool checks) {
  auto& L = c.Ly;
  const model::Job& job = c.job;
  const int t = c.t;
  const double h = c.h;
  const std::optional<HeadForces> f = plane::forces(L, t, h, plane::EndLoad::Full);
  if (!f || !checks) return f;

  const double BENDRF = job.ctl.BENDRF, SHEARRF = job.ctl.SHEARRF;
  const pile::LateralSections& sec = c.W.sections;
  for (int k = 4; k <= t; ++k) {
    const double D = sec.width(k);
    const double Iz = sec.Iz(k);
    const double area = sec.area(k);
    const double Mn = sec.Mn(k);
    const double Vn = sec.Vn(k);
    // A section without a moment of inertia or an area has no stress of
    // that kind, and a capacity or a resistance factor of 0 no ratio.
    const double bending = Iz > 0.0 ? std::fabs(L.M(k)) * D / (2.0 * Iz) : 0.0;
    const double axial = area > 0.0 ? std::fabs(L.Q(k)) / area : 0.0;
    L.stress(k) = bending + axial;
    L.DCM(k) = Mn > kTiny && BENDRF > 0.0 ? std::fabs(L.M(k)) / Mn / BENDRF : 0.0;
    L.DCV(k) = Vn > kTiny && SHEARRF > 0.0 ? std::fabs(L.V(k)) / Vn / SHEARRF : 0.0;
  }
  return f;
}

// The recording pass: the pile-top row and the node table, folded into the
// pile's envelopes.
void record(const LateralCall& c, model::PileResults& R, const LateralHead& head, const Transform2D& T,
            const HeadForces& hf) {
  auto& L = c.Ly;
  const model::Job& job = c.job;
  const int t = c.t;
  const double N = head.N, u1 = head.u(1);
  const double H = hf.H, Mh = hf.Mh;
  // The head forces in the cap's axes.
  const double f[3] = {N, H, Mh};
  double Fg[3] = {0.0, 0.0, 0.0};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) Fg[i - 1] += T(3 * (j - 1) + i) * f[j - 1];
  const double a = job.piles.PANGLE(c.p), ca = std::cos(a), sa = std::sin(a);
  const double X = u1 * ca - L.y(4) * sa, Yd = u1 * sa + L.y(4) * ca;

  const bool first = firstFold(job, R);
  PILENV2D(R, first, {X, Yd, L.S(4), u1, L.y(4), L.S(4), Fg[0], Fg[1], L.M(4), N, H, L.M(4), L.stress(4)});

  // The node table carries the moment as +EI y'', the opposite sign of Mh.
  for (int k = 4; k <= t; ++k) L.M(k) = -L.M(k);
  if (c.movement) {
    // The reaction for the displacement of the pile relative to the soil,
    // as the last p-y evaluation gave it.
    for (int k = 4; k <= t; ++k) L.P(k) = c.user ? c.W.PSOIL(k) : c.W.PSOIL(nodeOf(k));
    if (job.loop.ICOMB == 0)
      for (int k = 4; k <= t; ++k) L.DCM(k) = L.DCV(k) = 0.0;
  }
  if (!c.axialDistribution)
    for (int k = 4; k <= t; ++k) {
      L.nf(k) = N;
      L.um(k) = 0.0;
    }
  // Global displacements of the nodes.  Without the axial distribution the
  // nodes move along the axis with the head, so that the head node agrees
  // with the pile-top row; the node's own axial column stays 0 then.
  for (int k = 4; k <= t; ++k) {
    const double axial = c.axialDistribution ? L.um(k) : u1;
    L.Xg(k) = axial * ca - L.y(k) * sa;
    L.Yg(k) = axial * sa + L.y(k) * ca;
  }
  if (c.movement)
    for (int k = 4; k <= t; ++k) L.w(k) = L.wd(nodeOf(k));
  PILREC2D(L.record, L.y, L.M, L.V, L.P, L.stress, L.EI, L.DCM, L.DCV, L.um, L.nf, L.Xg, L.Yg, L.w);
  NODENV(R, first, t, L.record);
  recorded(R);
}

// The stiffness pass: the pile's equivalent springs.
void springs(const LateralCall& c, model::PileResults& R, const LateralHead& head) {
  const auto& L = c.Ly;
  const double u1 = head.u(1);
  R.EQFAX = head.N;
  // Without axial movement the secant is the initial slope of the pile's
  // load-settlement curve, as in three dimensions: an unloaded pile keeps
  // its axial stiffness.
  R.EQKAX = std::fabs(u1) > kTiny ? head.N / u1 : CRVSLOPE(c.job, c.p, 1);
  // In two dimensions this element carries the node spacing.
  R.EQKTOR = c.h;
  for (int j = 0; j <= c.N; ++j) {
    const int k = 4 + j;
    R.EQNDEP(k) = j * c.h;
    R.EQNKY(k) = std::fabs(L.y(k)) <= kTiny ? 0.0 : L.P(k) / L.y(k);
  }
  R.springs = true;
}

}  // namespace

bool startPass(const LateralPile& lp, const char* solver) {
  const Pass pass = lp.eval.pass;
  model::PileResults* R = lp.results;
  if (pass != Pass::Solve && R == nullptr)
    throw std::logic_error(std::string(solver) + ": the recording and stiffness passes need the pile's result rows");
  // Until this pass has closed, the pile's rows hold nothing of it.
  if (pass == Pass::Record) R->clearRecorded();
  if (pass == Pass::Stiffness) R->clearSprings();
  return !lp.state.diag.failed();
}

std::optional<HeadForces> LLP2D(const LateralPile& lp, const LateralHead& head, const Transform2D& T,
                                const model::NodeVec& um, const model::NodeVec& nf) {
  const Pass pass = lp.eval.pass;
  pile::LateralWork& L = lp.work.lateral;
  L.solves = 0;

  model::PileResults* R = lp.results;
  if (!startPass(lp, "LLP2D")) return std::nullopt;

  const LateralCall c(lp);
  const model::Job& job = c.job;
  const auto& P = job.piles;
  const int p = c.p, prop = c.prop, N = c.N, t = c.t;
  const double h = c.h;
  const auto notClosed = [&] { plane::notClosed(c); };

  // Set-up.
  for (pile::LateralWork::Vec* v : {&L.y, &L.Q, &L.EI, &L.Es, &L.w, &L.A, &L.B, &L.C, &L.yold})
    plane::zero(*v, 1, N + 7);
  plane::zero(L.m, 1, N + 1);
  plane::zero(L.wd, 1, N + 1);
  plane::planeLoads<1>(c, um, nf);

  // First moduli: a modulus growing with the depth below the head for user
  // curves, otherwise the curves at a deflection falling linearly from y0
  // at the head to 0 at the tip.  The moving soil's load enters after the
  // first solve; the user curves take the soil movement in their moduli
  // alone, without the moving soil's load.
  CurveModuli<1> moduli(c, c.movement && !c.user);
  if (c.user) {
    for (int j = 0; j <= N; ++j) L.Es(4 + j) = j * h;
  } else {
    for (int i = 1; i <= N + 1; ++i) lp.work.Y(i) = head.y0 * (1.0 - static_cast<double>(i - 1) / N);
    if (!moduli.form(Deflections::Given, false)) return std::nullopt;
  }
  if (!finite(L.Es, 4, t)) {
    notClosed();
    return std::nullopt;
  }

  // Axial force of the P-delta terms and flexural rigidity.
  plane::axialForce<1>(c, head.N);
  // The section of every node, looked up once for the whole call.
  plane::sections(L, lp.work.sections, job, p, prop, lp.state, t);
  plane::headRows(L, P.PCONY(p), P.PSPRY(p), head.y0, head.theta, h);

  if (!plane::closePlanes<1>(c, head.N, moduli, notClosed)) return std::nullopt;

  const std::optional<HeadForces> f = results(c, pass == Pass::Record);
  if (!f) {
    notClosed();
    return std::nullopt;
  }
  if (pass == Pass::Record) record(c, *R, head, T, *f);
  if (pass == Pass::Stiffness) springs(c, *R, head);
  return f;
}

}  // namespace quorl::pile
