// User p-y curves (TABLE G).
//
// A set of user curves gives one p-y curve per vertical coordinate.  At a
// node the two curves that bracket the node's coordinate are evaluated at
// the node's deflection, each is turned into a secant modulus, and the
// moduli are interpolated linearly in the vertical coordinate.  Two routines
// read the sets:
//
// - PYINPUT: a pile whose P-Y CURVE value names a set under the user-curve
//   option takes all its springs from the set, in place of PYGEN;
// - PYUSER: the nodes of a soil layer of type 5 (user curves within a
//   layer) take their curves from the set that the magnitude of the pile's
//   P-Y CURVE value names; PYGEN hands it the layer.
//
// Both run inside the parallel loops over piles: a call reads the job and
// writes only its pile's state and the caller's node arrays.
//
// The lookups never divide by zero nor read outside the tables, whatever
// the set holds; the sets the analysis will use are checked beforehand by
// the echo of the curve tables, which refuses those whose curves the
// interpolations cannot use.
#pragma once

#include <cstdint>

#include "model/job.hpp"
#include "soil/pyframe.hpp"

namespace quorl::soil {

// The secant moduli and reactions of pile c.pile from its set of user p-y
// curves, for the deflections Y.
//
// The node arrays follow the lateral solver's numbering: the pile head is
// position 4 and position 4 + k the node k h below it (h = HINC of the
// pile's property); positions 4 .. PRINC + 4 are read and written,
// positions 1 to 3 are not touched.  With an embedded cap (ICAPOPT >= 1) a
// cap pass over positions 4 and 5 comes first; with ICAPOPT = 1 it reads the
// curves at 0.99 XHEAD and the deflection CAPMOVE of the evaluation and
// stores the cap resistance in CAPPDAT(2) of the pile's state.
//
// A node deeper than the set's last curve ends the call: the message
// "  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE" for the results
// file and the not-closed flag in the pile's diagnostics (which the pile
// loop's summary carries to the group solver), and the positions from that
// node on are left as they were.
void PYINPUT(const model::PileEvaluation& c, const PyMode& mode, PyArrays& a);

// The lookups the two routines share.

// The number of curves of set s that the lookups may read: PYCN(s, 21)
// within the table's capacity, or 0 for a set number outside the table.
int userPyCurveCount(const model::CurveTables& C, int s);

// The bracketing curve of the coordinate X in set s of N curves: the first
// curve c from 2 on whose coordinate PYCY(s, c, 0) is at least X, searched
// from the c of the node before (down for a deeper node, up for a
// shallower one).  The node lies on curve c when the coordinates are
// equal, and between curves c - 1 and c otherwise (above the first curve it
// is extrapolated from curves 1 and 2).  False, with c = N + 1, when no
// curve reaches X.
bool bracketUserPy(const model::CurveTables& C, int s, int N, double X, int& c);

// The resistance of curve c of set s at the deflection y, by linear
// interpolation between the first point q from 2 on whose deflection is at
// least y and the point before it: a y below the second point's deflection
// is interpolated (or extrapolated) on the first segment, a y at a point's
// deflection takes its resistance, a y beyond the last point takes the last
// point's resistance.
double userPyResistance(const model::CurveTables& C, int s, int c, double y);

}  // namespace quorl::soil
