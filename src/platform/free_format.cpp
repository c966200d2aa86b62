/*
 * Reads free-format numbers and item lists, and writes item lists as records. readFree takes
 * tokens from a Scanner, which pulls lines from the LineSource as it needs them, and passes each
 * value to assign, which converts it with parseFreeInt or parseFreeReal. The fixed-column reader
 * uses the same two parsers and removes blanks first, because they accept none. Items are stored
 * as they are read, so a read that fails keeps those stored before the fault.
 */
#include "platform/free_format.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace quorl::platform {

// The whole text must be an optional sign and decimal digits; v is assigned only on success.
bool parseFreeInt(std::string_view s, std::int32_t& v) {
  if (s.empty()) return false;
  std::size_t i = 0;
  bool neg = false;
  if (s[0] == '+' || s[0] == '-') {
    neg = s[0] == '-';
    i = 1;
  }
  if (i == s.size()) return false;
  long long acc = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    acc = acc * 10 + (s[i] - '0');
    // The bound is one above the int32 maximum so that -2147483648 gets through; the range check
    // after the sign is applied refuses +2147483648. Stopping here also keeps acc from overflowing
    // on a long run of digits.
    if (acc > 2147483648LL) return false;
  }
  if (neg) acc = -acc;
  if (acc < std::numeric_limits<std::int32_t>::min() || acc > std::numeric_limits<std::int32_t>::max())
    return false;
  v = static_cast<std::int32_t>(acc);
  return true;
}

bool parseFreeReal(std::string_view s, double& v) {
  // [sign] (digits [. [digits]] | . digits) [ (E|D|Q) [sign] digits | sign digits ]
  // The value in the form from_chars reads, at most one character longer
  // than s (an exponent of a sign alone gains its letter), formed in a
  // room on the stack unless the text is long.
  char small[64];
  std::string large;
  // At most 63 characters plus the one that may be added fill small exactly; longer texts go to
  // large.
  char* const t = s.size() < sizeof small ? small : (large.resize(s.size() + 1), large.data());
  std::size_t n = 0;
  const auto put = [&](char c) { t[n++] = c; };
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    // A leading plus is dropped because from_chars does not accept one.
    if (s[i] == '-') put('-');
    ++i;
  }
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    put(s[i++]);
    ++digits;
  }
  if (i < s.size() && s[i] == '.') {
    put('.');
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      put(s[i++]);
      ++digits;
    }
  }
  if (digits == 0) return false;
  if (i < s.size()) {
    char c = s[i];
    bool letter = c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q';
    if (letter) ++i;
    else if (c != '+' && c != '-') return false;
    // Every exponent form is rewritten with e: 1.5D+3 becomes 1.5e+3, and 1.5-3 becomes 1.5e-3,
    // which is 0.0015.
    put('e');
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) put(s[i++]);
    std::size_t ed = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      put(s[i++]);
      ++ed;
    }
    if (ed == 0 || i != s.size()) return false;
  }
  double out = 0;
  auto r = std::from_chars(t, t + n, out);
  // A value beyond the range of a double comes back as an error code, and v then keeps its old
  // value.
  if (r.ec != std::errc() || r.ptr != t + n || !std::isfinite(out)) return false;
  v = out;
  return true;
}

namespace {

struct Token {
  enum Kind { Value, Null, Slash } kind = Value;
  std::string text;
  bool quoted = false;
  long repeat = 1;       // r of r*v and r*; 0 for a count that is not valid
  std::string raw;       // the value as it stands in the line, for messages
  long line = 0;
};

// Splits the input into tokens, holding one line at a time with pos_ as the next character to look
// at. start must succeed before next is called.
class Scanner {
 public:
  explicit Scanner(LineSource& src) : src_(src) {}

  // Starts the read on a new line.
  bool start() { return nextLine(); }

  // The next token; false at the end of the file.
  bool next(Token& tok) {
    while (true) {
      skipBlanks();
      if (pos_ >= line_.size()) {
        if (!nextLine()) return false;
        continue;
      }
      tok = Token{};
      tok.line = src_.lineNumber();
      char c = line_[pos_];
      if (c == ',') {
        ++pos_;
        // In "1,,3" the first comma ends the 1 and the second yields a null. The flag survives a
        // line change, so a comma opening the next line still ends the value before it.
        if (afterValue_) {
          // The comma that ends the previous value.
          afterValue_ = false;
          continue;
        }
        tok.kind = Token::Null;
        return true;
      }
      if (c == '/') {
        ++pos_;
        tok.kind = Token::Slash;
        return true;
      }
      // This fails only when the input ends inside a quoted text.
      if (!value(tok)) return false;
      afterValue_ = true;
      return true;
    }
  }

 private:
  bool nextLine() {
    if (!src_.nextLine(line_)) return false;
    pos_ = 0;
    return true;
  }

  void skipBlanks() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
  }

  static bool isSep(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }

  bool quoted(Token& tok) {
    char q = line_[pos_++];
    tok.quoted = true;
    while (true) {
      // The line change adds no character to the text, and tok.line stays at the line where the
      // token began.
      if (pos_ >= line_.size()) {
        // A quoted text may continue on the next line.
        if (!nextLine()) return false;
        continue;
      }
      char c = line_[pos_++];
      if (c == q) {
        if (pos_ < line_.size() && line_[pos_] == q) {
          tok.text.push_back(q);
          ++pos_;
          continue;
        }
        return true;
      }
      tok.text.push_back(c);
    }
  }

  bool value(Token& tok) {
    std::size_t b = pos_;
    std::size_t p = pos_;
    while (p < line_.size() && line_[p] >= '0' && line_[p] <= '9') ++p;
    // For 3*1.5 the repeat is 3 and the text 1.5. A count of 0 or one beyond int32 gives repeat 0,
    // which readFree reports as a bad value.
    if (p > pos_ && p < line_.size() && line_[p] == '*') {
      std::int32_t r = 0;
      tok.repeat = parseFreeInt(std::string_view(line_).substr(pos_, p - pos_), r) && r > 0 ? r : 0;
      pos_ = p + 1;
      if (pos_ >= line_.size() || isSep(line_[pos_])) {
        tok.kind = Token::Null;  // r* : r null values
        tok.raw.assign(line_, b, pos_ - b);
        return true;
      }
    }
    if (line_[pos_] == '\'' || line_[pos_] == '"') {
      if (!quoted(tok)) return false;
      tok.raw = tok.text;
      return true;
    }
    // Without a repeat count pos_ has not moved, so the digits scanned above are taken again as
    // part of the value.
    std::size_t v = pos_;
    while (pos_ < line_.size() && !isSep(line_[pos_])) ++pos_;
    tok.text.assign(line_, v, pos_ - v);
    tok.raw.assign(line_, b, pos_ - b);
    return true;
  }

  LineSource& src_;
  std::string line_;
  std::size_t pos_ = 0;
  bool afterValue_ = false;
};

// Stores one value into its item; false when the item cannot take it.
bool assign(const FreeTarget& t, const Token& tok) {
  switch (t.kind) {
    case FreeTarget::Int: {
      std::int32_t v = 0;
      if (tok.quoted || !parseFreeInt(tok.text, v)) return false;
      *static_cast<std::int32_t*>(t.p) = v;
      return true;
    }
    case FreeTarget::Real: {
      double v = 0;
      if (tok.quoted || !parseFreeReal(tok.text, v)) return false;
      *static_cast<double*>(t.p) = v;
      return true;
    }
    case FreeTarget::Text: {
      // Cut or padded with blanks to exactly len characters.
      std::string s(tok.text.substr(0, static_cast<std::size_t>(t.len)));
      s.resize(static_cast<std::size_t>(t.len), ' ');
      *static_cast<std::string*>(t.p) = std::move(s);
      return true;
    }
  }
  return false;
}

}  // namespace

// Each call starts on a new line and drops what is left of its last one; even an empty target list
// consumes a line. An entry of itemLines stays 0 for an item that received no value.
ReadResult readFree(LineSource& src, std::span<const FreeTarget> targets, long* itemLines) {
  if (itemLines)
    for (std::size_t k = 0; k < targets.size(); ++k) itemLines[k] = 0;
  Scanner sc(src);
  ReadResult res;
  auto fail = [&](ReadResult::Code code, std::size_t item, const Token* tok) {
    res.code = code;
    // Items are counted from 1 in the result.
    res.item = static_cast<int>(item + 1);
    res.line = tok ? tok->line : src.lineNumber();
    if (tok) res.value = tok->raw;
    return res;
  };
  if (!sc.start()) return fail(ReadResult::End, 0, nullptr);
  std::size_t i = 0;
  while (i < targets.size()) {
    Token tok;
    if (!sc.next(tok)) return fail(ReadResult::End, i, nullptr);
    // A slash ends the read successfully, leaving the remaining items as they were.
    if (tok.kind == Token::Slash) return res;
    if (tok.repeat == 0) return fail(ReadResult::BadValue, i, &tok);
    // Repeats beyond the last item are ignored. A null moves on to the next item without touching
    // the current one.
    for (long k = 0; k < tok.repeat && i < targets.size(); ++k, ++i) {
      if (tok.kind == Token::Null) continue;
      if (!assign(targets[i], tok)) return fail(ReadResult::BadValue, i, &tok);
      if (itemLines) itemLines[i] = tok.line;
    }
  }
  return res;
}

// A blank opens a non-empty record and separates two adjacent numbers, but texts get none around
// them: 1, 2.5, "ab", 3 gives " 1 2.5ab3".
void appendFreeRecord(std::string& out, std::span<const FmtItem> items) {
  if (!items.empty()) out.push_back(' ');
  bool prevNumber = false;
  for (const auto& it : items) {
    if (auto s = std::get_if<std::string_view>(&it)) {
      out.append(*s);
      prevNumber = false;
      continue;
    }
    if (prevNumber) out.push_back(' ');
    char buf[64];
    std::to_chars_result r;
    if (auto i = std::get_if<std::int32_t>(&it)) r = std::to_chars(buf, buf + sizeof buf, *i);
    else r = std::to_chars(buf, buf + sizeof buf, std::get<double>(it));
    out.append(buf, r.ptr);
    prevNumber = true;
  }
  out.push_back('\n');
}

std::string freeRecord(std::span<const FmtItem> items) {
  std::string out;
  appendFreeRecord(out, items);
  out.pop_back();
  return out;
}

}  // namespace quorl::platform
