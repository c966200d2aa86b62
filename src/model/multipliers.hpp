// The multipliers of closely spaced piles that an evaluation of the piles
// applies.
//
// The p-y curves of a pile scale its soil resistance by a p-multiplier and
// its deflection by a y-multiplier (PFAC, YFAC of its row).  The job keeps
// the multipliers of the echo (model/piles.hpp: TABLE D, or the estimate of
// TABLE K); no solver writes them.  A three-dimensional analysis that
// recombines the multipliers for the direction of the cap movement at every
// Newton iteration (IGRPRED > 0) computes them into tables of its own
// (GroupFactors, in the group state) and hands them to its evaluations.
#pragma once

#include "model/piles.hpp"
#include "model/table.hpp"

namespace quorl::model {

// One value per row of the per-pile arrays (the embedded cap's slot
// included).
using PileColumn = Table<double, kPileSlots>;

// The p- and y-multiplier tables an evaluation applies, row M for the
// curves of pile row M.  None given (null) stands for the job's own rows,
// as the echo set them: the two-dimensional solver, the plate run and the
// output modes of the curves apply those.
struct Multipliers {
  const PileColumn* PFAC = nullptr;
  const PileColumn* YFAC = nullptr;

  double p(const PileArrays& P, int M) const { return PFAC ? (*PFAC)(M) : P.PFAC(M); }
  double y(const PileArrays& P, int M) const { return YFAC ? (*YFAC)(M) : P.YFAC(M); }
};

// The multipliers of a three-dimensional analysis that recombines them:
// per direction (the Y and Z estimates of the option IGRPRED = 1, else the
// echo's directional rows) and in effect (their combination for the
// direction of movement).
struct GroupFactors {
  PileColumn PFAC;
  PileColumn YFAC;
  PileColumn PFACY;
  PileColumn YFACY;
  PileColumn PFACZ;
  PileColumn YFACZ;

  Multipliers inEffect() const { return {&PFAC, &YFAC}; }
};

}  // namespace quorl::model
