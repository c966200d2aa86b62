// Per-pile arrays: one slot per pile, and slot NPILES+1 for an embedded cap
// treated as a virtual pile.  Lengths and coordinates are in the input
// length unit, X vertical and positive downward; angles in radians once the
// echo has run.
#pragma once

#include <cstdint>

#include "model/input.hpp"
#include "model/table.hpp"

namespace quorl::model {

inline constexpr int kPileSlots = cap::NPILES + 1;

struct PileArrays {
  std::int32_t NPILES = 0;
  Table<double, 3> CAPREF;  // X of the cap top, cap thickness, cap width used by the analysis

  Table<double, kPileSlots> PNPILE;   // identical piles the row stands for
  Table<double, kPileSlots> XPILE;    // head coordinates
  Table<double, kPileSlots> YPILE;
  Table<double, kPileSlots> ZPILE;
  Table<double, kPileSlots> PALPHA;   // first axis angle (2-D: batter)
  Table<double, kPileSlots> PBETA;    // second axis angle (pi/2 vertical)
  Table<double, kPileSlots> PGAMMA;
  Table<double, kPileSlots> PGROUND;  // ground surface relative to the head
  Table<double, kPileSlots> PSPRY;    // rotational head springs
  Table<double, kPileSlots> PSPRZ;
  Table<double, kPileSlots> PSPACE;   // spacing of the identical piles of a row
  Table<double, kPileSlots> PFAXL;    // factor on the axial force
  Table<std::int32_t, kPileSlots> PPROP;
  Table<std::int32_t, kPileSlots> PPYCRV;   // user p-y curve set, 0 generated
  Table<std::int32_t, kPileSlots> PRFSET;   // depth reduction-factor set, 0 none
  Table<std::int32_t, kPileSlots> KAXCURV;  // > 0 user curve, < 0 generated curve of property -c
  Table<std::int32_t, kPileSlots> KTQCURV;
  Table<std::int32_t, kPileSlots> PCONY;    // 1 pinned, 2 fixed, 3 elastic restraint
  Table<std::int32_t, kPileSlots> PCONZ;
  Table<double, kPileSlots> XHEAD;
  Table<double, kPileSlots> YHEAD;
  Table<double, kPileSlots> PANGLE;

  // Multipliers for closely spaced piles: in effect, and per direction.
  Table<double, kPileSlots> PFAC;
  Table<double, kPileSlots> YFAC;
  Table<double, kPileSlots> PFACY;
  Table<double, kPileSlots> YFACY;
  Table<double, kPileSlots> PFACZ;
  Table<double, kPileSlots> YFACZ;

  // Distributed loads of the current analysis: the profile at the pile's
  // nodes (points from the head, depth along the pile, load per unit length
  // in the pile's two lateral directions), the axial head load formed from
  // global distributed loads, and whether any head load was formed.
  Table<std::int32_t, kPileSlots> PDLNPT;
  Table2<double, kPileSlots, cap::NDLPT> PDLDEP;
  Table2<double, kPileSlots, cap::NDLPT> PDLVALY;
  Table2<double, kPileSlots, cap::NDLPT> PDLVALZ;
  Table<double, kPileSlots> PDLHEAD;
  std::int32_t KDLHEAD = 0;
};

}  // namespace quorl::model
