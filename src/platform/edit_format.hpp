// Formatted records by edit descriptors.
//
// The reports are fixed-column text whose layouts are written in the classic
// edit-descriptor notation: Iw, Iw.m, Fw.d, Ew.d, Dw.d, kP, Gw.d, nX, Aw, A,
// quoted text, '/', ':', repeat groups n(...) and a trailing backslash that
// leaves the record open.  The output is character for character what a
// standard Fortran compiler writes for the same layout and values (rounding
// to nearest on the exact binary value, ties to even; asterisks when a value
// does not fit; format reversion when items remain at the end of a layout).
// All conversions are independent of the process locale.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorl::platform {

// One item of an output list: an integer, a real or a text.
using FmtItem = std::variant<std::int32_t, double, std::string_view>;

// A layout that cannot be parsed, or an item that its descriptor cannot take.
// Both are faults of the program, never of the job's data.
class FormatError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

struct FormattedOutput {
  std::vector<std::string> records;  // at least one; the last may be left open
  bool leaveOpen = false;            // the layout ended with a backslash
};

// Formats the items under the layout (with or without its outer parentheses).
FormattedOutput formatRecords(std::string_view layout, std::span<const FmtItem> items);

// Single fields, for the print helpers.  Each returns exactly w characters
// (asterisks when the value does not fit).  scale is the kP scale factor.
std::string editI(std::int32_t v, int w, int m = -1);
std::string editF(double v, int w, int d, int scale = 0);
std::string editE(double v, int w, int d, int scale = 0, char letter = 'E');
std::string editG(double v, int w, int d, int scale = 0);
std::string editA(std::string_view text, int w);  // w < 0: the text as it is

}  // namespace quorl::platform
