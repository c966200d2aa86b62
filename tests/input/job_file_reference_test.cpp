// The codes and ranges of the job-file reference (docs/job-file.md) kept in
// step with the checks of the input reader.
//
// kChecks below has one entry per check of the reader (a call of
// within, code, count, countAtMost, magnitude or refuse in
// src/input/readinp*.cpp),
// named by the bound it checks against: a constant of model/input_bounds
// (kPositive), a table capacity of model/input.hpp (NLCASE), or what the
// call writes in its place (a literal count, Count{...}, refuse).  The
// allowed values of an entry are formed from the compiled bound itself, so
// a changed number changes them.  Three tests hold the reference and the
// reader together:
// - every field of an entry has its row in the reference, whose last cell
//   (the allowed values) shows the entry's values in code type;
// - every value in code type in the last cell of a field's row is one of
//   the reader's checks of that field (the reference claims no check the
//   reader does not make);
// - the checks of the reader's source are those of kChecks, bound by bound,
//   and every bound declared in model/input_bounds.hpp is among them (a
//   check or a bound added to the reader fails here until the reference
//   and this table show it).
// The status file is held to the reference of the reports
// (docs/reports.md) the same way: every record of report/status_file.hpp
// shows its texts in the section "Status lines", the header's list holds
// every record it declares, and every write to the status file in src/
// writes one of them (a status text added anywhere fails here until the
// reference shows it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/input.hpp"
#include "model/input_bounds.hpp"
#include "report/status_file.hpp"
#include "support/temp_dir.hpp"

namespace quorl::input {
namespace {

namespace fs = std::filesystem;
namespace b = model::bounds;
namespace cap = model::cap;

fs::path sourceDir() { return fs::path(QUORL_TEST_DATA_DIR) / ".." / ".."; }

// The notation of the reference, with the numbers as the reader's messages
// write them (1E+12, 1E-09, 9999).
std::string number(double x) {
  std::array<char, 32> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x);
  std::string s(buf.data(), r.ptr);
  for (auto& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::string allowed(const b::Count& c) {
  if (c.high == b::kNoLimit) return std::to_string(c.low) + " or more";
  return std::to_string(c.low) + " to " + std::to_string(c.high);
}

std::string allowed(const b::Range& r) {
  const bool upper = r.high != b::kNoUpperLimit;
  if (r.lowOpen) return "above " + number(r.low) + (upper ? " to " + number(r.high) : "");
  return number(r.low) + (upper ? " to " + number(r.high) : " or more");
}

std::string allowed(const b::Magnitude& m) { return number(m.low) + " to " + number(m.high) + " in magnitude"; }

std::string allowed(const b::Codes& c) {
  std::string s;
  for (int k = 0; k < c.n; ++k) s += (k ? ", " : "") + std::to_string(c.values[static_cast<std::size_t>(k)]);
  return s;
}

// A count of records: 0 to the capacity of its table.
std::string upTo(int capacity) { return allowed(b::Count{0, capacity}); }
std::string atMost(int high) { return "at most " + std::to_string(high); }

struct Check {
  std::string bound;                // how the reader's call names its bound
  std::string values;               // the allowed values in the reference's notation
  std::vector<std::string> fields;  // the fields the check covers, as the reference names them
};

const std::vector<Check>& checks() {
  static const std::vector<Check> k{
      // Options and cap.
      {"kAnalysisType", allowed(b::kAnalysisType), {"OPTREC(2)"}},
      {"kExtent", allowed(b::kExtent), {"CAPDIM(1)"}},
      {"kExtent", allowed(b::kExtent), {"CAPDIM(2)"}},
      {"kExtent", allowed(b::kExtent), {"CAPDIM(3)"}},
      {"kPositiveLength", allowed(b::kPositiveLength), {"CAPDIM(3)"}},  // an embedded cap
      {"kCapModel", allowed(b::kCapModel), {"ICAPSPR"}},
      {"kCapSegments", allowed(b::kCapSegments), {"NCAPINC"}},
      {"kElements", allowed(b::kElements), {"FCNEL(1)"}},
      {"kElements", allowed(b::kElements), {"FCNEL(2)"}},
      {"kModulus", allowed(b::kModulus), {"FCMAT(1)"}},
      // The plate of a flexible cap in three dimensions.
      {"kPositiveLength", allowed(b::kPositiveLength), {"CAPDIM(1)"}},
      {"kPositiveLength", allowed(b::kPositiveLength), {"CAPDIM(2)"}},
      {"kPositiveLength", allowed(b::kPositiveLength), {"CAPDIM(3)"}},
      {"refuse", "above -1 and below 1", {"FCMAT(2)"}},
      {"refuse", "at most " + std::to_string(b::kMaxPlateNodes) + " nodes", {"FCNEL(1)", "FCNEL(2)"}},
      {"refuse", "a front of at most " + std::to_string(b::kMaxPlateFront) + " variables", {"FCNEL(1)", "FCNEL(2)"}},
      {"refuse", "within -" + number(b::kMaxPlateCoordinate) + " to " + number(b::kMaxPlateCoordinate),
       {"FCOFF(1)", "FCOFF(2)"}},
      // Load cases and combinations: the control values are checked by
      // one call for both.
      {"NLCASE", upTo(cap::NLCASE), {"NLCASE"}},
      {"kThreads", allowed(b::kThreads), {"LCINT(i,3)", "CMINT(m,3)"}},
      {"kLoading", allowed(b::kLoading), {"LCINT(i,4)", "CMINT(m,4)"}},
      {"kCycles", allowed(b::kCycles), {"LCINT(i,5)", "CMINT(m,5)"}},
      {"kIterations", allowed(b::kIterations), {"LCINT(i,6)", "CMINT(m,6)"}},
      {"kPileIterations", allowed(b::kPileIterations), {"LCINT(i,7)", "CMINT(m,7)"}},
      // The two load increments are checked by one call for each bound.
      {"kLoadIncrement", allowed(b::kLoadIncrement), {"LCREAL(i,3)", "CMREAL(m,3)", "LCREAL(i,4)", "CMREAL(m,4)"}},
      {"kPlateLoadIncrement", allowed(b::kPlateLoadIncrement),
       {"LCREAL(i,3)", "CMREAL(m,3)", "LCREAL(i,4)", "CMREAL(m,4)"}},
      {"refuse", "at most " + std::to_string(b::kMaxLoadSteps) + " load steps",
       {"LCREAL(i,3)", "CMREAL(m,3)", "LCREAL(i,4)", "CMREAL(m,4)"}},
      {"refuse", "0 in a three-dimensional job with a flexible cap", {"LCINT(i,9)"}},
      {"NCONC", upTo(cap::NCONC), {"LCINT(i,15)"}},
      {"NDIST", upTo(cap::NDIST), {"LCINT(i,16)"}},
      {"NINC", upTo(cap::NINC), {"LCINT(i,17)"}},
      // The levels and the parameters of a stiffness estimation.
      {"kLevelFactor", allowed(b::kLevelFactor), {"LCINC(i,1..n)"}},
      {"kTargetLevelFactor", allowed(b::kTargetLevelFactor), {"LCINC(i,1..n)"}},
      {"kEstimationBasis", allowed(b::kEstimationBasis), {"LCINC(i,n+1)"}},
      {"kTargetDof", atMost(b::kTargetDof.high), {"LCINC(i,n+2)"}},  // the total-load basis
      {"kTargetDof", allowed(b::kTargetDof), {"LCINC(i,n+2)"}},
      {"kTargetDof2D", allowed(b::kTargetDof2D), {"LCINC(i,n+2)"}},
      {"kTargetDeflection", allowed(b::kTargetDeflection), {"LCINC(i,n+3..n+8)"}},
      {"kSearchIterations", allowed(b::kSearchIterations), {"LCINC(i,n+10)"}},
      {"NLCOMB", upTo(cap::NLCOMB), {"NLCOMB"}},
      {"NMEMB", atMost(cap::NMEMB), {"CMINT(m,8)"}},
      {"NDLSET", upTo(cap::NDLSET), {"NDLSET"}},
      {"NDLPT", upTo(cap::NDLPT), {"NDLPT(s)"}},
      // Pile group: the references and the head of both forms of a row are
      // checked by one call each.
      {"NPILES", upTo(cap::NPILES), {"NGRP2D"}},
      {"NPILES", upTo(cap::NPILES), {"NGRP3D"}},
      {"kConnection", allowed(b::kConnection), {"GRP2DI(r,1)"}},
      {"kConnection", allowed(b::kConnection), {"GRP3DI(r,1)"}},
      {"kConnection", allowed(b::kConnection), {"GRP3DI(r,2)"}},
      {"kPilesOfARow", allowed(b::kPilesOfARow), {"GRP2DI(r,2)"}},
      {"kPileProperty", allowed(b::kPileProperty), {"GRP2DI(r,3)", "GRP3DI(r,3)"}},
      {"kPyCurveSet", allowed(b::kPyCurveSet), {"GRP2DI(r,4)", "GRP3DI(r,4)"}},
      {"kHeadCurve", allowed(b::kHeadCurve), {"GRP2DI(r,5)", "GRP3DI(r,5)"}},
      {"kHeadCurve", allowed(b::kHeadCurve), {"GRP3DI(r,6)"}},
      {"kDepthFactorSet", allowed(b::kDepthFactorSet), {"GRP2DI(r,6)", "GRP3DI(r,7)"}},
      {"kPositive", allowed(b::kPositive), {"GRP2DA(r,4)", "GRP3DA(r,4)", "GRP3DA(r,6)"}},
      {"kLength", allowed(b::kLength), {"GRP2DB(r,1)", "GRP2DB(r,2)", "GRP2DB(r,4)", "GRP3DB(r,1..3)", "GRP3DB(r,6)"}},
      // Pile properties and cross sections.
      {"NPROP", upTo(cap::NPROP), {"NPROPIN"}},
      {"NSEC", upTo(cap::NSEC), {"PROPIN(p,2)"}},
      {"100", upTo(100), {"PROPIN(p,3)"}},
      {"kPositiveLength", allowed(b::kPositiveLength), {"PROPLIN(p)"}},
      {"kPileType", allowed(b::kPileType), {"PROPIN(p,4)"}},
      {"kLength", allowed(b::kLength), {"SECFRIN(p,k)"}},
      {"kLength", allowed(b::kLength), {"SECTOIN(p,k)"}},
      {"kModulus", allowed(b::kModulus), {"SECEIN(p,k)"}},
      {"NXSEC", upTo(cap::NXSEC), {"NXSEC"}},
      {"kExtent", allowed(b::kExtent), {"XSPROP(i,1)"}},
      {"kExtent", allowed(b::kExtent), {"XSPROP(i,19)"}},
      // Soil layers.
      {"NLAYER", upTo(cap::NLAYER), {"NLAYIN"}},
      {"kLength", allowed(b::kLength), {"LAYVAL(l,0)"}},
      {"kLength", allowed(b::kLength), {"LAYVAL(l,1)"}},
      {"kPositiveLength", allowed(b::kPositiveLength), {"LAYVAL(l,1)"}},  // the thickness
      {"NLAYROW", upTo(cap::NLAYROW), {"LAYNROW(l)"}},
      {"NLAYVAL", atMost(cap::NLAYVAL), {"LAYNVAL(l)"}},
      // The optional sections; TABLES H and I are read by one routine.
      {"NPYPRT", upTo(cap::NPYPRT), {"NPYPRT"}},
      {"NPPY", atMost(cap::NPPY), {"PPNY(r)"}},
      {"NPYSET", upTo(cap::NPYSET), {"NPYSIN"}},
      {"NPYCRV", upTo(cap::NPYCRV), {"PYCNIN(s,0)"}},
      {"NPYPT", upTo(cap::NPYPT), {"PYCNIN(s,k)"}},
      {"NLSCRV", upTo(cap::NLSCRV), {"NLSIN", "NTRIN"}},
      {"NLSPT", upTo(cap::NLSPT), {"LSNPIN(j)", "TRNPIN(j)"}},
      {"NMPSET", upTo(cap::NMPSET), {"NMPIN"}},
      {"NMPCRV", upTo(cap::NMPCRV), {"MPNCIN(s,0)"}},
      {"NMPPT", upTo(cap::NMPPT), {"MPNCIN(s,k)"}},
      {"NRFSET", upTo(cap::NRFSET), {"NRFSET"}},
      {"NRFPT", upTo(cap::NRFPT), {"RFNPT(s)"}},
      {"NSMOV", upTo(cap::NSMOV), {"NSMOV"}},
      {"Count{1, kNoLimit}", allowed(b::Count{1, b::kNoLimit}), {"NGRSTA"}},
      {"NGRLIST", upTo(cap::NGRLIST), {"NGRY"}},
      {"NGRLIST", upTo(cap::NGRLIST), {"NGRZ"}},
  };
  return k;
}

// ---------------------------------------------------------------------------
// The reference's tables.

std::vector<std::string> cellsOf(const std::string& row) {
  std::vector<std::string> cells;
  std::size_t at = 1;
  while (at < row.size()) {
    const auto bar = row.find('|', at);
    if (bar == std::string::npos) break;
    cells.push_back(row.substr(at, bar - at));
    at = bar + 1;
  }
  return cells;
}

std::vector<std::string> codeSpans(const std::string& text) {
  std::vector<std::string> spans;
  for (std::size_t at = text.find('`'); at != std::string::npos;) {
    const auto end = text.find('`', at + 1);
    if (end == std::string::npos) break;
    spans.push_back(text.substr(at + 1, end - at - 1));
    at = text.find('`', end + 1);
  }
  return spans;
}

// The fields of the reference's tables with the code values of the last
// cell of their rows ("allowed"): a value in code type that begins with an
// upper-case letter names a field, not a value.
struct FieldRow {
  int line;
  std::vector<std::string> values;
};

std::multimap<std::string, FieldRow> referenceRows() {
  std::multimap<std::string, FieldRow> rows;
  const std::string text = test::readFile(sourceDir() / "docs" / "job-file.md");
  std::size_t begin = 0;
  for (int line = 1; begin < text.size(); ++line) {
    auto end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string row = text.substr(begin, end - begin);
    begin = end + 1;
    if (!row.starts_with("| ")) continue;
    const auto cells = cellsOf(row);
    if (cells.size() < 3) continue;
    std::vector<std::string> values;
    for (const auto& v : codeSpans(cells.back()))
      if (!v.empty() && !(v[0] >= 'A' && v[0] <= 'Z')) values.push_back(v);
    for (const auto& field : codeSpans(cells.front())) rows.emplace(field, FieldRow{line, values});
  }
  return rows;
}

TEST(JobFileReference, ShowsEveryCheckOfTheReaderWithItsValues) {
  const auto rows = referenceRows();
  ASSERT_FALSE(rows.empty()) << "docs/job-file.md has no field tables";
  for (const Check& c : checks())
    for (const auto& field : c.fields) {
      const auto [first, last] = rows.equal_range(field);
      EXPECT_TRUE(first != last) << "docs/job-file.md has no row for " << field << " (reader's bound " << c.bound << ")";
      for (auto it = first; it != last; ++it) {
        const auto& v = it->second.values;
        EXPECT_TRUE(std::find(v.begin(), v.end(), c.values) != v.end())
            << "docs/job-file.md:" << it->second.line << ": the allowed values of " << field << " lack `" << c.values
            << "` (the reader's bound " << c.bound << ")";
      }
    }
}

TEST(JobFileReference, ClaimsNoCheckTheReaderDoesNotMake) {
  std::set<std::pair<std::string, std::string>> made;
  for (const Check& c : checks())
    for (const auto& field : c.fields) made.emplace(field, c.values);
  for (const auto& [field, row] : referenceRows())
    for (const auto& v : row.values)
      EXPECT_TRUE(made.contains({field, v}))
          << "docs/job-file.md:" << row.line << ": " << field << " shows `" << v
          << "`, which is no check of the reader's (or kChecks of this test lacks it)";
}

// The worked examples of the reference are the jobs of examples/.
TEST(JobFileReference, NamesEveryExample) {
  const std::string text = test::readFile(sourceDir() / "docs" / "job-file.md");
  int examples = 0;
  for (const auto& e : fs::directory_iterator(sourceDir() / "examples")) {
    if (e.path().extension() != ".inp") continue;
    ++examples;
    const std::string name = "`examples/" + e.path().filename().string() + "`";
    EXPECT_NE(text.find(name), std::string::npos) << "docs/job-file.md does not name " << name;
  }
  EXPECT_GT(examples, 0) << "no jobs in examples/";
}

// ---------------------------------------------------------------------------
// The reader's source.

// The text of a call's arguments from just after its opening parenthesis,
// string literals skipped.
std::string argumentsAt(const std::string& s, std::size_t open) {
  int depth = 1;
  std::size_t j = open;
  for (; j < s.size() && depth > 0; ++j) {
    if (s[j] == '"') {
      for (++j; j < s.size() && s[j] != '"'; ++j)
        if (s[j] == '\\') ++j;
    } else if (s[j] == '(') {
      ++depth;
    } else if (s[j] == ')') {
      --depth;
    }
  }
  return s.substr(open, j - open - 1);
}

// The second argument of a call at the outer level.
std::string secondArgument(const std::string& args) {
  int depth = 0;
  std::size_t start = std::string::npos;
  for (std::size_t j = 0; j < args.size(); ++j) {
    const char c = args[j];
    if (c == '(' || c == '{') ++depth;
    if (c == ')' || c == '}') --depth;
    if (c == ',' && depth == 0) {
      if (start != std::string::npos) return args.substr(start, j - start);
      start = j + 1;
    }
  }
  return start == std::string::npos ? std::string() : args.substr(start);
}

std::string trimmed(std::string s) {
  const auto a = s.find_first_not_of(" \n");
  const auto e = s.find_last_not_of(" \n");
  return a == std::string::npos ? std::string() : s.substr(a, e - a + 1);
}

// How a check names its bound, as the entries of kChecks do.
std::string boundOf(const std::string& call, const std::string& args) {
  static const std::regex count(R"(bounds::Count\{[^}]*\})"), constant(R"(bounds::(k\w+))"), capacity(R"(cap::(N\w+))");
  if (call == "refuse") return "refuse";
  std::smatch m;
  if (std::regex_search(args, m, count)) {
    std::string s = m.str();
    for (const std::string prefix : {"model::bounds::", "bounds::"})
      for (auto at = s.find(prefix); at != std::string::npos; at = s.find(prefix)) s.erase(at, prefix.size());
    return s;
  }
  if (std::regex_search(args, m, constant) || std::regex_search(args, m, capacity)) return m[1].str();
  return trimmed(secondArgument(args));
}

TEST(JobFileReference, KnowsEveryCheckOfTheReaderSource) {
  std::map<std::string, int> source;
  for (const char* file : {"readinp.cpp", "readinp_optional.cpp"}) {
    const std::string s = test::readFile(sourceDir() / "src" / "input" / file);
    ASSERT_FALSE(s.empty()) << file;
    static const std::regex call(R"(\bin\.(within|code|count|countAtMost|magnitude|refuse)\()");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), call); it != std::sregex_iterator(); ++it) {
      const auto open = static_cast<std::size_t>(it->position() + it->length());
      ++source[boundOf((*it)[1].str(), argumentsAt(s, open))];
    }
  }
  std::map<std::string, int> known;
  for (const Check& c : checks()) ++known[c.bound];
  for (const auto& [bound, n] : source)
    EXPECT_EQ(known[bound], n) << "the reader makes " << n << " checks against " << bound << ", kChecks knows "
                               << known[bound] << ": bring docs/job-file.md and kChecks in step";
  for (const auto& [bound, n] : known)
    EXPECT_TRUE(source.contains(bound)) << "kChecks knows " << n << " checks against " << bound
                                        << ", which the reader no longer makes";

  // Every bound of the table is checked somewhere, and so documented.
  const std::string table = test::readFile(sourceDir() / "src" / "model" / "input_bounds.hpp");
  static const std::regex declared(R"(inline constexpr (\w+) (k\w+)\{)");
  int declarations = 0;
  for (auto it = std::sregex_iterator(table.begin(), table.end(), declared); it != std::sregex_iterator(); ++it) {
    ++declarations;
    EXPECT_TRUE(known.contains((*it)[2].str())) << "model/input_bounds.hpp declares " << (*it)[2].str()
                                                << ", which no entry of kChecks shows";
  }
  EXPECT_GT(declarations, 0) << "no bounds found in model/input_bounds.hpp";
}


// ---------------------------------------------------------------------------
// The status file.

namespace sta = report::statusfile;

// The lines of the section "Status lines" of the reference of the reports.
std::vector<std::string> statusSection() {
  const std::string text = test::readFile(sourceDir() / "docs" / "reports.md");
  const auto begin = text.find("\n## Status lines\n");
  if (begin == std::string::npos) return {};
  const auto end = text.find("\n## ", begin + 1);
  std::vector<std::string> lines;
  const std::string section = text.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin - 1);
  for (std::size_t at = 0; at < section.size();) {
    auto eol = section.find('\n', at);
    if (eol == std::string::npos) eol = section.size();
    lines.push_back(section.substr(at, eol - at));
    at = eol + 1;
  }
  return lines;
}

// The literal texts of a layout, in order, without the blanks around them.
std::vector<std::string> textsOf(const platform::Layout& layout) {
  std::vector<std::string> texts;
  for (const auto& op : layout.ops()) {
    if (op.code != platform::Layout::Code::Text) continue;
    std::string t = trimmed(std::string(layout.text().substr(op.w, op.n)));
    if (!t.empty()) texts.push_back(std::move(t));
  }
  return texts;
}

// Whether one line shows the texts in their order.
bool showsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& texts) {
  for (const auto& line : lines) {
    std::size_t at = 0;
    bool all = true;
    for (const auto& t : texts) {
      at = line.find(t, at);
      if (at == std::string::npos) {
        all = false;
        break;
      }
      at += t.size();
    }
    if (all) return true;
  }
  return false;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string s;
  for (const auto& t : texts) s += (s.empty() ? "" : " ... ") + t;
  return s;
}

TEST(ReportsReference, ShowsEveryRecordOfTheStatusFile) {
  const auto lines = statusSection();
  ASSERT_FALSE(lines.empty()) << "docs/reports.md has no section \"## Status lines\"";
  for (const platform::Layout* record : sta::kRecords) {
    const auto texts = textsOf(*record);
    if (texts.empty()) continue;  // the title, and the envelope's line of texts below
    EXPECT_TRUE(showsInOrder(lines, texts))
        << "docs/reports.md, Status lines: no line shows the status-file record " << record->text() << " ("
        << joined(texts) << ")";
  }
  for (std::string_view text : sta::kEnvelopeTexts)
    EXPECT_TRUE(showsInOrder(lines, {trimmed(std::string(text))}))
        << "docs/reports.md, Status lines: no line shows the envelope text \"" << text << "\"";
  // An envelope's first line: its kind and its number, as they stand.
  for (std::string_view kind : {sta::kCaseEnvelope, sta::kCombinationEnvelope})
    for (std::string_view number : {sta::kMinimumNumber, sta::kMaximumNumber}) {
      const std::string line = std::string(kind) + std::string(number);
      EXPECT_TRUE(showsInOrder(lines, {line})) << "docs/reports.md, Status lines: no line shows \"" << line << "\"";
    }
}

// The list of the header holds every record and every text it declares.
TEST(ReportsReference, StatusFileListHoldsEveryRecord) {
  const std::string header = test::readFile(sourceDir() / "src" / "report" / "status_file.hpp");
  static const std::regex layout(R"(inline constexpr Layout (k\w+) =)");
  static const std::regex text(R"(inline constexpr std::string_view (k\w+) =)");
  const auto count = [&](const std::regex& r) {
    const auto n = std::distance(std::sregex_iterator(header.begin(), header.end(), r), std::sregex_iterator());
    return static_cast<std::size_t>(n);
  };
  const std::set<const platform::Layout*> records(sta::kRecords.begin(), sta::kRecords.end());
  EXPECT_EQ(records.size(), sta::kRecords.size()) << "report/status_file.hpp lists a record twice";
  EXPECT_EQ(count(layout), records.size()) << "report/status_file.hpp declares a record that kRecords does not list";
  EXPECT_EQ(count(text), sta::kEnvelopeTexts.size())
      << "report/status_file.hpp declares a text that kEnvelopeTexts does not list";
}

// Every write to the status file writes a record of the header's list and
// no text of its own.
TEST(ReportsReference, StatusFileIsWrittenFromTheListOnly) {
  int writes = 0;
  for (const auto& e : fs::recursive_directory_iterator(sourceDir() / "src")) {
    const auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".hpp") continue;
    const std::string s = test::readFile(e.path());
    for (auto at = s.find("unit::STATFILE"); at != std::string::npos; at = s.find("unit::STATFILE", at + 1)) {
      // The statement from the start of its line to its end.
      const auto line = s.rfind('\n', at);
      const auto begin = line == std::string::npos ? 0 : line + 1;
      const auto end = s.find(';', at);
      const std::string statement = s.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
      if (statement.find("write") == std::string::npos) continue;  // a list of units, the unit table
      ++writes;
      const std::string where = e.path().filename().string() + ": " + trimmed(statement).substr(0, 90);
      EXPECT_EQ(statement.find('"'), std::string::npos) << where << ": a text written to the status file in place";
      const bool named =
          statement.find("sta::k") != std::string::npos || statement.find("statusfile::k") != std::string::npos;
      EXPECT_TRUE(named) << where << ": no record of report/status_file.hpp";
    }
  }
  EXPECT_GT(writes, 0) << "no writes to the status file found in src/";
}

}  // namespace
}  // namespace quorl::input
