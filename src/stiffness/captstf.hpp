// The equivalent stiffness matrix of the foundation at the cap origin after
// a load level of a stiffness estimation, from the secant springs read back
// for that level (job.springs).
//
// CAPTSTF sums over the piles, in a parallel loop, the head stiffness of
// every pile (stiffness/pile_head.hpp) carried to the origin:
//   three dimensions  K0 = T' R' K R T   (PTRANS: R turns global into pile
//                     axes, T the cap's origin displacement into the head's)
//   two dimensions    K0 = n T2 K T2'    (PTRANS2D, n = PNPILE identical piles)
// Each pile writes its own slot (job.grp.pileStiff) and the slots are
// summed in pile order after the loop, so the matrix and every record are
// the same at any thread count.  Only the leading NDOF x NDOF block of the
// matrix (NDOF 3 in two dimensions, 6 in three) is set.  Then, on the
// calling thread:
//   - STFDUMP (unit 29): "NPILES=" and per pile, in pile order, "PILE=",
//     "NNODES=" and the springs it used;
//   - CAPKFILE (unit 24): the matrix;
//   - PRTLDDSP: the level, its factor, the target line of a target
//     deflection, the equivalent load and the cap displacement at the
//     origin, to the results, summary and results data files;
//   - the matrix to the results file, the summary file and the results data
//     file.
// The status word goes to the pile loop: a fault of the program in a pile
// (a table index out of range) ends the run with the internal-error status;
// nothing else sets it.
#pragma once

#include <cstdint>

#include "model/job.hpp"
#include "pile/ptrans.hpp"

namespace quorl::stiffness {

// NLEV: the number of load levels of the case, the place in FACPT after
// which its estimation parameters begin (parameter 1 the basis, 2 the
// target degree of freedom).  point and factor: the level and its factor;
// load and displacement: the equivalent load and the cap displacement at
// the origin of the level's last analysis.  axialLoad 1 adds the axial
// force of every pile to its element stiffness.
void CAPTSTF(model::Job& job, std::int32_t& status, std::int32_t axialLoad, int NLEV, int point, double factor,
             const Vec6& load, const Vec6& displacement, pile::Mat6& matrix);

// The heading of a level and its load and displacement rows (above).
void PRTLDDSP(model::Job& job, int NLEV, int point, double factor, const Vec6& load, const Vec6& displacement);

// The matrix K (6 x 6 by columns, its leading NDOF x NDOF block) on the
// results data file: a row of its diagonal, then its numbered rows.
void matrixToResultsData(model::Job& job, const pile::Mat6& K, int NDOF);

// The target line of a target-deflection basis on one unit: the target
// degree of freedom, its target DEFTARG and the computed DEFCOMP; nothing
// for the total-load basis (parameter 1 exactly 0).
void PRTTARGET(model::Job& job, int unit, int NLEV);

}  // namespace quorl::stiffness
