// RDEQVSTF: the secant springs of every pile read back from the equivalent
// stiffness file (unit 23) that the stiffness pass of the level just
// analysed wrote (group/eqstfwr.hpp gives its layout), into job.springs:
//   SPFAX(p), SPKAX(p)     the pile-top axial force and axial secant stiffness
//   SPKTOR(p)              three dimensions: the torsional secant stiffness
//                          (two dimensions leave it alone)
//   SPNODE(p, k)           the lateral spring of node k = 0 (head) .. n (tip),
//                          n = PRINC(PPROP(p)): the node's secant soil
//                          modulus times the length of pile it stands for,
//                          h / 2 at the head and the tip, h between.
// Three dimensions keep one spring per node: the larger of the moduli of
// the two bending planes, compared with their signs.  A negative modulus (a
// reaction that follows the deflection, as under soil movement) is kept as
// a negative spring, in three dimensions when both planes have one.  The
// numbers are taken from the columns the
// writer put them in; the cap matrix and the headings are skipped.  Slots
// beyond the piles and nodes read keep their values.
//
// The unit is connected to the file when it is not already, read from its
// first record and closed.  A file that ends early or holds a value that
// cannot be read ends the run (stiffness/scratch.hpp).  On the calling
// thread.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::stiffness {

void RDEQVSTF(model::Job& job, std::int32_t& status);

}  // namespace quorl::stiffness
