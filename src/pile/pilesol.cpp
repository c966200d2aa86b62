#include "pile/pilesol.hpp"

#include "pile/axforce.hpp"
#include "pile/llp3d.hpp"
#include "pile/llpplane.hpp"
#include "pile/nodes.hpp"
#include "pile/ptrans.hpp"

namespace quorl::pile {
namespace {

// y = A x for a 6 x 6 matrix stored by columns.
void times(const Mat6& A, const Vec6& x, Vec6& y) {
  for (int i = 1; i <= 6; ++i) {
    double s = 0.0;
    for (int j = 1; j <= 6; ++j) s += A(6 * (j - 1) + i) * x(j);
    y(i) = s;
  }
}

}  // namespace

void PILESOL(const LateralPile& c, Vec6& F, const Vec6& u) {
  const model::Job& job = c.job;
  const auto& P = job.piles;
  const int p = c.pile;
  Mat6 TT, T, RT, R;
  PTRANS(P, p, TT, T, RT, R);
  F.fill(0.0);

  LateralHead3D head;
  times(R, u, head.ul);
  const Vec6& ul = head.ul;

  model::NodeVec& um = c.work.AXMOV;
  model::NodeVec& nf = c.work.AXFRC;
  double N = 0.0;
  AXFORCE(c, ul(1), N, um, nf);
  N *= P.PFAXL(p);
  double Tq = 0.0;
  TORQROT(c, ul(4), Tq);
  // A head pinned in either plane transmits no torque.
  if (P.PCONY(p) == 1 || P.PCONZ(p) == 1) Tq = 0.0;
  NODE(c);

  if (job.opt.KANALYS == 2) {
    // One bending plane, the pile's y plane; no torque in two dimensions.
    PlaneHead plane;
    plane.v = ul(2);
    plane.theta = ul(6);
    plane.N = N;
    plane.T = 0.0;
    plane.u = ul;
    // Without closure the lateral forces stay 0, as in two planes.
    const HeadForces f = LLPPLANE(c, plane, RT, um, nf).value_or(HeadForces{});
    const double H = f.H, Mh = f.Mh;
    if (c.state.diag.failed()) return;
    const double n = P.PNPILE(p);
    Vec6 fl;
    fl(1) = -n * N;
    fl(2) = -n * H;
    fl(6) = -n * Mh;
    times(RT, fl, F);
    return;
  }

  head.y0 = ul(2);
  head.ry = -ul(6);
  head.z0 = ul(3);
  head.rz = ul(5);
  head.N = N;
  head.T = Tq;
  // Without closure the lateral forces stay 0: the group solver discards
  // the iteration.
  const HeadForces3D h = LLP3D(c, head, RT, um, nf).value_or(HeadForces3D{});
  if (c.state.diag.failed()) return;

  const double n = P.PNPILE(p);
  Vec6 fl;
  fl(1) = -n * N;
  fl(2) = -n * h.Hy;
  fl(3) = -n * h.Hz;
  fl(4) = -n * Tq;
  fl(5) = n * h.Mhz;
  fl(6) = -n * h.Mhy;
  times(RT, fl, F);
}

}  // namespace quorl::pile
