#include "pile/llp2d.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "model/unit_table.hpp"
#include "pile/along_pile.hpp"
#include "pile/lateral_plane.hpp"
#include "pile/llp3d.hpp"
#include "pile/result_store.hpp"
#include "pile/row_moduli.hpp"
#include "soil/lookups.hpp"
#include "soil/py_input.hpp"
#include "soil/pyframe.hpp"

namespace quorl::pile {
namespace {


using plane::finite;
using plane::kTiny;

// One call: the pile, its geometry and the vectors it works on.
struct Call {
  const LateralPile& lp;  // the pile's part of the evaluation
  const model::Job& job;
  int p;
  int prop;
  int N;     // segments
  int t;     // tip slot
  double h;  // node spacing
  model::PileState& st;
  pile::PileWork& W;
  pile::LateralWork& L;
  bool user;      // the pile's springs come from its user p-y curves
  bool movement;  // soil movement is part of the input
  bool axialDistribution;  // the axial force along the pile is the distribution's
};

// The non-closure warning, to the results file and then the run log.
void notClosed(const Call& c) { plane::notClosed(c.st.diag, c.job.ctl.MAXITPILE, c.p); }

// The p-y curves generated from the soil at the deflections the caller put
// in W.Y (node numbering); the moduli and reactions come back in W.ES and
// W.PSOIL.  False when a curve failed (the status is the pile's).
bool generatedCurves(const Call& c) {
  auto& W = c.W;
  const int n = c.N + 1;
  plane::copy(c.L.m, W.SMOVA, 1, n);
  for (model::NodeVec* v : {&W.SMOVB, &W.ES, &W.PMOVE, &W.PSOIL}) plane::zero(*v, 1, n);
  soil::PyArrays a = pile::arraysOf(W);
  const soil::PyMode mode = soil::PyMode::forAnalysis();
  soil::PYGEN(c.lp, mode, c.prop, a);
  return !c.st.diag.failed();
}

// The user p-y curves of the pile at the current deflections, in slot
// numbering.  The nodes below the last user curve keep their moduli.
void userCurves(const Call& c) {
  auto& W = c.W;
  auto& L = c.L;
  for (int k = 4; k <= c.t; ++k) {
    W.Y(k) = L.y(k);
    W.SMOVA(k) = L.m(k - 3);
    W.SMOVB(k) = 0.0;
    W.ES(k) = L.Es(k);
    W.PMOVE(k) = 0.0;
    W.PSOIL(k) = 0.0;
  }
  soil::PyArrays a = pile::arraysOf(W);
  const soil::PyMode mode = soil::PyMode::forAnalysis();
  soil::PYINPUT(c.lp, mode, a);
  for (int k = 4; k <= c.t; ++k) L.Es(k) = W.ES(k);
}

// New moduli from the current deflections, and with soil movement the
// load Es m of the moving soil beside the distributed load.  False when a
// generated curve failed.
bool newModuli(const Call& c) {
  auto& L = c.L;
  if (c.user) {
    userCurves(c);
  } else {
    for (int k = 4; k <= c.t; ++k) c.W.Y(k - 3) = L.y(k);
    if (!generatedCurves(c)) return false;
    for (int k = 4; k <= c.t; ++k) L.Es(k) = c.W.ES(k - 3);
  }
  if (c.movement)
    for (int k = 4; k <= c.t; ++k) L.w(k) = L.Es(k) * L.m(k - 3) + L.wd(k - 3);
  return true;
}

// The moduli of the next solve: the generated curves in its rows where the
// record of the pile's curves allows it (RowModuli), else newModuli
// before it.
struct Former {
  const Call& c;
  RowModuli rows;

  plane::Moduli next() {
    if (!c.user && rows.start(c.lp, c.prop, c.L, nullptr, c.t, RowModuli::Deflections::Plane, c.movement))
      return plane::Moduli::InRows;
    return newModuli(c) ? plane::Moduli::Formed : plane::Moduli::Failed;
  }
  void row(int i) { rows.row<false>(i); }
  bool finish() { return rows.finish(); }
};

// The rows of the head with the pile's connection of its one plane.
void headRows(const Call& c, const LateralHead& head) {
  const auto& P = c.job.piles;
  plane::headRows(c.L, P.PCONY(c.p), P.PSPRY(c.p), head.y0, head.theta, c.h);
}

// Moment, slope, shear, soil reaction, head forces and, with checks (the
// recording pass, the only one that keeps them), the section checks;
// false when a force or moment is not a finite number.
bool results(const Call& c, bool checks, double& H, double& Mh) {
  auto& L = c.L;
  const model::Job& job = c.job;
  const int t = c.t;
  const double h = c.h;
  double Hc = 0.0, Mc = 0.0;
  if (!plane::forces(L, t, h, Hc, Mc)) return false;
  if (!checks) {
    H = Hc;
    Mh = Mc;
    return true;
  }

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
  H = Hc;
  Mh = Mc;
  return true;
}

// The recording pass: the pile-top row and the node table, folded into the
// pile's envelopes.
void record(const Call& c, model::PileResults& R, const LateralHead& head, const Transform2D& T, double H,
            double Mh) {
  auto& L = c.L;
  const model::Job& job = c.job;
  const int t = c.t;
  const double N = head.N, u1 = head.u(1);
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
    for (int k = 4; k <= t; ++k) L.P(k) = c.user ? c.W.PSOIL(k) : c.W.PSOIL(k - 3);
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
    for (int k = 4; k <= t; ++k) L.w(k) = L.wd(k - 3);
  PILREC2D(L.record, L.y, L.M, L.V, L.P, L.stress, L.EI, L.DCM, L.DCV, L.um, L.nf, L.Xg, L.Yg, L.w);
  NODENV(R, first, t, L.record);
  recorded(R);
}

// The stiffness pass: the pile's equivalent springs.
void springs(const Call& c, model::PileResults& R, const LateralHead& head) {
  const auto& L = c.L;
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

bool LLP2D(const LateralPile& lp, const LateralHead& head, const Transform2D& T, const model::NodeVec& um,
           const model::NodeVec& nf, double& H, double& Mh) {
  const Pass pass = lp.eval.pass;
  const model::Job& job = lp.job;
  const auto& P = job.piles;
  const int p = lp.pile;
  const int prop = P.PPROP(p);
  pile::LateralWork& L = lp.work.lateral;
  L.solves = 0;

  model::PileResults* R = lp.results;
  if (!startPass(lp, "LLP2D")) return false;

  const int N = job.props.PRINC(prop);
  const Call c{lp,
               job,
               p,
               prop,
               N,
               N + 4,
               job.nodes.HINC(prop),
               lp.state,
               lp.work,
               L,
               job.opt.IUSRPY == 1 && P.PPYCRV(p) > 0,
               job.optin.NSMOV > 0,
               job.ctl.KAXDIST == 1 && P.KAXCURV(p) <= 0};
  const int t = c.t;
  const double h = c.h;

  // Set-up.
  for (pile::LateralWork::Vec* v : {&L.y, &L.Q, &L.EI, &L.Es, &L.w, &L.A, &L.B, &L.C, &L.yold})
    plane::zero(*v, 1, N + 7);
  plane::zero(L.m, 1, N + 1);
  plane::zero(L.wd, 1, N + 1);
  L.um = um;
  L.nf = nf;
  if (c.movement) {
    SMOVTAB(lp);
    SOILMOV1(lp, L.m);
  }
  if (P.PDLNPT(p) != 0) {
    NODEDLOAD(job, prop, p, L.wd);
    for (int k = 4; k <= t; ++k) L.w(k) = L.wd(k - 3);
  }

  // First moduli: a modulus growing with the depth below the head for user
  // curves, otherwise the curves at a deflection falling linearly from y0
  // at the head to 0 at the tip, evaluated in the rows of the first solve
  // where the record of the pile's curves allows it (RowModuli).
  Former former{c, {}};
  plane::Moduli first = plane::Moduli::Formed;
  if (c.user) {
    for (int j = 0; j <= N; ++j) L.Es(4 + j) = j * h;
  } else {
    for (int i = 1; i <= N + 1; ++i) lp.work.Y(i) = head.y0 * (1.0 - static_cast<double>(i - 1) / N);
    if (former.rows.start(lp, prop, L, nullptr, t, RowModuli::Deflections::Given, false)) {
      first = plane::Moduli::InRows;
    } else {
      if (!generatedCurves(c)) return false;
      for (int j = 0; j <= N; ++j) L.Es(4 + j) = lp.work.ES(j + 1);
    }
  }
  if (first == plane::Moduli::Formed && !finite(L.Es, 4, t)) {
    notClosed(c);
    return false;
  }

  // Axial force of the P-delta terms and flexural rigidity.
  if (c.axialDistribution) {
    for (int k = 4; k <= t; ++k) L.Q(k) = L.nf(k);
    L.Q(3) = L.nf(4);
    L.Q(t + 1) = L.Q(t + 2) = L.nf(t);
  } else {
    for (int k = 3; k <= t + 2; ++k) L.Q(k) = head.N;
  }
  // The section of every node, looked up once for the whole call.
  plane::sections(L, lp.work.sections, job, p, prop, lp.state, t);
  headRows(c, head);

  if (!plane::closePlane(job, p, lp.state, head.N, L, t, h, lp.fixedSolves, lp.minSolves, first, former,
                         [&] { notClosed(c); }))
    return false;

  double Hc = 0.0, Mc = 0.0;
  if (!results(c, pass == Pass::Record, Hc, Mc)) {
    notClosed(c);
    return false;
  }
  H = Hc;
  Mh = Mc;
  if (pass == Pass::Record) record(c, *R, head, T, Hc, Mc);
  if (pass == Pass::Stiffness) springs(c, *R, head);
  return true;
}

}  // namespace quorl::pile
