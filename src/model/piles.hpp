// Per-pile arrays: one slot per pile, and slot NPILES+1 for an embedded cap
// treated as a virtual pile.
#pragma once

#include "model/input.hpp"
#include "model/table.hpp"

namespace quorl::model {

inline constexpr int kPileSlots = cap::NPILES + 1;

struct PileArrays {
  // Multipliers for closely spaced piles: in effect, and per direction.
  Table<double, kPileSlots> PFAC;
  Table<double, kPileSlots> YFAC;
  Table<double, kPileSlots> PFACY;
  Table<double, kPileSlots> YFACY;
  Table<double, kPileSlots> PFACZ;
  Table<double, kPileSlots> YFACZ;
};

}  // namespace quorl::model
