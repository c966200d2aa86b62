// Records of formatRecords checked against the reference table
// tests/data/edit_cases.txt, which gfortran wrote for the same layouts and
// items (see tests/data/gen_edit_cases.sh).
//
// Table lines: CASE <layout>; the items in order, I <integer>, R <real>,
// A [<text>]; one OUT [<record>] per record; OPEN when the last record is
// left open; END.  Real items are decimal text read with std::from_chars,
// which gives the same double as gfortran's conversion of the same text;
// nan, inf and -inf stand for a quiet NaN and the two infinities.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/edit_format.hpp"

namespace {

using quorl::platform::FmtItem;
using quorl::platform::formatRecords;

struct Item {
  char kind = 'I';  // I, R or A
  std::int32_t i = 0;
  double r = 0.0;
  std::string text;  // the R literal or the A text
};

struct EditCase {
  int line = 0;  // line of the CASE in the table
  std::string layout;
  std::vector<Item> items;
  std::vector<std::string> records;
  bool leaveOpen = false;
};

struct Table {
  std::vector<EditCase> cases;
  std::string error;  // empty when the whole table was read
};

std::string tablePath() { return std::string(QUORL_TEST_DATA_DIR) + "/edit_cases.txt"; }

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

// The text between the brackets of "<tag> [<text>]".
bool bracketed(const std::string& line, std::size_t tagLen, std::string& out) {
  if (line.size() < tagLen + 3 || line[tagLen] != ' ' || line[tagLen + 1] != '[' ||
      line.back() != ']')
    return false;
  out = line.substr(tagLen + 2, line.size() - tagLen - 3);
  return true;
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
  bool inCase = false;
  EditCase c;
  auto bad = [&](const std::string& why) {
    t.error = tablePath() + ":" + std::to_string(n) + ": " + why + ": " + line;
    return t;
  };
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("CASE ", 0) == 0) {
      if (inCase) return bad("CASE inside a case");
      c = EditCase{};
      c.line = n;
      c.layout = line.substr(5);
      inCase = true;
      continue;
    }
    if (!inCase) return bad("line outside a case");
    if (line == "END") {
      if (c.records.empty()) return bad("case without records");
      t.cases.push_back(std::move(c));
      inCase = false;
    } else if (line == "OPEN") {
      c.leaveOpen = true;
    } else if (line.rfind("OUT ", 0) == 0) {
      std::string rec;
      if (!bracketed(line, 3, rec)) return bad("malformed OUT");
      c.records.push_back(std::move(rec));
    } else if (line.rfind("A ", 0) == 0) {
      Item it;
      it.kind = 'A';
      if (!bracketed(line, 1, it.text)) return bad("malformed A");
      c.items.push_back(std::move(it));
    } else if (line.rfind("I ", 0) == 0) {
      Item it;
      it.kind = 'I';
      it.text = line.substr(2);
      auto r = std::from_chars(it.text.data(), it.text.data() + it.text.size(), it.i);
      if (r.ec != std::errc() || r.ptr != it.text.data() + it.text.size())
        return bad("malformed I");
      c.items.push_back(std::move(it));
    } else if (line.rfind("R ", 0) == 0) {
      Item it;
      it.kind = 'R';
      it.text = line.substr(2);
      if (!parseReal(it.text, it.r)) return bad("malformed R");
      c.items.push_back(std::move(it));
    } else {
      return bad("unknown line");
    }
  }
  if (inCase) return bad("table ends inside a case");
  return t;
}

const Table& table() {
  static const Table t = readTable();
  return t;
}

std::vector<EditCase> tableCases() { return table().cases; }

std::string describe(const EditCase& c) {
  std::ostringstream os;
  os << "table line " << c.line << "\n  layout: " << c.layout << "\n  items:";
  if (c.items.empty()) os << " (none)";
  for (const auto& it : c.items) {
    if (it.kind == 'A')
      os << " A[" << it.text << "]";
    else
      os << ' ' << it.kind << ' ' << it.text;
  }
  return os.str();
}

std::string showRecords(const std::vector<std::string>& recs, bool open) {
  std::string s;
  for (const auto& r : recs) s += "\n    [" + r + "]";
  if (recs.empty()) s += "\n    (no record)";
  if (open) s += "\n    (left open)";
  return s;
}

// How gtest names a case in its own messages.
void PrintTo(const EditCase& c, std::ostream* os) { *os << "line " << c.line << ": " << c.layout; }

class EditFormatReference : public ::testing::TestWithParam<EditCase> {};

TEST(EditFormatReferenceTable, ReadsCompletely) {
  EXPECT_EQ(table().error, "");
  EXPECT_FALSE(table().cases.empty()) << "no cases in " << tablePath();
}

TEST_P(EditFormatReference, MatchesGfortran) {
  const EditCase& c = GetParam();
  std::vector<FmtItem> items;
  for (const auto& it : c.items) {
    switch (it.kind) {
      case 'I': items.emplace_back(it.i); break;
      case 'R': items.emplace_back(it.r); break;
      default: items.emplace_back(std::string_view(it.text)); break;
    }
  }
  quorl::platform::FormattedOutput out;
  try {
    out = formatRecords(c.layout, items);
  } catch (const std::exception& e) {
    FAIL() << describe(c) << "\n  expected:" << showRecords(c.records, c.leaveOpen)
           << "\n  threw: " << e.what();
  }
  EXPECT_TRUE(out.records == c.records && out.leaveOpen == c.leaveOpen)
      << describe(c) << "\n  expected:" << showRecords(c.records, c.leaveOpen)
      << "\n  actual:" << showRecords(out.records, out.leaveOpen);
}

INSTANTIATE_TEST_SUITE_P(Gfortran, EditFormatReference, ::testing::ValuesIn(tableCases()),
                         [](const ::testing::TestParamInfo<EditCase>& p) {
                           return "line" + std::to_string(p.param.line);
                         });

}  // namespace
