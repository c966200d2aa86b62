/*
 * Turns records of the input data file into caller-owned variables and refuses values that cannot
 * be used. Each read remembers the addresses of its items and the line each value came from, so a
 * later check of the same variable can name its line. A fault stores a two-line message in the job
 * and sets the caller's status. From then on reads and checks return false at once, so the first
 * fault is the one reported. A section header must be read before its records, because messages
 * quote the current section.
 */
#include "input/input_reader.hpp"

#include <charconv>
#include <cmath>

#include "report/report_texts.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"

namespace quorl::input {
namespace {

const char* kindText(platform::FreeTarget::Kind k) {
  switch (k) {
    case platform::FreeTarget::Int: return "AN INTEGER";
    case platform::FreeTarget::Real: return "A REAL NUMBER";
    case platform::FreeTarget::Text: return "A TEXT";
  }
  return "A VALUE";
}

bool beginsWithLetter(std::string_view s) {
  return !s.empty() && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// Changes ASCII letters only, so exponents and special values match the capitals of the messages:
// 1e-320 becomes 1E-320 and inf becomes INF.
std::string upper(std::string_view s) {
  std::string u(s);
  for (auto& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

}  // namespace

// Without a format, to_chars picks the shorter of fixed and exponent notation, fixed on a tie: 500
// stays 500, but 100000 becomes 1E+05. The longest result has 24 characters, so the buffer holds
// any double. No terminator is written; r.ptr marks the end.
std::string realText(double x) {
  std::array<char, 32> b{};
  const auto r = std::to_chars(b.data(), b.data() + b.size(), x);
  return upper(std::string_view(b.data(), static_cast<std::size_t>(r.ptr - b.data())));
}

// The general format drops trailing zeros, so 1e30 in 6 digits gives 1E+30. The buffer has room
// for up to 25 significant digits.
std::string realText(double x, int digits) {
  std::array<char, 32> b{};
  const auto r = std::to_chars(b.data(), b.data() + b.size(), x, std::chars_format::general, digits);
  return upper(std::string_view(b.data(), static_cast<std::size_t>(r.ptr - b.data())));
}

namespace {

std::string rangeText(const model::bounds::Range& r) { return realText(r.low) + " TO " + realText(r.high); }

}  // namespace

// The message goes with the final status on the runtime file.
void InputReader::fail(const std::string& where, const std::string& what) {
  // Assignment replaces any earlier detail, so the message starts with exactly these two lines;
  // note() may append more.
  job_.faultDetail = {"    " + where, "    " + what};
  status_ = status::INPUT_ERROR;
}

bool InputReader::header(std::string_view section) {
  if (!ok()) return false;
  // Set before the line is read, so that a missing header is reported under the section it should
  // have opened.
  section_ = upper(section);
  std::string line;
  if (!textLine(line, "THE HEADER LINE")) return false;
  job_.io.write(unit::RUNFILE, R"((5X,"READING ",A80))", {std::string_view(line)});
  return true;
}

bool InputReader::textLine(std::string& out, std::string_view record) {
  if (!ok()) return false;
  auto r = job_.io.readText(unit::INPFILE, 80, out);
  if (r.ok()) {
    // The reader's current line number stands in when the result carries no line.
    lastLine_ = r.line ? r.line : job_.io.lineNumber(unit::INPFILE);
    return true;
  }
  fail(std::string(texts::kInputEnds) + std::to_string(job_.io.lineNumber(unit::INPFILE)) +
           ", SECTION " + section_,
       std::string(record) + " IS MISSING");
  return false;
}

bool InputReader::read(std::string_view record, std::span<const platform::FreeTarget> items) {
  if (!ok()) return false;
  // A list of more than kMaxItems values is still read, but without line tracking: the null
  // pointer keeps the reader off itemLines_, and later checks fall back to the last line.
  nItems_ = items.size() <= kMaxItems ? items.size() : 0;
  auto r = job_.io.readFree(unit::INPFILE, items, nItems_ ? itemLines_.data() : nullptr);
  for (std::size_t k = 0; k < nItems_; ++k) items_[k] = items[k].p;
  lastLine_ = job_.io.lineNumber(unit::INPFILE);
  if (r.ok()) return true;
  const std::span<const platform::FreeTarget> list = items;
  // r.item counts from 1, so item 3 gives k = 2, which is both the index of the faulty value and
  // the number of values before it. A position outside the list gives 0.
  const std::size_t k = r.item >= 1 && static_cast<std::size_t>(r.item) <= list.size()
                            ? static_cast<std::size_t>(r.item - 1)
                            : 0;
  // An empty list is a valid read that only takes a line, so there is no kind to name.
  const std::string expected = list.empty() ? std::string("A LINE") : kindText(list[k].kind);
  const std::string item = "RECORD " + std::string(record) + ", VALUE " + std::to_string(r.item) + ": ";
  switch (r.code) {
    case platform::ReadResult::End:
      fail(std::string(texts::kInputEnds) + std::to_string(r.line) + ", SECTION " + section_,
           item + expected + " IS MISSING");
      break;
    case platform::ReadResult::BadValue: {
      const std::string where = std::string(texts::kInputLine) + std::to_string(r.line) + ", SECTION " + section_;
      // The value before the bad one came from an earlier line: the values
      // of the record ran out with that line, and the bad value begins the
      // next one (a value it can take would have been read on silently).
      const long before = k >= 1 && nItems_ > 0 ? itemLines_[k - 1] : 0;
      if (before > 0 && before < r.line)
        fail(where, "RECORD " + std::string(record) + " ENDS ON LINE " + std::to_string(before) + " AFTER " +
                        std::to_string(k) + " OF ITS " + std::to_string(list.size()) + " VALUES; LINE " +
                        std::to_string(r.line) + " BEGINS WITH \"" + r.value + "\", NOT " + expected);
      else if (before > 0 && beginsWithLetter(r.value))
        // A word on the line of the record's last value: often a comment
        // after a record one value short, which the reader cannot tell from
        // a mistyped value; the count of the values before it says which.
        fail(where, item + expected + " WAS EXPECTED, FOUND \"" + r.value + "\"; THE RECORD HOLDS " +
                        std::to_string(k) + " OF ITS " + std::to_string(list.size()) + " VALUES BEFORE THAT WORD");
      else
        fail(where, item + expected + " WAS EXPECTED, FOUND \"" + r.value + "\"");
      break;
    }
    default:
      fail("INPUT DATA FILE CANNOT BE READ, SECTION " + section_, "RECORD " + std::string(record));
      break;
  }
  return false;
}

// Matches by address, not by value, which is why the checks take references. A local copy or
// computed value, such as a layer thickness, matches nothing and is reported on the line of the
// last read.
long InputReader::lineOf(const void* item) const {
  for (std::size_t k = 0; k < nItems_; ++k)
    if (items_[k] == item && itemLines_[k] > 0) return itemLines_[k];
  return lastLine_;
}

bool InputReader::refuse(const void* item, const std::string& what) { return refuseAt(lineOf(item), what); }

// Returns false in both cases, so a caller can return its result directly. An earlier fault is
// kept.
bool InputReader::refuseAt(long line, const std::string& what) {
  if (!ok()) return false;
  fail(std::string(texts::kInputLine) + std::to_string(line) + ", SECTION " + section_, what);
  return false;
}

// The guard is the reverse of the other methods: a note is dropped unless a fault is already set.
void InputReader::note(const std::string& line) {
  if (!ok()) job_.faultDetail.push_back("    " + line);
}

bool InputReader::count(const std::int32_t& n, std::int32_t high, std::string_view name) {
  return within(n, model::bounds::Count{0, high}, name);
}

bool InputReader::countAtMost(const std::int32_t& n, std::int32_t high, std::string_view name) {
  if (!ok()) return false;
  if (n <= high) return true;
  return refuse(&n, std::string(name) + " = " + std::to_string(n) + " IS ABOVE " + std::to_string(high));
}

bool InputReader::code(const std::int32_t& v, const model::bounds::Codes& codes, std::string_view name) {
  if (!ok()) return false;
  if (codes.has(v)) return true;
  return refuse(&v, std::string(name) + " = " + std::to_string(v) + ", THE CODES ARE " + std::string(codes.text));
}

// A real that stands for a code must equal the code.
bool InputReader::code(const double& v, const model::bounds::Codes& codes, std::string_view name) {
  if (!ok()) return false;
  // The comparison is exact: 1.0 matches code 1, while 1.5 and NaN match none.
  for (int k = 0; k < codes.n; ++k)
    if (v == static_cast<double>(codes.values[static_cast<std::size_t>(k)])) return true;
  return refuse(&v, std::string(name) + " = " + realText(v) + ", THE CODES ARE " + std::string(codes.text));
}

bool InputReader::within(const std::int32_t& v, const model::bounds::Count& range, std::string_view name) {
  if (!ok()) return false;
  if (v >= range.low && v <= range.high) return true;
  const std::string allowed = range.high == model::bounds::kNoLimit
                                  ? " IS BELOW " + std::to_string(range.low)
                                  : " IS OUTSIDE " + std::to_string(range.low) + " TO " + std::to_string(range.high);
  const std::string why = range.why.empty() ? std::string() : ": " + std::string(range.why);
  return refuse(&v, std::string(name) + " = " + std::to_string(v) + allowed + why);
}

bool InputReader::within(const double& v, const model::bounds::Range& range, std::string_view name) {
  if (!ok()) return false;
  // NaN fails either comparison, so it is refused with the wording for the lower limit.
  const bool aboveLow = range.lowOpen ? v > range.low : v >= range.low;
  if (aboveLow && v <= range.high) return true;
  const bool upperLimit = range.high != model::bounds::kNoUpperLimit;
  // With limits 0 to 100, 150 is reported as outside 0 to 100. If the low end is open, it is
  // reported as above 100 instead, since the range wording would suggest that 0 is allowed; 0
  // itself then must be greater than 0.
  std::string allowed = aboveLow        ? (upperLimit && !range.lowOpen ? " IS OUTSIDE " + rangeText(range)
                                                                        : " IS ABOVE " + realText(range.high))
                        : range.lowOpen ? " MUST BE GREATER THAN " + realText(range.low)
                        : upperLimit    ? " IS OUTSIDE " + rangeText(range)
                                        : " IS BELOW " + realText(range.low);
  if (!range.why.empty()) allowed += ": " + std::string(range.why);
  return refuse(&v, std::string(name) + " = " + realText(v) + allowed);
}

bool InputReader::magnitude(const double& v, const model::bounds::Magnitude& range, std::string_view name) {
  return magnitude(v, lineOf(&v), range, name);
}

// Takes the line from the caller because lineOf() knows only the items of the last read.
bool InputReader::magnitude(const double& v, long line, const model::bounds::Magnitude& range,
                            std::string_view name) {
  if (!ok()) return false;
  // The sign is ignored, so -5 and 5 are judged alike; NaN fails both comparisons and is refused.
  const double a = std::fabs(v);
  if (a >= range.low && a <= range.high) return true;
  std::string what = std::string(name) + " = " + realText(v) + " IS OUTSIDE " + realText(range.low) + " TO " +
                     realText(range.high) + " IN MAGNITUDE";
  if (!range.why.empty()) what += ": " + std::string(range.why);
  return refuseAt(line, what);
}

}  // namespace quorl::input
