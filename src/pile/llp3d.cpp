#include "pile/llp3d.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/unit_table.hpp"
#include "pile/along_pile.hpp"
#include "pile/lateral_plane.hpp"
#include "pile/ptrans.hpp"
#include "pile/result_store.hpp"
#include "pile/row_moduli.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/py_input.hpp"
#include "soil/pyframe.hpp"

namespace quorl::pile {
namespace {

using plane::finite;
using plane::kTiny;

// One call: the pile, its geometry and the two planes it works on.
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
  pile::LateralWork& Ly;  // the y plane; holds the shared Es, stress, DCM, DCV, um, nf
  pile::LateralWork& Lz;  // the z plane
  bool user;               // the pile's springs come from its user p-y curves
  bool movement;           // soil movement is part of the input
  bool axialDistribution;  // the axial force along the pile is the distribution's
};

// The non-closure warning, to the results file and then the run log.
void notClosed(const Call& c) { plane::notClosed(c.st.diag, c.job.ctl.MAXITPILE, c.p); }

// The user p-y curves at the deflections r (slot numbering, slots 4 to t),
// with the soil movement of both planes; the moduli go to Ly.Es.
void userCurves(const Call& c, const Vec& r) {
  auto& W = c.W;
  for (int k = 4; k <= c.t; ++k) {
    W.Y(k) = r(k);
    W.SMOVA(k) = c.Ly.m(k - 3);
    W.SMOVB(k) = c.Lz.m(k - 3);
    W.ES(k) = c.Ly.Es(k);
    W.PMOVE(k) = 0.0;
    W.PSOIL(k) = 0.0;
  }
  soil::PyArrays a = pile::arraysOf(W);
  const soil::PyMode mode = soil::PyMode::forAnalysis();
  soil::PYINPUT(c.lp, mode, a);
  for (int k = 4; k <= c.t; ++k) c.Ly.Es(k) = W.ES(k);
}

// The generated p-y curves at the deflections r (slot numbering); false
// when a curve failed (the status is the pile's).
bool generatedCurves(const Call& c, const Vec& r) {
  auto& W = c.W;
  const int n = c.N + 1;
  {
    const auto from = plane::slots(r, 4, n + 3);
    const auto Y = plane::slots(W.Y, 1, n);
    for (int i = 1; i <= n; ++i) Y[i] = from[i + 3];
  }
  plane::copy(c.Ly.m, W.SMOVA, 1, n);
  plane::copy(c.Lz.m, W.SMOVB, 1, n);
  for (model::NodeVec* v : {&W.ES, &W.PMOVE, &W.PSOIL}) plane::zero(*v, 1, n);
  soil::PyArrays a = pile::arraysOf(W);
  const soil::PyMode mode = soil::PyMode::forAnalysis();
  soil::PYGEN(c.lp, mode, c.prop, a);
  if (c.st.diag.failed()) return false;
  {
    const auto ES = plane::slots(std::as_const(W.ES), 1, n);
    const auto Es = plane::slots(c.Ly.Es, 4, c.t);
    for (int k = 4; k <= c.t; ++k) Es[k] = ES[k - 3];
  }
  if (c.movement)
    for (int k = 4; k <= c.t; ++k) {
      const double Es = W.ES(k - 3);
      c.Ly.w(k) = Es * c.Ly.m(k - 3) + c.Ly.wd(k - 3);
      c.Lz.w(k) = Es * c.Lz.m(k - 3) + c.Lz.wd(k - 3);
    }
  return true;
}

// New moduli from the resultant deflection of the two planes; the z plane
// takes the same moduli.  False when a generated curve failed.
bool newModuli(const Call& c) {
  // The resultant deflection, in a vector of the z plane the iteration
  // does not use.
  Vec& r = c.Lz.Xg;
  {
    const auto yy = plane::slots(std::as_const(c.Ly.y), 4, c.t), zz = plane::slots(std::as_const(c.Lz.y), 4, c.t);
    const auto rr = plane::slots(r, 4, c.t);
    for (int k = 4; k <= c.t; ++k) rr[k] = std::sqrt(yy[k] * yy[k] + zz[k] * zz[k]);
  }
  if (c.user) {
    userCurves(c, r);
  } else if (!generatedCurves(c, r)) {
    return false;
  }
  plane::copy(c.Ly.Es, c.Lz.Es, 4, c.t);
  return true;
}

// The first moduli: with generated curves a modulus SOILKDEF x the depth
// below the ground line, 0 above the top of the first soil layer; with user
// curves the curves at zero deflection.
// The generated curves' moduli depend on the pile's nodes, head and ground
// line and the soil profile alone: formed once for the sections' memo of
// the nodes and taken from it by the pile's later calls.
void firstModuli(const Call& c, pile::LateralSections& memo) {
  const model::Job& job = c.job;
  if (c.user) {
    Vec& r = c.Lz.Xg;
    for (int k = 4; k <= c.t; ++k) r(k) = 0.0;
    userCurves(c, r);
  } else if (memo.firstModuli) {
    plane::copy(memo.Es, c.Ly.Es, 4, c.t);
  } else {
    const auto& S = job.soil;
    int l = 1;
    for (int k = 4; k <= c.t; ++k) {
      const double x = c.st.NODEDEP(k - 3);
      if (l <= S.NLAYWK && S.ZLTOP(l) <= x) ++l;
      const double d = x - job.piles.XHEAD(c.p) - job.piles.PGROUND(c.p);
      c.Ly.Es(k) = l == 1 ? 0.0 : soil::SOILKDEF(job, x) * d;
    }
    plane::copy(c.Ly.Es, memo.Es, 4, c.t);
    memo.firstModuli = true;
  }
  for (int k = 4; k <= c.t; ++k) c.Lz.Es(k) = c.Ly.Es(k);
}

// Section checks with the moments and shears of both planes.
void sectionChecks(const Call& c) {
  const model::Job& job = c.job;
  auto& Ly = c.Ly;
  const auto& Lz = c.Lz;
  const double BENDRF = job.ctl.BENDRF, SHEARRF = job.ctl.SHEARRF;
  const pile::LateralSections& sec = c.W.sections;
  for (int k = 4; k <= c.t; ++k) {
    const double D = sec.D(k);
    const double Iz = sec.Iz(k);
    const double Iy = sec.Iy(k);
    const double area = sec.area(k);
    const double Mn = sec.Mn(k);
    const double Vn = sec.Vn(k);
    // A section without a moment of inertia or an area has no stress of
    // that kind, and a capacity or a resistance factor of 0 no ratio.
    const double sy = Iz > 0.0 ? Ly.M(k) * D / (2.0 * Iz) : 0.0;
    const double sz = Iy > 0.0 ? Lz.M(k) * D / (2.0 * Iy) : 0.0;
    const double axial = area > 0.0 ? std::fabs(Ly.Q(k)) / area : 0.0;
    Ly.stress(k) = axial + std::sqrt(sy * sy + sz * sz);
    const double M = std::sqrt(Ly.M(k) * Ly.M(k) + Lz.M(k) * Lz.M(k));
    const double V = std::sqrt(Ly.V(k) * Ly.V(k) + Lz.V(k) * Lz.V(k));
    Ly.DCM(k) = Mn > kTiny && BENDRF > 0.0 ? M / Mn / BENDRF : 0.0;
    Ly.DCV(k) = Vn > kTiny && SHEARRF > 0.0 ? V / Vn / SHEARRF : 0.0;
  }
}

// The recording pass: the pile-top row in global and pile axes, and the
// node record with the resultants of the two planes.
void record(const Call& c, model::PileResults& R, const LateralHead3D& head, const Mat6& RT,
            const HeadForces3D& f) {
  const model::Job& job = c.job;
  auto& Ly = c.Ly;
  auto& Lz = c.Lz;
  const int t = c.t;
  const double N = head.N;

  Vec6 Fl, Fg, Ug;
  Fl(1) = N;
  Fl(2) = f.Hy;
  Fl(3) = f.Hz;
  Fl(4) = head.T;
  Fl(5) = -f.Mhz;
  Fl(6) = f.Mhy;
  for (int i = 1; i <= 6; ++i) {
    double a = 0.0, b = 0.0;
    for (int j = 1; j <= 6; ++j) {
      a += RT(6 * (j - 1) + i) * Fl(j);
      b += RT(6 * (j - 1) + i) * head.ul(j);
    }
    Fg(i) = a;
    Ug(i) = b;
  }
  const bool first = firstFold(job, R);
  PTOPSTO3D(R, first, Ly.stress(4), Ug, head.ul, Fg, Fl);

  // Vectors of the z plane the record does not carry hold the resultants
  // and the global displacements.
  Vec& rDefl = Lz.stress;
  Vec& rMom = Lz.DCM;
  Vec& rSoil = Lz.DCV;
  Vec& rShear = Lz.um;
  Vec& Xg = Ly.Xg;
  Vec& Yg = Ly.Yg;
  Vec& Zg = Lz.Xg;
  Vec& rGlob = Lz.Yg;
  for (int k = 1; k <= model::kNodeSlots; ++k) rDefl(k) = rMom(k) = rSoil(k) = rShear(k) = Xg(k) = Yg(k) = Zg(k) = rGlob(k) = 0.0;
  for (int k = 4; k <= t; ++k) {
    // The node table carries the moments with the opposite sign of the
    // head moments.
    Ly.M(k) = -Ly.M(k);
    Lz.M(k) = -Lz.M(k);
    double Rk = 0.0;
    if (c.movement) {
      // The reaction of the last p-y evaluation acts along the soil movement.
      Rk = c.user ? c.W.PSOIL(k) : c.W.PSOIL(k - 3);
      const double my = Ly.m(k - 3), mz = Lz.m(k - 3);
      const double g = std::sqrt(my * my + mz * mz);
      if (g != 0.0) {
        Ly.P(k) = Rk * my / g;
        Lz.P(k) = Rk * mz / g;
      }
    }
    rDefl(k) = soil::VECMAG2(Ly.y(k), Lz.y(k));
    rMom(k) = soil::VECMAG2(Ly.M(k), Lz.M(k));
    rShear(k) = soil::VECMAG2(Ly.V(k), Lz.V(k));
    rSoil(k) = c.movement ? Rk : soil::VECMAG2(Ly.P(k), Lz.P(k));
    if (!c.axialDistribution) {
      Ly.nf(k) = N;
      Ly.um(k) = 0.0;
    }
    PHEADROT(job.piles, c.p, Ly.um(k), Ly.y(k), Lz.y(k), Xg(k), Yg(k), Zg(k));
    rGlob(k) = soil::VECMAG2(Yg(k), Zg(k));
    if (job.loop.ICOMB == 0) Ly.DCM(k) = Ly.DCV(k) = 0.0;
  }
  if (c.movement)
    for (int k = 4; k <= t; ++k) {
      Ly.w(k) = Ly.wd(k - 3);
      Lz.w(k) = Lz.wd(k - 3);
    }
  PILREC(Ly.record, {&Ly.y, &Lz.y, &Ly.M, &Lz.M, &Ly.V, &Lz.V, &Ly.P, &Lz.P, &Ly.stress, &Ly.EI, &Lz.EI, &rDefl,
                     &rMom, &rSoil, &rShear, &Ly.DCM, &Ly.DCV, &Ly.um, &Ly.nf, &Xg, &Yg, &Zg, &rGlob, &Ly.w,
                     &Lz.w});
  NODENV(R, first, t, Ly.record);
  recorded(R);
}

// The stiffness pass: the pile's equivalent springs.
void springs(const Call& c, model::PileResults& R, const LateralHead3D& head) {
  const auto& Ly = c.Ly;
  const auto& Lz = c.Lz;
  R.EQFAX = head.N;
  R.EQKAX = std::fabs(head.ul(1)) > kTiny ? head.N / head.ul(1) : CRVSLOPE(c.job, c.p, 1);
  R.EQKTOR = std::fabs(head.ul(4)) > kTiny ? head.T / head.ul(4) : TQSLOPE(c.job, c.p, 1);
  R.EQHINC = c.h;
  for (int j = 0; j <= c.N; ++j) {
    const int k = 4 + j;
    R.EQNDEP(k) = j * c.h;
    R.EQNKY(k) = std::fabs(Ly.y(k)) <= kTiny ? 0.0 : Ly.P(k) / Ly.y(k);
    R.EQNKZ(k) = std::fabs(Lz.y(k)) <= kTiny ? 0.0 : Lz.P(k) / Lz.y(k);
  }
  R.springs = true;
}

double slope(const model::HeadCurve& crv, std::int32_t mode) {
  const int n = crv.points();
  if (n < 2) return 0.0;
  int i = n, j = 1;
  if (mode != 0) {
    i = 2;
    while (i < n && crv.x(i) < 0.0) ++i;
    j = i - 1;
  }
  const double dx = crv.x(i) - crv.x(j);
  return dx == 0.0 ? 0.0 : (crv.value(i) - crv.value(j)) / dx;
}

}  // namespace

void PHEADROT(const model::PileArrays& P, int pile, double a0, double b0, double c0, double& X, double& Y,
              double& Z) {
  const auto [sa, ca, sb, cb] = axisTrig(P, pile);
  X = a0 * sb - b0 * cb;
  const double s = a0 * cb + b0 * sb;
  Y = s * ca - c0 * sa;
  Z = s * sa + c0 * ca;
}

double CRVSLOPE(const model::Job& job, int pile, std::int32_t mode) {
  return slope(model::axialCurve(job.curves, job.piles.KAXCURV(pile)), mode);
}

double TQSLOPE(const model::Job& job, int pile, std::int32_t mode) {
  return slope(model::torsionCurve(job.curves, job.piles.KTQCURV(pile)), mode);
}

bool LLP3D(const LateralPile& lp, const LateralHead3D& head, const Mat6& RT, const model::NodeVec& um,
           const model::NodeVec& nf, HeadForces3D& f) {
  const Pass pass = lp.eval.pass;
  const model::Job& job = lp.job;
  const auto& P = job.piles;
  const int p = lp.pile;
  const int prop = P.PPROP(p);
  pile::LateralWork& Ly = lp.work.lateral;
  pile::LateralWork& Lz = lp.work.lateralZ;
  Ly.solves = 0;

  model::PileResults* R = lp.results;
  if (!startPass(lp, "LLP3D")) return false;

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
               Ly,
               Lz,
               job.opt.IUSRPY == 1 && P.PPYCRV(p) > 0,
               job.optin.NSMOV > 0,
               job.ctl.KAXDIST == 1 && P.KAXCURV(p) <= 0};
  const int t = c.t;
  const double h = c.h;

  // Set-up.
  for (pile::LateralWork* L : {&Ly, &Lz})
    for (pile::LateralWork::Vec* v : {&L->y, &L->Q, &L->EI, &L->Es, &L->w, &L->A, &L->B, &L->C, &L->yold, &L->m,
                                      &L->wd, &L->M, &L->S, &L->V, &L->P})
      v->fill(0.0);
  Ly.um = um;
  Ly.nf = nf;
  for (pile::LateralWork::Vec* v : {&Ly.stress, &Ly.DCM, &Ly.DCV}) v->fill(0.0);
  if (c.movement) {
    SMOVTAB(lp);
    SOILMOV1(lp, Ly.m);
    SOILMOV2(lp, Lz.m);
  }
  if (P.PDLNPT(p) != 0) {
    NODEDLOAD(job, prop, p, Ly.wd);
    NODEDLOADZ(job, prop, p, Lz.wd);
    for (int k = 4; k <= t; ++k) {
      Ly.w(k) = Ly.wd(k - 3);
      Lz.w(k) = Lz.wd(k - 3);
    }
  }
  // The section of every node, looked up once for the pile's calls: the
  // rigidities of the solves and the quantities of the section checks.
  const pile::LateralSections& sec = plane::sectionsOf(lp.work.sections, job, p, prop, lp.state, t);
  firstModuli(c, lp.work.sections);
  if (!finite(Ly.Es, 4, t)) {
    notClosed(c);
    return false;
  }

  // Axial force of the P-delta terms, the same in both planes, and the
  // flexural rigidities.
  if (c.axialDistribution) {
    for (int k = 4; k <= t; ++k) Ly.Q(k) = Ly.nf(k);
    Ly.Q(3) = Ly.nf(4);
    Ly.Q(t + 1) = Ly.Q(t + 2) = Ly.nf(t);
  } else {
    for (int k = 3; k <= t + 2; ++k) Ly.Q(k) = head.N;
  }
  plane::rigidities(sec.EIz, Ly, t);
  plane::rigidities(sec.EIy, Lz, t);
  for (int k = 3; k <= t + 2; ++k) Lz.Q(k) = Ly.Q(k);
  // The head rows with the head slope -r of each plane.
  plane::headRows(Ly, P.PCONY(p), P.PSPRY(p), head.y0, -head.ry, h);
  plane::headRows(Lz, P.PCONZ(p), P.PSPRZ(p), head.z0, -head.rz, h);

  // Iteration to closure of both planes.
  const bool mphi = job.opt.IUSRMPHI == 1;
  const double tol = job.ctl.TOLPILE;
  plane::rows(Ly, t, h);
  plane::rows(Lz, t, h);
  // The moduli of a solve after the first: the generated curves at the
  // resultant deflections in the rows of the solve where the record of the
  // pile's curves allows it (RowModuli), else newModuli before it.
  RowModuli rowModuli;
  bool inRows = false;
  for (int iteration = 1;;) {
    pile::LateralWork* const planes[2] = {&Ly, &Lz};
    bool ok[2] = {false, false};
    if (inRows) {
      plane::solvePlanes<2>(planes, t, h, ok, [&](int i) { rowModuli.row<true>(i); });
      if (!rowModuli.finish()) return false;
      if (!finite(Ly.Es, 4, t) || !finite(Ly.w, 4, t) || !finite(Lz.w, 4, t)) {
        notClosed(c);
        return false;
      }
    } else {
      plane::solvePlanes<2>(planes, t, h, ok, [](int) {});
    }
    const bool finiteY = ok[0], finiteZ = ok[1];
    ++Ly.solves;
    if (!finiteY || !finiteZ) {
      notClosed(c);
      return false;
    }
    if (mphi) {
      EIMPHI(job, p, lp.state, head.N, Ly.EI, Ly.y);
      EIMPHIZ(job, p, lp.state, head.N, Lz.EI, Lz.y);
      plane::rows(Ly, t, h);
      plane::rows(Lz, t, h);
    }
    if (plane::ended(Ly, t, tol, iteration, lp.fixedSolves, lp.minSolves) &&
        (lp.fixedSolves > 0 || plane::closed(Lz, t, tol)))
      break;
    if (++iteration > job.ctl.MAXITPILE) {
      notClosed(c);
      return false;
    }
    inRows = !c.user && rowModuli.start(lp, prop, Ly, &Lz, t, RowModuli::Deflections::Resultant, c.movement);
    if (inRows) continue;
    if (!newModuli(c)) return false;
    if (!finite(Ly.Es, 4, t) || !finite(Ly.w, 4, t) || !finite(Lz.w, 4, t)) {
      notClosed(c);
      return false;
    }
  }

  HeadForces3D r;
  if (!plane::forces(Ly, t, h, r.Hy, r.Mhy) || !plane::forces(Lz, t, h, r.Hz, r.Mhz)) {
    notClosed(c);
    return false;
  }
  // Both shears carry the P-delta term of the one axial force.  The
  // section checks belong to the pile's record alone.
  if (pass == Pass::Record) sectionChecks(c);
  f = r;
  if (pass == Pass::Record) record(c, *R, head, RT, r);
  if (pass == Pass::Stiffness) springs(c, *R, head);
  return true;
}

}  // namespace quorl::pile

namespace quorl::pile {

void NODECOL(const model::Job& job, int pile, model::NodeVec& v) {
  const int prop = job.piles.PPROP(pile);
  if (prop < 1 || prop > model::kPropRows) return;
  const int n = job.props.PRINC(prop);
  for (int k = 0; k <= n; ++k) v(1 + k) = job.springs.SPNODE(pile, k);
}

}  // namespace quorl::pile
