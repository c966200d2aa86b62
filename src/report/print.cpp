#include "report/print.hpp"

#include <cmath>

#include "platform/edit_format.hpp"

namespace quorl::report {
namespace {

// 10 raised to an integer power in single precision.
float powerOfTen(int n) {
  float r = 1.0f;
  float b = 10.0f;
  int e = n < 0 ? -n : n;
  while (e > 0) {
    if (e & 1) r *= b;
    b *= b;
    e >>= 1;
  }
  return n < 0 ? 1.0f / r : r;
}

// A text of fixed length n: cut, or padded with blanks on the right.
std::string fixedText(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, n));
  t.resize(n, ' ');
  return t;
}

void place(std::string& line, std::string_view field, int& pos) {
  std::size_t end = static_cast<std::size_t>(pos) + field.size();
  if (line.size() < end) line.resize(end, ' ');
  line.replace(static_cast<std::size_t>(pos), field.size(), field);
  pos += static_cast<int>(field.size());
}

}  // namespace

std::string prtRealField(int w, int d, double x) {
  const double ax = std::fabs(x);
  if (x == 0.0 || ax < 1.0e-50) return platform::editF(0.0, w, d);
  const double lower = static_cast<double>(powerOfTen(3 - d));
  const double upper = static_cast<double>(powerOfTen(d));
  if (ax > lower && ax < upper) {
    int k = static_cast<int>(std::log10(ax));  // truncated toward zero
    if (k < 0) k -= 1;
    if (k >= -2) return platform::editF(x, w, d - k);
  }
  return platform::editE(x, w, d, 1);
}

void PRTREAL(FileUnits& io, int unit, int w, int d, double x) { io.append(unit, prtRealField(w, d, x)); }

void PRTINT(FileUnits& io, int unit, int w, std::int32_t i) { io.append(unit, platform::editI(i, w)); }

void PRTBLANK(FileUnits& io, int unit, int n) {
  if (n > 0) io.append(unit, std::string(static_cast<std::size_t>(n), ' '));
}

void PRTA10(FileUnits& io, int unit, std::string_view text) { io.append(unit, " " + fixedText(text, 10) + " "); }
void PRTA6(FileUnits& io, int unit, std::string_view text) { io.append(unit, " " + fixedText(text, 6) + " "); }
void PRTA1(FileUnits& io, int unit, std::string_view text) { io.append(unit, fixedText(text, 1)); }
void PRTA2(FileUnits& io, int unit, std::string_view text) { io.append(unit, fixedText(text, 2)); }
void PRTA3(FileUnits& io, int unit, std::string_view text) { io.append(unit, fixedText(text, 3)); }

void PRTEOL(FileUnits& io, int unit) {
  io.append(unit, " ");
  io.endLine(unit);
}

void PUTREAL(std::string& line, int w, int d, double x, int& pos) {
  // The field is formed in a scratch text of 50 characters.
  std::string field = prtRealField(w, d, x);
  if (field.size() > 50) field.resize(50);
  field.resize(static_cast<std::size_t>(w > 0 ? w : 0), ' ');
  place(line, field, pos);
}

void PUTBLANK(std::string& line, int n, int& pos) {
  if (n > 0) place(line, std::string(static_cast<std::size_t>(n), ' '), pos);
}

}  // namespace quorl::report
