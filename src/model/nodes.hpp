// Nodes of the piles.  A pile of property prop is divided into PRINC(prop)
// equal segments of HINC(prop); the coordinates of a pile's nodes and the
// nodes of each soil layer are rows of the pile's own state (PileState).
#pragma once

#include "model/sections.hpp"
#include "model/table.hpp"

namespace quorl::model {

inline constexpr int kNodeSlots = 107;
inline constexpr int kNodeLayers = 40;

struct NodeTables {
  // Node spacing of each property, stored once before the analyses.
  Table<double, kPropRows> HINC;
};

}  // namespace quorl::model
