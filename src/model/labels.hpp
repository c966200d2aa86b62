// Unit label texts and the headers of the node-result columns, written once
// per run right after the option record and only read afterwards.
#pragma once

#include <string>

#include "model/table.hpp"

namespace quorl::model {

struct UnitLabels {
  std::string ULEN3;      // input length, 3 characters
  std::string UFORCE4;    // force, 4
  std::string ULEN2;      // input length, 2
  std::string UFORCE3;    // force, 3
  std::string USLASH;     // "/"
  std::string UDASH;      // "-"
  std::string UPOW;       // "**"
  std::string UEXP2;      // "2"
  std::string UEXP3;      // "3  "
  std::string UEXP4;      // "4"
  std::string URAD;       // "RAD"
  std::string UDEG;       // "DEG"
  std::string UCARET;     // "^"
  std::string USTRESS;    // stress, 5
  std::string MARKBLANK;  // " "
  std::string MARKSTAR;   // "*"
  std::string UOLEN3;     // output length, 3
  std::string UODEF3;     // output small length, 3
  std::string UOLEN2;     // output length, 2
  std::string UODEF2;     // output small length, 2
};

// Headers of the 25 node-result columns: rows 1 and 2 name the quantity,
// row 3 gives its unit; 10-character cells.
struct ColumnHeaders {
  Table2<std::string, 25, 3> COLHDR;
  Table<std::string, 4> HDRDEP;   // 10-character cells
  Table<std::string, 4> HDRPILE;  // 6-character cells
};

}  // namespace quorl::model
