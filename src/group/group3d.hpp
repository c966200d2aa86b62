// The group force and its tangent in a three-dimensional analysis.
//
// The cap is rigid with six degrees of freedom at the global origin (three
// translations, then the rotations about X, Y and Z).  For the cap
// displacement U every pile p is solved at its head displacement Tp U
// (PTRANS) and its head force fp (PILESOL: the force the pile exerts on
// the cap, global axes) is moved back to the origin:
//
//   FVEC   F = sum over p of TTp fp
//   STIFF  K = sum over p of TTp Kp Tp,  Kp = PILESTF at Tp U  (K = +dF/dU)
//
// Both loops run through the pile-loop helper; every pile writes its own
// slot of the group state, and the sums are formed after the loop in pile
// order, so F and K are the same at any thread count.  In FVEC a pile that
// fails with a status adds nothing, nor does any pile after the lowest
// failing one; STIFF runs and adds every pile, failed or not.  Both return
// the loop's summary: the status of the lowest failing pile, whether a
// pile did not close (and whether an axial force distribution did not
// converge).
//
// `ev` is the evaluation every pile solution receives: its pass, load
// fraction and warning switch (STIFF's pile solutions record nothing).
// An embedded cap: both give the piles the cap's horizontal movement
// CAPMOVE that the latest passive load left (the user p-y curves read the
// cap resistance there), and
// FVEC keeps the means of the piles' cap values with the U they belong to
// (the passive resistance reads them; STIFF does not change them).
//
// `closure` says how the pile solutions end (group/closure.hpp): FVEC
// records the counts of solves of its piles unless it makes the recorded
// ones; STIFF with Closure::SameSolves gives every pile's PILESTF the count
// of FVEC's evaluation at the same U (twelve solutions per pile), otherwise
// PILESTF finds it by a solution of its own (thirteen).
#pragma once

#include <cstdint>

#include "group/closure.hpp"
#include "model/job.hpp"
#include "pile/pile_loop.hpp"
#include "pile/ptrans.hpp"

namespace quorl::group {

using Mat6x6 = pile::Mat6;

[[nodiscard]] pile::PileLoopSummary FVEC(const Solution& sol, Vec6& F, const Vec6& U,
                                         Closure closure = Closure::ToTolerance, const model::Evaluation& ev = {});
[[nodiscard]] pile::PileLoopSummary STIFF(const Solution& sol, Mat6x6& K, const Vec6& U,
                                          Closure closure = Closure::ToTolerance, const model::Evaluation& ev = {});

// y = A x and C = A B for 6 x 6 matrices stored by columns (MATV6 and
// MATV6N).
void times6(const Mat6x6& A, const Vec6& x, Vec6& y);
void product6(const Mat6x6& A, const Mat6x6& B, Mat6x6& C);

}  // namespace quorl::group
