// The per-pile result scratch file (PILESCR, unit 13): eight formatted
// records per pile, in pile order, written by the result writer and read
// back by the summary tables of the same call.
//
//   1  pile index, pile-top displacements in the global axes
//   2  pile index, pile-top forces in the global axes, the stress
//   3  pile index, pile-top displacements in the pile's axes
//   4  pile index, pile-top forces in the pile's axes, the stress
//   5  pile index, the minimum of each of the 25 node columns along the pile
//   6  location label "x(L)", the depth of each minimum (output length units)
//   7  pile index, the maximum of each node column
//   8  location label, the depth of each maximum
//
// Two dimensions write records 1 to 4 in E11.4 (three or four values),
// three dimensions in 1P,G12.5 (six or seven values).  The summary tables
// take the values from these rounded records, not from the result store.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "model/job.hpp"
#include "platform/fixed_read.hpp"
#include "model/table.hpp"

namespace quorl::results {

inline constexpr int kScratchRecordsPerPile = 8;

// The pile-top values of one pile in the order of the scratch records: the
// displacements and forces in the global and in the pile's axes (3 or 6
// each) and the stress at the head.
struct PileTop {
  int ndof = 3;  // 3 in two dimensions, 6 in three
  Vec6 Ug, Fg, Ul, Fl;
  double stress = 0;
};

// The extremes of the 25 node columns along one pile, by the rule of the
// per-pile extremes: a strictly smaller (larger) value replaces the current
// one, so a tie keeps the upper node; positions in output length units.
struct NodeExtremes {
  Table<double, model::kNodeCols> low, high, lowAt, highAt;
};

// Records 1 to 4 of pile p.
void writeTopRecords(platform::FileUnits& io, int p, const PileTop& top);
// Records 5 to 8 of pile p; label is the two-character output length label.
void writeExtremeRecords(platform::FileUnits& io, int p, const NodeExtremes& e, std::string_view label);

// The summary tables read the scratch records back by their layouts.
using platform::ReadTarget;
using platform::readFields;

}  // namespace quorl::results
