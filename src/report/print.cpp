#include "report/print.hpp"

#include <cmath>
#include <cstring>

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

// The exponent form of the real-number rule: 1P,Ew.d, or with fewer digits
// after the point when Ew.d is wider than the field.  An exponent form
// wider than its field keeps the field with fewer digits after the point,
// so that the value stays readable in its column: sign, digit, point, E
// and a signed two-digit exponent (or a signed three-digit one) take 6 or
// 7 columns besides the digits.
void putExponent(char* field, int w, int d, double x) {
  const int frame = std::signbit(x) ? 7 : 6;
  const int digits = w - frame < d && w >= frame ? w - frame : d;
  platform::putE(field, x, w, digits, 1);
}

// The field of the real-number rule in the w characters at field.
void putReal(char* field, int w, int d, double x) {
  const double ax = std::fabs(x);
  if (x == 0.0 || ax < 1.0e-50) {
    platform::putF(field, 0.0, w, d);
    return;
  }
  const double lower = static_cast<double>(powerOfTen(3 - d));
  const double upper = static_cast<double>(powerOfTen(d));
  if (ax > lower && ax < upper) {
    int k = static_cast<int>(std::log10(ax));  // truncated toward zero
    if (k < 0) k -= 1;
    if (k >= -2) {
      platform::putF(field, x, w, d - k);
      return;
    }
  }
  putExponent(field, w, d, x);
}

// A text of fixed length n, cut or padded with blanks on the right, appended
// to the unit's open line between lead and trail blanks.
void appendText(FileUnits& io, int unit, std::string_view s, std::size_t n, std::size_t lead = 0,
                std::size_t trail = 0) {
  std::string* line = io.openLine(unit);
  if (!line) return;
  const std::string_view t = s.substr(0, n);
  line->append(lead, ' ');
  line->append(t);
  line->append(n - t.size() + trail, ' ');
}

// Room for n characters at pos of the memory line, which grows as needed.
char* room(std::string& line, int n, int pos) {
  const std::size_t end = static_cast<std::size_t>(pos) + static_cast<std::size_t>(n);
  if (line.size() < end) line.resize(end, ' ');
  return line.data() + pos;
}

}  // namespace

std::string prtRealField(int w, int d, double x) {
  std::string field(static_cast<std::size_t>(w > 0 ? w : 0), ' ');
  putReal(field.data(), w, d, x);
  return field;
}

std::string fixedField(int w, int d, double x) {
  std::string field(static_cast<std::size_t>(w > 0 ? w : 0), ' ');
  if (!platform::putF(field.data(), x, w, d)) putExponent(field.data(), w, d, x);
  return field;
}

void PRTREAL(FileUnits& io, int unit, int w, int d, double x) {
  if (std::string* line = io.openLine(unit)) putReal(platform::extend(*line, w), w, d, x);
}

void PRTINT(FileUnits& io, int unit, int w, std::int32_t i) {
  if (std::string* line = io.openLine(unit)) platform::appendI(*line, i, w);
}

void PRTBLANK(FileUnits& io, int unit, int n) {
  if (n <= 0) return;
  if (std::string* line = io.openLine(unit)) platform::appendBlanks(*line, n);
}

void PRTA10(FileUnits& io, int unit, std::string_view text) { appendText(io, unit, text, 10, 1, 1); }
void PRTA6(FileUnits& io, int unit, std::string_view text) { appendText(io, unit, text, 6, 1, 1); }
void PRTA1(FileUnits& io, int unit, std::string_view text) { appendText(io, unit, text, 1); }
void PRTA2(FileUnits& io, int unit, std::string_view text) { appendText(io, unit, text, 2); }
void PRTA3(FileUnits& io, int unit, std::string_view text) { appendText(io, unit, text, 3); }

void PRTEOL(FileUnits& io, int unit) {
  io.append(unit, " ");
  io.endLine(unit);
}

void PUTREAL(std::string& line, int w, int d, double x, int& pos) {
  if (w <= 0) return;
  char* field = room(line, w, pos);
  putReal(field, w, d, x);
  // The field is formed in a scratch text of 50 characters.
  if (w > 50) std::memset(field + 50, ' ', static_cast<std::size_t>(w - 50));
  pos += w;
}

void PUTBLANK(std::string& line, int n, int& pos) {
  if (n <= 0) return;
  std::memset(room(line, n, pos), ' ', static_cast<std::size_t>(n));
  pos += n;
}

}  // namespace quorl::report
