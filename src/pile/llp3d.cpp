#include "pile/llp3d.hpp"

#include <cmath>

#include "model/unit_table.hpp"
#include "pile/along_pile.hpp"
#include "pile/lateral_call.hpp"
#include "pile/lateral_moduli.hpp"
#include "pile/lateral_plane.hpp"
#include "pile/ptrans.hpp"
#include "pile/result_store.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"

namespace quorl::pile {
namespace {

using plane::finite;
using plane::kTiny;

// The first moduli: with generated curves a modulus SOILKDEF x the depth
// below the ground line, 0 above the top of the first soil layer; with user
// curves the curves at zero deflection (those of the planes at the set-up).
// The generated curves' moduli depend on the pile's nodes, head and ground
// line and the soil profile alone: formed once for the sections' memo of
// the nodes and taken from it by the pile's later calls.
void firstModuli(const LateralCall& c, CurveModuli<2>& moduli, pile::LateralSections& memo) {
  const model::Job& job = c.job;
  if (c.user) {
    moduli.form(Deflections::Solved, false);  // the user curves never fail the call
    return;
  }
  if (memo.firstModuli) {
    plane::copy(memo.Es, c.Ly.Es, 4, c.t);
  } else {
    const auto& S = job.soil;
    int l = 1;
    for (int k = 4; k <= c.t; ++k) {
      const double x = c.st.NODEDEP(nodeOf(k));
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
void sectionChecks(const LateralCall& c) {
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
void record(const LateralCall& c, model::PileResults& R, const LateralHead3D& head, const Mat6& RT,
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

  // The resultants and the global displacements in vectors of their own.
  LateralRecord3D& G = c.W.record3D;
  Vec& rDefl = G.deflection;
  Vec& rMom = G.moment;
  Vec& rSoil = G.soil;
  Vec& rShear = G.shear;
  Vec& Xg = G.X;
  Vec& Yg = G.Y;
  Vec& Zg = G.Z;
  Vec& rGlob = G.global;
  for (int k = 1; k <= model::kNodeSlots; ++k) rDefl(k) = rMom(k) = rSoil(k) = rShear(k) = Xg(k) = Yg(k) = Zg(k) = rGlob(k) = 0.0;
  for (int k = 4; k <= t; ++k) {
    // The node table carries the moments with the opposite sign of the
    // head moments.
    Ly.M(k) = -Ly.M(k);
    Lz.M(k) = -Lz.M(k);
    double Rk = 0.0;
    if (c.movement) {
      // The reaction of the last p-y evaluation acts along the soil movement.
      Rk = c.user ? c.W.PSOIL(k) : c.W.PSOIL(nodeOf(k));
      const double my = Ly.m(nodeOf(k)), mz = Lz.m(nodeOf(k));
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
      Ly.w(k) = Ly.wd(nodeOf(k));
      Lz.w(k) = Lz.wd(nodeOf(k));
    }
  PILREC(Ly.record, {&Ly.y, &Lz.y, &Ly.M, &Lz.M, &Ly.V, &Lz.V, &Ly.P, &Lz.P, &Ly.stress, &Ly.EI, &Lz.EI, &rDefl,
                     &rMom, &rSoil, &rShear, &Ly.DCM, &Ly.DCV, &Ly.um, &Ly.nf, &Xg, &Yg, &Zg, &rGlob, &Ly.w,
                     &Lz.w});
  NODENV(R, first, t, Ly.record);
  recorded(R);
}

// The stiffness pass: the pile's equivalent springs.
void springs(const LateralCall& c, model::PileResults& R, const LateralHead3D& head) {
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

std::optional<HeadForces3D> LLP3D(const LateralPile& lp, const LateralHead3D& head, const Mat6& RT,
                                  const model::NodeVec& um, const model::NodeVec& nf) {
  const Pass pass = lp.eval.pass;
  pile::LateralWork& Ly = lp.work.lateral;
  pile::LateralWork& Lz = lp.work.lateralZ;
  Ly.solves = 0;

  model::PileResults* R = lp.results;
  if (!startPass(lp, "LLP3D")) return std::nullopt;

  const LateralCall c(lp);
  const model::Job& job = c.job;
  const auto& P = job.piles;
  const int p = c.p, prop = c.prop, t = c.t;
  const auto notClosed = [&] { plane::notClosed(c); };

  // Set-up.
  for (pile::LateralWork* L : {&Ly, &Lz})
    for (pile::LateralWork::Vec* v : {&L->y, &L->Q, &L->EI, &L->Es, &L->w, &L->A, &L->B, &L->C, &L->yold, &L->m,
                                      &L->wd, &L->M, &L->S, &L->V, &L->P})
      v->fill(0.0);
  for (pile::LateralWork::Vec* v : {&Ly.stress, &Ly.DCM, &Ly.DCV}) v->fill(0.0);
  plane::planeLoads<2>(c, um, nf);
  // The section of every node, looked up once for the pile's calls: the
  // rigidities of the solves and the quantities of the section checks.
  const pile::LateralSections& sec = plane::sectionsOf(lp.work.sections, job, p, prop, lp.state, t);
  // The moduli of the solves after the first: the curves at the resultant
  // deflections; the user curves take the soil movement in their moduli
  // alone, without the moving soil's load.
  CurveModuli<2> moduli(c, c.movement && !c.user);
  firstModuli(c, moduli, lp.work.sections);
  if (!finite(Ly.Es, 4, t)) {
    notClosed();
    return std::nullopt;
  }

  // Axial force of the P-delta terms, the same in both planes, and the
  // flexural rigidities.
  plane::axialForce<2>(c, head.N);
  plane::rigidities(sec.EIz, Ly, t);
  plane::rigidities(sec.EIy, Lz, t);
  // The head rows with the head slope -r of each plane.
  plane::headRows(Ly, P.PCONY(p), P.PSPRY(p), head.y0, -head.ry, c.h);
  plane::headRows(Lz, P.PCONZ(p), P.PSPRZ(p), head.z0, -head.rz, c.h);

  if (!plane::closePlanes<2>(c, head.N, moduli, notClosed)) return std::nullopt;

  const std::optional<HeadForces> fy = plane::forces(Ly, t, c.h, plane::EndLoad::Full);
  const std::optional<HeadForces> fz = fy ? plane::forces(Lz, t, c.h, plane::EndLoad::Full) : std::nullopt;
  if (!fz) {
    notClosed();
    return std::nullopt;
  }
  const HeadForces3D r{fy->H, fz->H, fy->Mh, fz->Mh};
  // Both shears carry the P-delta term of the one axial force.  The
  // section checks belong to the pile's record alone.
  if (pass == Pass::Record) sectionChecks(c);
  if (pass == Pass::Record) record(c, *R, head, RT, r);
  if (pass == Pass::Stiffness) springs(c, *R, head);
  return r;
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
