// Fields of the reports' real-number print rule checked against the
// reference table tests/data/prtreal_cases.txt, which a Fortran version of
// the rule wrote with gfortran (see tests/data/gen_edit_cases.sh).
//
// Table lines: W D <real> [<field>].  The real is decimal text read with
// std::from_chars, which gives the same double as gfortran's conversion of
// the same text; nan, inf and -inf stand for a quiet NaN and the two
// infinities.

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "report/print.hpp"

namespace {

struct PrintCase {
  int line = 0;
  int w = 0;
  int d = 0;
  std::string literal;
  double x = 0.0;
  std::string field;
};

struct Table {
  std::vector<PrintCase> cases;
  std::string error;  // empty when the whole table was read
};

std::string tablePath() { return std::string(QUORL_TEST_DATA_DIR) + "/prtreal_cases.txt"; }

bool parseReal(std::string_view s, double& x) {
  if (s == "nan") {
    x = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (s == "inf" || s == "-inf") {
    x = s[0] == '-' ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
    return true;
  }
  auto r = std::from_chars(s.data(), s.data() + s.size(), x);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseInt(std::string_view s, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

Table readTable() {
  Table t;
  std::ifstream in(tablePath(), std::ios::binary);
  if (!in) {
    t.error = "cannot open " + tablePath();
    return t;
  }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // W D literal [field]; the field may begin with blanks.
    PrintCase c;
    c.line = n;
    const auto s1 = line.find(' ');
    const auto s2 = s1 == std::string::npos ? s1 : line.find(' ', s1 + 1);
    const auto s3 = s2 == std::string::npos ? s2 : line.find(' ', s2 + 1);
    if (s3 == std::string::npos || line.size() < s3 + 3 || line[s3 + 1] != '[' ||
        line.back() != ']' || !parseInt(std::string_view(line).substr(0, s1), c.w) ||
        !parseInt(std::string_view(line).substr(s1 + 1, s2 - s1 - 1), c.d)) {
      t.error = tablePath() + ":" + std::to_string(n) + ": malformed line: " + line;
      return t;
    }
    c.literal = line.substr(s2 + 1, s3 - s2 - 1);
    if (!parseReal(c.literal, c.x)) {
      t.error = tablePath() + ":" + std::to_string(n) + ": malformed real: " + line;
      return t;
    }
    c.field = line.substr(s3 + 2, line.size() - s3 - 3);
    t.cases.push_back(std::move(c));
  }
  return t;
}

const Table& table() {
  static const Table t = readTable();
  return t;
}

std::vector<PrintCase> tableCases() { return table().cases; }

void PrintTo(const PrintCase& c, std::ostream* os) {
  *os << "line " << c.line << ": w=" << c.w << " d=" << c.d << " x=" << c.literal;
}

class PrtRealReference : public ::testing::TestWithParam<PrintCase> {};

TEST(PrtRealReferenceTable, ReadsCompletely) {
  EXPECT_EQ(table().error, "");
  EXPECT_FALSE(table().cases.empty()) << "no cases in " << tablePath();
}

TEST_P(PrtRealReference, MatchesGfortran) {
  const PrintCase& c = GetParam();
  const std::string got = quorl::report::prtRealField(c.w, c.d, c.x);
  EXPECT_EQ("[" + got + "]", "[" + c.field + "]")
      << "table line " << c.line << ": w=" << c.w << " d=" << c.d << " x=" << c.literal;
}

INSTANTIATE_TEST_SUITE_P(Gfortran, PrtRealReference, ::testing::ValuesIn(tableCases()),
                         [](const ::testing::TestParamInfo<PrintCase>& p) {
                           return "line" + std::to_string(p.param.line);
                         });

}  // namespace
