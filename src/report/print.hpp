// Print helpers: every table of the reports is written field by field
// through them.  Each appends one field to the line open on a unit and
// leaves it open; PRTEOL writes one blank and ends the line.  PUTREAL and
// PUTBLANK fill a line held in memory instead.
//
// Real numbers follow one rule, PRTREAL(w, d): zero and magnitudes below
// 1e-50 as 0 in Fw.d; magnitudes strictly between the single-precision
// bounds 10**(3-d) and 10**d in fixed point with d+1 significant digits
// (Fw.(d-k), k the truncated decimal logarithm, one less when negative, as
// long as k >= -2); all others in 1P,Ew.d, or with as many digits after
// the point as fit when Ew.d is wider than the field (1P,E10.4 of 0.00833
// in PRTREAL(10, 5)), so that no value is lost to asterisks in a field
// with room for one digit and the exponent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/units.hpp"

namespace quorl::report {

using platform::FileUnits;

// The field PRTREAL writes, w characters.
std::string prtRealField(int w, int d, double x);
// A real in a field of Fw.d: Fw.d itself, or, for a value that Fw.d cannot
// show (it would print asterisks), the exponent form of the rule above in
// the same w characters.  Written with Aw in place of Fw.d.
std::string fixedField(int w, int d, double x);

void PRTREAL(FileUnits& io, int unit, int w, int d, double x);
void PRTINT(FileUnits& io, int unit, int w, std::int32_t i);
void PRTBLANK(FileUnits& io, int unit, int n);
void PRTA10(FileUnits& io, int unit, std::string_view text);  // blank, 10 characters, blank
void PRTA6(FileUnits& io, int unit, std::string_view text);   // blank, 6 characters, blank
void PRTA1(FileUnits& io, int unit, std::string_view text);
void PRTA2(FileUnits& io, int unit, std::string_view text);
void PRTA3(FileUnits& io, int unit, std::string_view text);
void PRTEOL(FileUnits& io, int unit);

// Memory line: columns pos+1 .. pos+w receive the field, then pos += w.
void PUTREAL(std::string& line, int w, int d, double x, int& pos);
void PUTBLANK(std::string& line, int n, int& pos);

}  // namespace quorl::report
