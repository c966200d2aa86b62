// Pile properties and the section table: per property its length, segments,
// type and sections; per section its depth range below the pile head, its
// modulus, its cross-section values at the top and the bottom and its
// bending stiffnesses.
#pragma once

#include <cstdint>

#include "model/table.hpp"

namespace quorl::model {

inline constexpr int kPropRows = 102;
inline constexpr int kSecCols = 20;

struct PropertyTables {
  Table<double, kPropRows> PRLEN;
  Table<std::int32_t, kPropRows> PRINC;
  Table<std::int32_t, kPropRows> PRNSEC;
  Table<std::int32_t, kPropRows> PRTYPE;  // 1 driven pile, 2 drilled shaft
};

struct SectionTable {
  Table2<double, kPropRows, kSecCols + 1> SXTOP;  // column PRNSEC+1: the sentinel depth
  Table2<double, kPropRows, kSecCols> SXBOT;
  Table2<double, kPropRows, kSecCols> SEMOD;
  Table2<std::int32_t, kPropRows, kSecCols> SXSNO;
  Table2<std::int32_t, kPropRows, kSecCols> SMPHIY;
  Table2<std::int32_t, kPropRows, kSecCols> SMPHIZ;
  Table2<double, kPropRows, kSecCols> SDTOP, SDBOT;
  Table2<double, kPropRows, kSecCols> SATOP, SABOT;
  Table2<double, kPropRows, kSecCols> SIZTOP, SIZBOT;
  Table2<double, kPropRows, kSecCols> SIYTOP, SIYBOT;
  Table2<double, kPropRows, kSecCols> SGJTOP, SGJBOT;
  Table2<double, kPropRows, kSecCols> SMNTOP, SMNBOT;
  Table2<double, kPropRows, kSecCols> SVNTOP, SVNBOT;
  Table2<double, kPropRows, kSecCols> SEIZTOP, SEIZBOT;
  Table2<double, kPropRows, kSecCols> SEIYTOP, SEIYBOT;
};

}  // namespace quorl::model
