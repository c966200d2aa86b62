// Storing a pile's results in the result store and folding them into its
// envelopes (model/result_store.hpp), in the recording pass.
//
// Folding rule, for every stored value v with its envelope pair (low,
// high): when the analysis is the first folded into the pile's envelopes
// since their reset, low = high = v; then high = v when v > high and low =
// v when v < low (UPDMAX, UPDMIN); then the result row receives v.  The
// first analysis is the one recorded while NENVC is 1, or a later one when
// the pile's lateral solution did not close in the recording passes before
// it: its envelopes then start from its first closed analysis instead of
// from the zeros of the reset, which no analysis of the pile gave.
//
// A solver calls, for one pile in one recording pass, its pile-top storer
// (PILENV2D or PTOPSTO3D), its record builder (PILREC2D or PILREC), then
// NODENV, with the same `first` for both storers, and marks the rows
// recorded and folded afterwards (recorded()).  Each call writes only the
// rows of the pile it is handed.
#pragma once

#include <array>
#include <utility>

#include "model/job.hpp"
#include "pile/lateral_work.hpp"

namespace quorl::pile {

using model::NodeRecord;
using model::PileResults;
using Vec = pile::LateralWork::Vec;

// a = b when b < a; a = b when b > a.  Strict: equal values and values that
// do not compare (not a number) leave a unchanged.
inline void UPDMIN(double& a, double b) {
  if (b < a) a = b;
}
inline void UPDMAX(double& a, double b) {
  if (b > a) a = b;
}

// Whether the pile's next recording is the first of its envelopes.
bool firstFold(const model::Job& job, const PileResults& r);

// The pile-top row of a two-dimensional pile: the first twelve values to
// columns 1, 2, 3, 14, 15, 16, 4, 5, 6, 17, 18, 19 in this order, the
// thirteenth (the stress at the head) to columns 7 and 20.
void PILENV2D(PileResults& r, bool first, const std::array<double, 13>& v);

// The pile-top row of a three-dimensional pile: Ug to columns 1 to 6, Fg
// to 7 to 12, s to 13 and 26, Ul to 14 to 19, Fl to 20 to 25.
void PTOPSTO3D(PileResults& r, bool first, double s, const Vec6& Ug, const Vec6& Ul, const Vec6& Fg,
               const Vec6& Fl);

// The node record of a two-dimensional pile: all 25 columns 0, then the
// vectors copied whole into columns 2, 9, 12, 15, 19, 20, 24, 25, 1, 18, 5,
// 6, 22 in this order.
void PILREC2D(NodeRecord& record, const Vec& y, const Vec& M, const Vec& V, const Vec& P, const Vec& stress,
              const Vec& EI, const Vec& DCM, const Vec& DCV, const Vec& um, const Vec& nf, const Vec& Xg,
              const Vec& Yg, const Vec& w);

// The node record of a three-dimensional pile: the 25 vectors copied whole
// into columns 2, 3, 9, 10, 12, 13, 15, 16, 19, 20, 21, 4, 11, 17, 14, 24,
// 25, 1, 18, 5, 6, 7, 8, 22, 23 in this order.
void PILREC(NodeRecord& record, const std::array<const Vec*, model::kNodeCols>& v);

// Stores slots 4 to t of the record as the pile's node results and folds
// them into its node envelopes, every column; nothing when t < 4.
void NODENV(PileResults& r, bool first, int t, const NodeRecord& record);

// After the storers: the rows hold this recording and the envelopes an
// analysis.
inline void recorded(PileResults& r) {
  r.recorded = true;
  r.folded = true;
}

}  // namespace quorl::pile
