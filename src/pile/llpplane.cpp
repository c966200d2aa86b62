#include "pile/llpplane.hpp"

#include <algorithm>
#include <cmath>

#include "model/unit_table.hpp"
#include "pile/along_pile.hpp"
#include "pile/lateral_call.hpp"
#include "pile/lateral_moduli.hpp"
#include "pile/lateral_plane.hpp"
#include "pile/load_transfer.hpp"
#include "soil/lookups.hpp"

namespace quorl::pile {
namespace {

using plane::kTiny;

// To the results file and the summary file: five empty records, then the
// warning.
void notClosed(const LateralCall& c) {
  constexpr platform::Layout kNoClosure =
      R"((/,/,/,/,/,10X,"NO CLOSURE OF A LLP AFTER ",I5,2X,"ITERATIONS",10X,"PILE GROUP",I3))";
  c.st.diag.write(unit::RESFILE, kNoClosure, {c.job.ctl.MAXITPILE, c.p});
  c.st.diag.write(unit::SUMFILE, kNoClosure, {c.job.ctl.MAXITPILE, c.p});
  c.st.diag.notClosed = true;
}

// The moduli that start the iteration.
void firstModuli(const LateralCall& c) {
  auto& L = c.Ly;
  if (c.job.opt.IUSRPY != 0) {
    for (int j = 0; j <= c.N; ++j) L.Es(4 + j) = j * c.h;
    return;
  }
  // Walking the nodes with the layer counter of the node placement (one
  // layer top passed per node): 0 above the top of the first layer, below
  // it the depth below the ground line times the subgrade modulus of the
  // soil-profile entry the counter numbers.  These moduli only start the
  // iteration.
  const auto& S = c.job.soil;
  int l = 1;
  for (int j = 0; j <= c.N; ++j) {
    const double X = c.st.NODEDEP(j + 1);
    if (l <= S.NLAYWK && S.ZLTOP(l) <= X) ++l;
    L.Es(4 + j) = l == 1 ? 0.0 : depthBelowGround(c.job, c.p, X) * S.SLK(l);
  }
}

// Stress at every node with the head's axial force.
void stresses(const LateralCall& c, double N) {
  auto& L = c.Ly;
  const pile::LateralSections& sec = c.W.sections;
  for (int k = 4; k <= c.t; ++k) {
    const double D = sec.width(k);
    const double Iz = sec.Iz(k);
    const double area = sec.area(k);
    // A section without a moment of inertia or an area has no stress of
    // that kind.
    const double bending = Iz > 0.0 ? std::fabs(L.M(k)) * D / (2.0 * Iz) : 0.0;
    const double axial = area > 0.0 ? std::fabs(N) / area : 0.0;
    L.stress(k) = bending + axial;
    L.DCM(k) = L.DCV(k) = 0.0;
  }
}

// y = A x for a 6 x 6 matrix stored by columns.
void times(const Mat6& A, const Vec6& x, Vec6& y) {
  for (int i = 1; i <= 6; ++i) {
    double s = 0.0;
    for (int j = 1; j <= 6; ++j) s += A(6 * (j - 1) + i) * x(j);
    y(i) = s;
  }
}

// The report of the pile's head in the recording and stiffness passes.
void report(const LateralCall& c, const PlaneHead& head, const Mat6& toGlobal, const HeadForces& f) {
  const model::Job& job = c.job;
  const double H = f.H, Mh = f.Mh;
  const auto& lb = job.lbl;
  const Vec6& u = head.u;
  const double v = head.v, theta = head.theta;
  const bool pinned = job.piles.PCONY(c.p) == 1;
  const bool moves = std::fabs(v) >= kTiny;
  const bool turns = std::fabs(theta) >= kTiny && !pinned;

  // The head forces in pile axes, each lateral component in the direction
  // of the displacement (or rotation) that carries it.
  Vec6 F;
  F(1) = head.N;
  F(4) = head.T;
  if (moves) {
    F(2) = u(2) * H / std::fabs(v);
    F(3) = u(3) * H / std::fabs(v);
  } else if (turns) {
    F(2) = u(6) * H / std::fabs(theta);
    F(3) = u(5) * H / std::fabs(theta);
  }
  if (turns) {
    F(5) = u(5) * Mh / std::fabs(theta);
    F(6) = u(6) * Mh / std::fabs(theta);
  } else if (moves) {
    F(5) = -u(3) * Mh / std::fabs(v);
    F(6) = u(2) * Mh / std::fabs(v);
  }
  Vec6 Fg, ug;
  times(toGlobal, F, Fg);
  times(toGlobal, u, ug);

  const std::string_view len = lb.ULEN3, rad = lb.URAD, force = lb.UFORCE3, dash = lb.UDASH, ulen = lb.ULEN2;
  const double stress = c.Ly.stress(4);
  auto& d = c.st.diag;
  for (int unit : {unit::RESFILE, unit::SUMFILE}) {
    d.write(unit, R"((/,/,7X,"* PILE GROUP *",I3,/,/,/,1X,"PILE TOP DISPLACEMENTS AND REACTIONS",/))", {c.p});
    const auto system = [&](const platform::Layout& title, const Vec6& disp, const Vec6& frc) {
      d.write(unit, title);
      d.write(unit, "(7X,6(A8,A6))",
              {std::string_view(" VDISPL,"), len, std::string_view("HDISPLy,"), len, std::string_view("HDISPLz,"), len,
               std::string_view("ROT. V,"), rad, std::string_view("ROT.Hy,"), rad, std::string_view("ROT.Hz,"), rad});
      d.write(unit, "(7X,6(4X,E10.3))", {disp(1), disp(2), disp(3), disp(4), disp(5), disp(6)});
      // Moments in force-length: the force label, a dash and the length label.
      d.write(unit, "(7X,3(A8,A6),3(A8,A3,A1,A2))",
              {std::string_view("AXIAL,"), force, std::string_view("LATy,"), force, std::string_view("LATz,"), force,
               std::string_view("MOMx,"), force, dash, ulen, std::string_view("MOMy,"), force, dash, ulen,
               std::string_view("MOMz,"), force, dash, ulen});
      d.write(unit, "(7X,6(4X,E10.3))", {frc(1), frc(2), frc(3), frc(4), frc(5), frc(6)});
      d.write(unit, "(7X,A8,A6,E10.3)", {std::string_view("STRESS,"), std::string_view(lb.USTRESS), stress});
    };
    system(R"((/,7X,"THE GLOBAL STRUCTURAL COORDINATE SYSTEM",/,7X,"---------------------------------------"))", ug,
           Fg);
    system(R"((/,7X,"THE PILE COORDINATE SYSTEM",/,7X,"----------------------------"))", u, F);
  }
}

}  // namespace

std::optional<HeadForces> LLPPLANE(const LateralPile& lp, const PlaneHead& head, const Mat6& toGlobal,
                                   const model::NodeVec& /*um*/, const model::NodeVec& /*nf*/) {
  const Pass pass = lp.eval.pass;
  pile::LateralWork& L = lp.work.lateral;
  L.solves = 0;
  if (lp.state.diag.failed()) return std::nullopt;

  const LateralCall c(lp);
  const model::Job& job = c.job;
  const auto& P = job.piles;
  const int p = c.p, prop = c.prop, N = c.N, t = c.t;
  const double h = c.h;

  for (int k = 1; k <= N + 7; ++k) {
    L.y(k) = L.Q(k) = L.EI(k) = L.Es(k) = L.w(k) = 0.0;
    L.A(k) = L.B(k) = L.C(k) = L.yold(k) = 0.0;
  }
  for (int i = 1; i <= N + 1; ++i) L.m(i) = L.wd(i) = 0.0;
  if (P.PDLNPT(p) != 0) {
    NODEDLOAD(job, prop, p, L.wd);
    for (int k = 4; k <= t; ++k) L.w(k) = L.wd(nodeOf(k));
  }
  firstModuli(c);
  for (int k = 3; k <= t + 2; ++k) L.Q(k) = head.N;
  // The section of every node, looked up once for the whole call.
  plane::sections(L, lp.work.sections, job, p, prop, lp.state, t);
  // The rotation enters the head rows with the opposite sign of LLP2D's.
  plane::headRows(L, P.PCONY(p), P.PSPRY(p), head.v, -head.theta, h);

  // The moduli of every solve after the first from the curves evaluated as
  // a whole before it, without soil movement.
  CurveModuli<1> moduli(c, false);
  if (!plane::closePlanes<1>(c, head.N, moduli, [&] { notClosed(c); })) return std::nullopt;

  const std::optional<HeadForces> f = plane::forces(L, t, h, plane::EndLoad::Half);
  if (!f) {
    notClosed(c);
    return std::nullopt;
  }
  // The stresses belong to the report of the head alone.
  if (pass != Pass::Solve) stresses(c, head.N);
  if (pass != Pass::Solve) report(c, head, toGlobal, *f);
  return f;
}

}  // namespace quorl::pile
