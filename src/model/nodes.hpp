// Nodes of the piles: the vertical coordinate of every finite-difference
// node of a pile (node 1 at the head, node k+1 one spacing below node k,
// through the tip node N+1), the node spacing of each property, and for
// every soil layer the first and the last node of the pile that lie in it.
#pragma once

#include <cstdint>

#include "model/piles.hpp"
#include "model/sections.hpp"
#include "model/table.hpp"

namespace quorl::model {

inline constexpr int kNodeSlots = 107;
inline constexpr int kNodeLayers = 40;

struct NodeTables {
  Table2<double, kPileSlots, kNodeSlots> NODEDEP;
  Table<double, kPropRows> HINC;
  Table2<std::int32_t, kPileSlots, kNodeLayers> NDLAYF;  // 0: the pile does not reach the layer
  Table2<std::int32_t, kPileSlots, kNodeLayers> NDLAYL;
};

}  // namespace quorl::model
