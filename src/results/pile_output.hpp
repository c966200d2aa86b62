// The output of one pile by the result writer: its block of the results
// data file (section 0) and its scratch records and report tables
// (section 1), with the column choice, the column headings, the node rows
// and the extremes along the pile that these use.
//
// Both sections read the pile's working set and nothing they write is read
// by the other: section 0 writes only RESDATA, section 1 only PILESCR and
// RESFILE, so they may run at the same time on two threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/job.hpp"
#include "results/pile_scratch.hpp"

namespace quorl::results {

using ColumnFlags = Table<std::int32_t, model::kNodeCols>;

// The working set of one pile, built on the calling thread's data and only
// read by the sections.
struct PileSet {
  int p = 0;
  PileTop top;
  int lastSlot = 3;           // the tip slot, n + 4; below 4 when the pile has no node
  std::int32_t KAXCURV = 0;   // > 0: a user load-settlement curve
  double h = 0;               // node spacing, input length units
  const model::NodeRecord* nodes = nullptr;  // slots 4 to lastSlot hold the values
  std::int32_t kind = 0, env = 0;
};

// The pile's working set for a call of kind and env (env 0 the current
// analysis, 1 the minimum envelope, any other the maximum), in two
// (KANALYS 2) or three dimensions.
PileSet pileSet(const model::Job& job, int p, std::int32_t kind, std::int32_t env);

// What the print options of a call ask of section 1: the pile-top tables
// at an option above 0; the node table with them after an analysis and for
// the load-case envelopes, from option 2 on for the combination envelopes;
// every interval-th node below the head.  The option and interval are those
// of the current case or combination for kind 0 (KPRINT, NPRNODE of the
// control block), of the load-case envelopes for kind 1 and of the
// combination envelopes for every other kind.
struct PrintChoice {
  bool pileTop = false;
  bool nodeTable = false;
  std::int32_t interval = 0;
};
PrintChoice printChoice(const model::Job& job, std::int32_t kind);

// The 25 column flags of a node table: the print flags of the current load
// case or combination (envelope flag 0) or of the envelopes of its kind,
// less the columns a two-dimensional analysis does not fill, the axial
// columns (1, 5 to 8, 18) of a pile with a user load-settlement curve
// (axial selector > 0) or without the axial distribution, and the
// demand/capacity columns (24, 25) of load cases.  A column prints when its
// flag is above 0.
ColumnFlags COLSEL(const model::Job& job, std::int32_t envelopeFlag, std::int32_t axialSelector,
                   std::int32_t KAXDIST, std::int32_t KANALYS);

// Heading rows of the flagged columns: selector 1 on the summary file with
// its 6-character left cells, any other on the report with 10-character
// cells.
void COLHEAD(const model::Job& job, platform::FileUnits& io, std::int32_t selector, const ColumnFlags& flags);

// Node rows of the report: the head, then every k-th node, k the smaller of
// the interval and the number of segments (only the head when k <= 0);
// positions converted to output lengths.
void NODEROWS(const model::Job& job, platform::FileUnits& io, const ColumnFlags& flags, const PileSet& s,
              std::int32_t interval);

// Extremes of the 25 node columns along the pile, every column flagged or
// not; positions converted to output lengths.
NodeExtremes nodeExtremes(const model::Job& job, const PileSet& s);
// Records 5 to 8 of the pile.
void NODEMAX(const model::Job& job, platform::FileUnits& io, const PileSet& s);

// The column-flag record and one line per node, head to tip, of the
// results data file: every column the analysis fills, whatever the input's
// print flags; positions in input length units; no trailing blanks.  The
// node lines are those of plotRowLines, formed here or, given `lines`,
// formed earlier (on another thread) from the same working set.
void PLOTROWS(const model::Job& job, platform::FileUnits& io, const PileSet& s, const std::string* lines = nullptr);

// The node lines of PLOTROWS appended to text as records, each ended by
// '\n'.  Reads the job and the working set only, so that the lines of
// several piles may be formed at the same time on several threads.
void plotRowLines(const model::Job& job, const PileSet& s, std::string& text);
// The most text plotRowLines appends for the working set s: so much room
// made beforehand lets the text take the lines without growing.
std::size_t plotRowRoom(const PileSet& s);

// Section 0: the pile's block of the results data file, with the node
// lines of PLOTROWS formed earlier when `lines` is given.
void resultsDataBlock(const model::Job& job, platform::FileUnits& io, const PileSet& s,
                      const std::string* lines = nullptr);
// Section 1: the pile's scratch records 1 to 4, the report tables the
// options ask for, then records 5 to 8.
void reportBlock(const model::Job& job, platform::FileUnits& io, const PileSet& s);

}  // namespace quorl::results
