// The per-pile summary tables of the summary file: after every call of the
// result writer, the pile-top displacements and reactions of every pile in
// the global and in the pile's axes and the extremes of the node columns
// along every pile, each table closed by the extremes over the piles with
// the pile where each occurs.
//
// The tables are read back from the scratch file the writer has just
// written and closed (results/pile_scratch.hpp), one pass per table; only
// the running extremes are held in memory.
#pragma once

#include <cstdint>

#include "model/job.hpp"
#include "results/pile_output.hpp"

namespace quorl::results {

// Running extremes of one table over the piles, value positions 1 to n.
struct RunningExtremes {
  Table<double, model::kNodeCols> minima, maxima;
  Table<std::int32_t, model::kNodeCols> minPile, maxPile;
  int piles = 0;  // piles folded in
};

// Folds the first n values of pile i into the extremes: pile 1 sets them;
// a later pile replaces a minimum it is strictly below or a maximum it is
// strictly above, so a tie keeps the lower-numbered pile.
void MINMAXP(int i, int n, RunningExtremes& e, const Table<double, model::kNodeCols>& values);

// One table (kind 1 global axes, 2 pile axes, 3 extremes along the piles;
// sub 1 displacements or minima, 2 reactions or maxima, 3 the stress alone
// of the three-dimensional pile axes) of the two- or three-dimensional
// analysis.  A scratch file that cannot be opened or holds fewer records
// than its piles ends the run with the status of a file that cannot be
// opened.
void PILETAB2D(model::Job& job, platform::FileUnits& io, int kind, int sub, int npiles,
               const ColumnFlags& flags, std::int32_t& status);
void PILETAB(model::Job& job, platform::FileUnits& io, int kind, int sub, int npiles,
             const ColumnFlags& flags, std::int32_t& status);

// The whole set of tables of one call of the writer.
void PILESUM2D(model::Job& job, platform::FileUnits& io, int npiles, const ColumnFlags& flags,
               std::int32_t& status);
void PILESUM(model::Job& job, platform::FileUnits& io, int npiles, const ColumnFlags& flags,
             std::int32_t& status);

}  // namespace quorl::results
