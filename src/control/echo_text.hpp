// Texts that the echo builds into its data-error messages: numbers as the
// echo prints them, without the blanks that lead their fields.
#pragma once

#include <string>
#include <string_view>

#include "report/print.hpp"

namespace quorl::control {

inline std::string num(int v) { return std::to_string(v); }

// A real as the echo prints it, without the leading blanks of its field.
inline std::string realText(int w, int d, double x) {
  const std::string f = report::prtRealField(w, d, x);
  const auto first = f.find_first_not_of(' ');
  return first == std::string::npos ? f : f.substr(first);
}

// The text without its leading blanks.
inline std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

}  // namespace quorl::control
