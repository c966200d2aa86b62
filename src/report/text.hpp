// Texts built into messages: numbers as the reports print them, without the
// blanks that lead their fields.
#pragma once

#include <string>
#include <string_view>

#include "report/print.hpp"

namespace quorl::report {

inline std::string num(long long v) { return std::to_string(v); }

// The text without its leading and trailing blanks.
inline std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

// A real as PRTREAL prints it, without the leading blanks of its field.
inline std::string realText(int w, int d, double x) { return trimmed(prtRealField(w, d, x)); }

}  // namespace quorl::report
