// One evaluation of the piles' forces, as its pile solutions see it.
//
// The group solver (or the plate run) evaluates the piles at a cap
// displacement many times per load step: for the residual of an
// equilibrium iteration, for the differences of a tangent, for the
// recording pass after convergence and for the springs of a stiffness
// pass.  What differs from one evaluation to the next travels with the
// evaluation, never through the job, which a pile solution only reads:
//   - the pass (solving, recording the results, storing the springs);
//   - the load fraction TCUR being solved, which scales the soil movement;
//   - the warning switch (KWARN25): only the evaluation of an iteration's
//     residual, with the pile-warning scratch file open, has the pile-head
//     curve failures write their warnings and count;
//   - the cap's horizontal movement CAPMOVE, at which the user p-y curves
//     of the piles under an embedded cap read the cap's resistance;
//   - the multipliers of closely spaced piles in effect, which the p-y
//     curves apply (model/multipliers.hpp): the three-dimensional solver's
//     own, recombined at every iteration for the direction of movement, or
//     none, the job's rows as the echo set them.
#pragma once

#include <cstdint>

#include "model/multipliers.hpp"
#include "model/pile_state.hpp"

namespace quorl::model {

struct Job;

// The pass of a pile solution (the group solver's KPASS).
enum class Pass : std::int32_t { Solve = 0, Record = 1, Stiffness = 2 };

struct Evaluation {
  Pass pass = Pass::Solve;
  double TCUR = 0.0;
  bool warnings = false;
  double CAPMOVE = 0.0;
  Multipliers factors{};
};

// One pile's part of an evaluation: the job it reads, the pile (a row of the
// per-pile arrays, the embedded cap's slot included), the pile's own rows
// that it writes, and the evaluation.
struct PileEvaluation {
  const Job& job;
  int pile;
  PileState& state;
  Evaluation eval;
};

}  // namespace quorl::model
