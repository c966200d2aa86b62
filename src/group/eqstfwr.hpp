// The per-pile records of the equivalent stiffness file (unit 23), written
// after the stiffness pass of a stiffness estimation from the springs that
// the lateral solutions stored in the result store.  For every pile p = 1
// to NPILES, in pile order:
//
//     "* PILE GROUP *" p (6 columns)
//     7 blanks "* PILE TOP EQUIVALENT STIFFNESSES"
//     EQFAX, EQKAX (and EQKTOR in three dimensions), each 17 wide with 8 decimals
//     7 blanks "* EQUIVALENT STIFFNESSES ALONG PILE"
//     6 blanks, the node spacing 16 wide with 8 decimals (two dimensions:
//       EQKTOR, which carries it there; three dimensions: EQHINC)
//     for each node slot 4 to 4 + PRINC: 6 blanks, EQNDEP 16 wide, EQNKY 17
//       wide (and EQNKZ 17 wide in three dimensions), 8 decimals
//
// Numbers go through PRTREAL, blanks through PRTBLANK, and every value line
// ends with PRTEOL.  The routines compute nothing.  On the calling thread.
#pragma once

#include "group/solution.hpp"
#include "model/job.hpp"

namespace quorl::group {

void EQSTFWR2D(const Solution& sol);
void EQSTFWR(const Solution& sol);

}  // namespace quorl::group
