// Real fields against std::to_chars, the exact conversion of the standard
// library, over many values: the editors round some fields with integer
// arithmetic of their own and must give the same digits.  Values are built
// from random bits, many with short binary fractions so that exact ties
// (rounded to even) occur often.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "platform/edit_format.hpp"

namespace quorl::platform {
namespace {

std::string rightAligned(const std::string& s, std::size_t w) { return std::string(w - s.size(), ' ') + s; }

// The field Fw.d as std::to_chars gives its digits (F always writes the
// point, also without decimals).
std::string expectedF(double x, int d, std::size_t w) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, d);
  return rightAligned((std::signbit(x) ? "-" : "") + std::string(buf, r.ptr) + (d == 0 ? "." : ""), w);
}

// The field of Ew.d under 1P (scaled) or 0P from std::to_chars in
// scientific form.
std::string expectedE(double x, int d, bool scaled, std::size_t w) {
  char buf[400];
  const int sig = scaled ? d + 1 : d;
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, sig - 1);
  const std::string s(buf, r.ptr);
  const auto epos = s.find('e');
  std::string digits = s.substr(0, epos);
  if (digits.size() > 1) digits.erase(1, 1);  // the point
  int e = std::stoi(s.substr(epos + 1));
  std::string mantissa;
  if (scaled) {
    mantissa = digits.substr(0, 1) + "." + digits.substr(1);
  } else {
    mantissa = "0." + digits;
    e += 1;
  }
  const int ae = e < 0 ? -e : e;
  std::string expo = (e < 0 ? "-" : "+") + std::string(ae < 10 ? "0" : "") + std::to_string(ae);
  if (ae <= 99) expo = "E" + expo;
  return rightAligned((std::signbit(x) ? "-" : "") + mantissa + expo, w);
}

double randomValue(std::mt19937_64& g) {
  const std::uint64_t bits = g();
  std::uint64_t mantissa = bits & ((1ULL << 52) - 1);
  mantissa &= ~0ULL << (g() % 53);  // keep only the leading bits, at random
  const std::uint64_t exponent = 1023 - 95 + g() % 190;  // 2**-95 .. 2**95
  const std::uint64_t sign = (bits >> 63) << 63;
  const std::uint64_t pattern = sign | exponent << 52 | mantissa;
  double x = 0.0;
  std::memcpy(&x, &pattern, sizeof x);
  return x;
}

TEST(RealFields, DigitsAgreeWithTheStandardConversion) {
  std::mt19937_64 g(20240611);
  int mismatches = 0;
  for (int n = 0; n < 100000 && mismatches < 10; ++n) {
    const double x = randomValue(g);
    const int dF = static_cast<int>(g() % 21);
    const int dE = 1 + static_cast<int>(g() % 19);
    const std::string f = editF(x, 60, dF);
    const std::string e1 = editE(x, 40, dE, 1);
    const std::string e0 = editE(x, 40, dE, 0);
    if (f != expectedF(x, dF, 60)) ++mismatches;
    if (e1 != expectedE(x, dE, true, 40)) ++mismatches;
    if (e0 != expectedE(x, dE, false, 40)) ++mismatches;
    EXPECT_EQ(f, expectedF(x, dF, 60)) << x << " F60." << dF;
    EXPECT_EQ(e1, expectedE(x, dE, true, 40)) << x << " 1P,E40." << dE;
    EXPECT_EQ(e0, expectedE(x, dE, false, 40)) << x << " E40." << dE;
  }
}

TEST(RealFields, TiesAndCarriesAgreeWithTheStandardConversion) {
  // Halves at every decimal place, values next to powers of ten, and the
  // largest and smallest normal magnitudes.
  for (int k = -20; k <= 25; ++k) {
    const double p = std::pow(10.0, k);
    for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 0.5 * p, 2.5 * p, 0.125 * p,
                     9.5 * p, 0.95 * p, 99.5 * p}) {
      for (int d = 0; d <= 19; ++d) {
        EXPECT_EQ(editF(x, 60, d), expectedF(x, d, 60)) << x << " F60." << d;
        if (d >= 1) {
          EXPECT_EQ(editE(-x, 40, d, 1), expectedE(-x, d, true, 40)) << x << " 1P,E40." << d;
        }
      }
    }
  }
  for (double x : {0.125, 0.375, 2.5, 3.5, 1e15 + 0.5, 4503599627370496.5, 1.7976931348623157e308,
                   2.2250738585072014e-308}) {
    for (int d = 0; d <= 19; ++d) EXPECT_EQ(editF(x, 400, d), expectedF(x, d, 400)) << x << " F400." << d;
    for (int d = 1; d <= 19; ++d) EXPECT_EQ(editE(x, 40, d, 1), expectedE(x, d, true, 40)) << x << " 1P,E40." << d;
  }
}

}  // namespace
}  // namespace quorl::platform
