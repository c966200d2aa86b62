// The secant springs of every pile that a stiffness estimation reads back
// from the equivalent stiffness file after each load level: the pile-top
// axial force, the axial and torsional head stiffnesses, and the lateral
// spring of every node from the head (k = 0) to the tip (k = PRINC).
#pragma once

#include "model/nodes.hpp"
#include "model/piles.hpp"
#include "model/table.hpp"

namespace quorl::model {

struct SpringTables {
  Table<double, kPileSlots> SPFAX;
  Table<double, kPileSlots> SPKAX;
  Table<double, kPileSlots> SPKTOR;
  Table2<double, kPileSlots, kNodeSlots, 0> SPNODE;  // (pile, node 0 .. 106), force per length
};

}  // namespace quorl::model
