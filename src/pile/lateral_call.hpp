// One lateral solution of a pile, in one bending plane or two: the pile and
// its geometry, the thread's workspace and the planes it works on, and what
// the input makes of the pile's soil springs.  The solutions (LLP2D, LLP3D,
// LLPPLANE), the closure of their planes (plane::closePlanes) and the
// moduli of their p-y curves (pile/lateral_moduli.hpp) take it.
#pragma once

#include "model/job.hpp"
#include "pile/lateral_work.hpp"
#include "pile/llp2d.hpp"
#include "pile/pile_work.hpp"

namespace quorl::pile {

struct LateralCall {
  explicit LateralCall(const LateralPile& pile)
      : lp(pile),
        job(pile.job),
        p(pile.pile),
        prop(job.piles.PPROP(p)),
        N(job.props.PRINC(prop)),
        t(slotOf(N + 1)),
        h(job.nodes.HINC(prop)),
        st(pile.state),
        W(pile.work),
        Ly(pile.work.lateral),
        Lz(pile.work.lateralZ),
        user(job.opt.IUSRPY == 1 && job.piles.PPYCRV(p) > 0),
        movement(job.optin.NSMOV > 0),
        axialDistribution(job.ctl.KAXDIST == 1 && job.piles.KAXCURV(p) <= 0) {}

  const LateralPile& lp;  // the pile's part of the evaluation
  const model::Job& job;
  int p;     // the pile
  int prop;  // its property
  int N;     // segments
  int t;     // tip slot
  double h;  // node spacing
  model::PileState& st;
  PileWork& W;
  // The bending planes: the deflections along the pile's y axis (the one
  // plane of a solution in one plane; it holds the shared Es, stress, DCM,
  // DCV, um and nf of two) and along its z axis.
  LateralWork& Ly;
  LateralWork& Lz;
  bool user;               // the pile's springs come from its user p-y curves
  bool movement;           // soil movement is part of the input
  bool axialDistribution;  // the axial force along the pile is the distribution's
};

}  // namespace quorl::pile
