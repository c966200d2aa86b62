// The result store: what the latest recording pass found for every pile,
// at its head (the pile-top row PILRES) and at every node (the node table
// NODRES), with the running minimum and maximum of every stored value over
// the analyses since the last envelope reset (PILMIN, PILMAX, NODMIN,
// NODMAX) and the envelopes of the cap results (CAPMIN, CAPMAX).  The
// envelope counter NENVC is part of the analysis loop's state (LoopState).
//
// Beside them, the equivalent springs that the stiffness pass of a
// stiffness estimation stores for every pile (EQFAX ... EQNKZ), which the
// equivalent stiffness file is written from.
//
// Rows are per pile: a pile solution in a parallel loop writes only the
// rows of its own pile, so no element is written by two threads.  The rows
// are made once per run on the calling thread (ensurePiles, through the
// envelope reset before the first analysis), never inside a loop.
//
// Node slots follow the node tables: the head in slot 4, the tip of a pile
// of N segments in slot N + 4.  Values are in the input's force and length
// units, rotations and slopes in radians.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "model/input.hpp"
#include "model/nodes.hpp"
#include "model/table.hpp"
#include "platform/thread_team.hpp"

namespace quorl::model {

inline constexpr int kNodeCols = 25;    // columns of a node row
inline constexpr int kPileCols = 26;    // columns of a pile-top row
inline constexpr int kCapEnvCols = 12;  // cap envelope: loads 1 to 6, displacements 7 to 12

// A node table of one pile: node slot by column, its elements inline (the
// store keeps the rows of all piles in one block).
using NodeRecord = Table2<double, kNodeSlots, kNodeCols, 1, false>;
// A pile-top row.
using PileTopRow = Table<double, kPileCols>;

// Node columns (NODRES, NODMIN, NODMAX and a node record).
namespace nodecol {
inline constexpr int AXIAL_DISP = 1;   // along the pile axis
inline constexpr int DEFL_Y = 2;       // lateral deflection, y plane
inline constexpr int DEFL_Z = 3;
inline constexpr int DEFL_RES = 4;
inline constexpr int GLOBAL_X = 5;     // displacement in global axes
inline constexpr int GLOBAL_Y = 6;
inline constexpr int GLOBAL_Z = 7;
inline constexpr int GLOBAL_YZ = 8;
inline constexpr int MOMENT_Y = 9;     // bending moment of the y plane
inline constexpr int MOMENT_Z = 10;
inline constexpr int MOMENT_RES = 11;
inline constexpr int SHEAR_Y = 12;
inline constexpr int SHEAR_Z = 13;
inline constexpr int SHEAR_RES = 14;
inline constexpr int SOIL_Y = 15;      // soil reaction per unit length
inline constexpr int SOIL_Z = 16;
inline constexpr int SOIL_RES = 17;
inline constexpr int AXIAL_FORCE = 18;
inline constexpr int STRESS = 19;      // bending plus axial stress
inline constexpr int EI_Y = 20;        // flexural rigidity E Iz of the y plane
inline constexpr int EI_Z = 21;
inline constexpr int LOAD_Y = 22;      // distributed lateral load per unit length
inline constexpr int LOAD_Z = 23;
inline constexpr int DC_BENDING = 24;  // demand/capacity ratios
inline constexpr int DC_SHEAR = 25;
}  // namespace nodecol

// The rows of one pile.
struct PileResults {
  NodeRecord NODRES, NODMIN, NODMAX;
  PileTopRow PILRES, PILMIN, PILMAX;
  // NODRES and PILRES hold the pile's results of the latest recording
  // pass.  False after a recording pass in which the pile's lateral
  // solution did not close (its rows are then cleared to 0), and before any.
  bool recorded = false;
  // The envelopes hold at least one analysis since the last reset; the
  // first analysis folded in after a reset sets minimum and maximum alike.
  bool folded = false;

  // Equivalent springs of the stiffness pass: the axial force at the head,
  // the secant axial stiffness, the torsional secant stiffness (in two
  // dimensions the node spacing, which the file prints as its spacing
  // line), the node spacing (three dimensions), and per node slot its depth
  // below the head and the secant soil moduli of the two bending planes.
  double EQFAX = 0, EQKAX = 0, EQKTOR = 0, EQHINC = 0;
  Table<double, kNodeSlots> EQNDEP, EQNKY, EQNKZ;
  // The springs hold the latest stiffness pass: false after a stiffness
  // pass in which the pile's lateral solution did not close (they are then
  // 0), and before any.
  bool springs = false;

  // Forgets the results of the latest recording pass: rows 0, not recorded.
  void clearRecorded() {
    NODRES.fill(0.0);
    PILRES.fill(0.0);
    recorded = false;
  }
  // Forgets the springs of the latest stiffness pass.
  void clearSprings() {
    EQFAX = EQKAX = EQKTOR = EQHINC = 0.0;
    EQNDEP.fill(0.0);
    EQNKY.fill(0.0);
    EQNKZ.fill(0.0);
    springs = false;
  }
};

class ResultStore {
 public:
  // Makes the rows of piles 1 to n (at most the piles of the pile group);
  // the rows of piles already made are kept.  On the calling thread only.
  void ensurePiles(int n) {
    if (n > cap::NPILES) throwTableIndex(n, 1, cap::NPILES);
    if (n > piles()) rows_.resize(static_cast<std::size_t>(n));
  }
  // The same, the pages of the new rows first written on `threads`
  // threads of team (platform::touchPages): the rows of a large group then
  // fault in their pages side by side before the calling thread makes
  // them.
  void ensurePiles(int n, platform::ThreadTeam& team, int threads) {
    if (n > piles() && n <= cap::NPILES) {
      rows_.reserve(static_cast<std::size_t>(n));
      const std::size_t made = rows_.size();
      platform::touchPages(team, threads, rows_.data() + made,
                           (static_cast<std::size_t>(n) - made) * sizeof(PileResults));
    }
    ensurePiles(n);
  }
  int piles() const { return static_cast<int>(rows_.size()); }

  PileResults& pile(int p) { return rows_[offset(p)]; }
  const PileResults& pile(int p) const { return rows_[offset(p)]; }

  // The envelope reset before the first load case and before the first
  // load combination: the cap envelopes and the envelopes of piles 1 to n
  // to 0, none of them holding an analysis.  Makes the rows first.
  void resetEnvelopes(int n) {
    ensurePiles(n);
    CAPMIN.fill(0.0);
    CAPMAX.fill(0.0);
    resetPileEnvelopes(1, n);
  }
  // The same, the piles' envelopes (some 40 KB a pile) cleared on up to
  // `threads` threads of team, kResetPiles piles at a time, where a large
  // group would keep the others waiting for the calling thread.
  void resetEnvelopes(int n, platform::ThreadTeam& team, int threads) {
    ensurePiles(n);
    CAPMIN.fill(0.0);
    CAPMAX.fill(0.0);
    const int runs = (n + kResetPiles - 1) / kResetPiles;
    std::atomic<int> next{0};
    team.runShared(std::min(threads, std::max(runs, 1)), [&](int) {
      for (int r = next.fetch_add(1, std::memory_order_relaxed); r < runs;
           r = next.fetch_add(1, std::memory_order_relaxed)) {
        const int first = 1 + r * kResetPiles;
        resetPileEnvelopes(first, first + kResetPiles - 1 < n ? first + kResetPiles - 1 : n);
      }
    });
  }

  Table<double, kCapEnvCols> CAPMIN, CAPMAX;

 private:
  // The piles of one run of the parallel reset.
  static constexpr int kResetPiles = 16;
  // The envelopes of piles first to last (made) to 0, holding no analysis.
  void resetPileEnvelopes(int first, int last) {
    for (int p = first; p <= last; ++p) {
      PileResults& r = pile(p);
      r.NODMIN.fill(0.0);
      r.NODMAX.fill(0.0);
      r.PILMIN.fill(0.0);
      r.PILMAX.fill(0.0);
      r.folded = false;
    }
  }
  std::size_t offset(int p) const {
    if (p < 1 || p > piles()) throwTableIndex(p, 1, piles());
    return static_cast<std::size_t>(p - 1);
  }
  // The rows of all piles in one block of zeroed row pages: made at once
  // and released at once (PageBlockAllocator).
  std::vector<PileResults, PageBlockAllocator<PileResults>> rows_;
};

}  // namespace quorl::model
