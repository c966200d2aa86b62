// Formatted records by edit descriptors.
//
// The reports are fixed-column text whose layouts are written in the classic
// edit-descriptor notation: Iw, Iw.m, Fw.d, Ew.d, Dw.d, kP, Gw.d, nX, Aw, A,
// quoted text, '/', ':', repeat groups n(...) and a trailing backslash that
// leaves the record open.  The output is character for character what a
// standard Fortran compiler writes for the same layout and values (rounding
// to nearest on the exact binary value, ties to even; asterisks when a value
// does not fit; format reversion when items remain at the end of a layout).
// All conversions are independent of the process locale.
//
// A layout is compiled once into a flat list of operations (Layout).  A
// layout written as a constant is compiled by the compiler: every call such
// as io.write(unit, "(1P,2(1X,G15.8))", {a, b}) checks and compiles its
// layout at compile time, and a malformed one does not compile.  Layouts
// known only at run time go through Layout::parse.  Records and fields are
// appended to the caller's buffer; nothing is allocated beyond the growth of
// that buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorl::platform {

// One item of an output list: an integer, a real or a text.
using FmtItem = std::variant<std::int32_t, double, std::string_view>;

// A layout that cannot be parsed, or an item that its descriptor cannot take.
// Both are faults of the program, never of the job's data.
class FormatError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

namespace detail {
// Throws the FormatError of a malformed layout.  It is not constexpr: a
// constant layout that reaches it fails to compile, and the compiler's
// message names the fault ("in 'constexpr' expansion of ...fail(...)").
[[noreturn]] void malformedLayout(std::string_view layout, const char* what, std::size_t column);
}  // namespace detail

// A compiled layout.  Operations, in the order of the layout:
//   I F E D G A  a data descriptor: w, d (decimals, or m of Iw.m), n repeats;
//                A with w = 0 takes the length of its text
//   Text         literal text: n characters at offset w of the layout text
//                (a doubled quote ends one Text and the next Text follows it)
//   Skip         nX: n blanks, placed when something follows on the record;
//                an nX right before a data descriptor or a text is kept in
//                that operation's pre instead, so that a field and the
//                blanks before it take one operation
//   Slash        n record ends
//   Colon        ends the output when no item is left
//   Backslash    leaves the last record open
//   Scale        kP: k in w (two's complement)
//   Open, Close  a group: Open holds its repeat count n and the index w of
//                its Close; Close holds the index w of its Open.  A repeated
//                literal text is wrapped in such a group too.
// The text of the layout must outlive the object: a constant layout points
// into its string literal; a parsed one into the caller's text.
class Layout {
 public:
  // Operations of the longest layout in the engine (37, the echo of the
  // control parameters) and a few more; a longer constant layout does not
  // compile.
  static constexpr std::size_t kCapacity = 40;
  // Group levels, the outer parentheses not counted.
  static constexpr int kMaxDepth = 8;
  // Marks a data descriptor without decimals (Iw).
  static constexpr std::uint8_t kNoDigits = 255;

  enum class Code : std::uint8_t { I, F, E, D, G, A, Text, Skip, Slash, Colon, Backslash, Scale, Open, Close };
  struct Op {
    Code code = Code::Colon;
    std::uint8_t d = kNoDigits;
    std::uint16_t w = 0;
    std::uint16_t n = 0;
    std::uint16_t pre = 0;  // blanks of the nX before it
    constexpr int scale() const { return static_cast<std::int16_t>(w); }
  };

  // The empty layout "()": one empty record.
  constexpr Layout() = default;
  // Constant layouts, compiled at compile time.
  consteval Layout(const char* text) : Layout(std::string_view(text)) {}
  consteval Layout(std::string_view text) { compile(text); }
  // A layout known only at run time; throws FormatError when it is malformed.
  static Layout parse(std::string_view text);

  std::span<const Op> ops() const { return {ops_, size_}; }
  constexpr std::string_view text() const { return {text_, textSize_}; }
  // The operation where the layout starts again when items remain at its
  // end: the Open of its last group at the top level, or the first one.
  std::size_t reversion() const { return reversion_; }
  // Whether any data descriptor takes items.
  bool takesItems() const { return takesItems_; }

 private:
  class Compiler;
  constexpr void compile(std::string_view text);

  const char* text_ = "()";
  std::uint16_t textSize_ = 2;
  std::uint16_t size_ = 0;
  std::uint16_t reversion_ = 0;
  bool takesItems_ = false;
  Op ops_[kCapacity]{};
};

// The parser behind both forms of Layout.  Its rules: blanks between items
// are ignored; outer parentheses are optional; commas separate items and
// may be left out; an unsigned count may precede a data descriptor, a
// group, a text or '/' (its repeat count) and X (its blanks); a signed
// count only P.  Counts, widths and text offsets fit 16 bits, decimals 8.
class Layout::Compiler {
 public:
  constexpr Compiler(Layout& layout, std::string_view text) : l_(layout), s_(text) {}

  constexpr void run() {
    if (s_.size() > 0xFFFF) fail("layout text longer than 65535 characters");
    l_.text_ = s_.data();
    l_.textSize_ = static_cast<std::uint16_t>(s_.size());
    skipBlanks();
    const bool outer = pos_ < s_.size() && s_[pos_] == '(' && outerParentheses();
    if (outer) ++pos_;
    list(outer, true);
    skipBlanks();
    if (pos_ != s_.size()) fail("unexpected text");
  }

 private:
  // Never returns (the test keeps it a function that may be constant).
  constexpr void fail(const char* what) const {
    if (what) detail::malformedLayout(s_, what, pos_ + 1);
  }

  constexpr void skipBlanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }

  static constexpr bool isQuote(char c) { return c == '\'' || c == '"'; }
  static constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

  // Whether the parenthesis at pos_ closes at the last non-blank character.
  constexpr bool outerParentheses() const {
    std::size_t depth = 0, i = pos_;
    for (; i < s_.size(); ++i) {
      const char c = s_[i];
      if (isQuote(c)) {
        for (++i; i < s_.size(); ++i) {
          if (s_[i] == c) {
            if (i + 1 < s_.size() && s_[i + 1] == c) ++i;
            else break;
          }
        }
        continue;
      }
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) break;
    }
    if (i >= s_.size()) return false;
    std::size_t j = i + 1;
    while (j < s_.size() && s_[j] == ' ') ++j;
    return j == s_.size();
  }

  constexpr bool readNumber(std::uint32_t& v) {
    const std::size_t start = pos_;
    std::uint32_t acc = 0;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
      acc = acc * 10 + static_cast<std::uint32_t>(s_[pos_] - '0');
      if (acc > 0xFFFF) fail("number larger than 65535");
      ++pos_;
    }
    if (pos_ == start) return false;
    v = acc;
    return true;
  }

  constexpr std::uint16_t emit(Code code, std::size_t w = 0, std::size_t n = 0, std::uint8_t d = kNoDigits) {
    std::uint32_t pre = 0;
    if (code <= Code::Text) {
      // The nX operations just before a field or a text become its pre.
      while (l_.size_ > 0 && l_.ops_[l_.size_ - 1].code == Code::Skip &&
             pre + l_.ops_[l_.size_ - 1].n <= 0xFFFF)
        pre += l_.ops_[--l_.size_].n;
    }
    if (l_.size_ == kCapacity) fail("layout longer than Layout::kCapacity operations");
    l_.ops_[l_.size_] =
        Op{code, d, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(pre)};
    return l_.size_++;
  }

  // A group, or the group of a repeated text (one level below the deepest
  // group at most).
  constexpr std::uint16_t open(std::uint32_t repeat) {
    ++depth_;
    return emit(Code::Open, 0, repeat);
  }

  constexpr void close(std::uint16_t at) {
    --depth_;
    l_.ops_[at].w = emit(Code::Close, at);
  }

  constexpr void list(bool closeExpected, bool top) {
    while (true) {
      skipBlanks();
      if (pos_ >= s_.size()) {
        if (closeExpected) fail("missing closing parenthesis");
        return;
      }
      const char c = s_[pos_];
      if (c == ',') {
        ++pos_;
        continue;
      }
      if (c == ')') {
        if (!closeExpected) fail("unbalanced parenthesis");
        ++pos_;
        return;
      }
      item(top);
    }
  }

  constexpr void item(bool top) {
    std::uint32_t count = 1;
    bool haveCount = false;
    bool negative = false;
    if (s_[pos_] == '-' || s_[pos_] == '+') {
      negative = s_[pos_] == '-';
      ++pos_;
      if (!readNumber(count)) fail("sign without a number");
      haveCount = true;
    } else {
      haveCount = readNumber(count);
    }
    skipBlanks();
    if (pos_ >= s_.size()) fail("count without a descriptor");
    const char c = s_[pos_];
    const char u = upper(c);
    if (u == 'P') {
      if (!haveCount) fail("scale factor without a number");
      if (count > 127) fail("scale factor beyond 127");
      ++pos_;
      const int k = negative ? -static_cast<int>(count) : static_cast<int>(count);
      emit(Code::Scale, static_cast<std::uint16_t>(static_cast<std::int16_t>(k)));
      return;
    }
    if (negative) fail("sign before a descriptor other than P");
    if (c == '(') {
      if (depth_ == kMaxDepth) fail("groups nested deeper than Layout::kMaxDepth");
      ++pos_;
      const std::uint16_t at = open(count);
      if (top) l_.reversion_ = at;
      list(true, false);
      close(at);
      return;
    }
    if (isQuote(c)) {
      text(count);
      return;
    }
    if (c == '/' || c == ':' || c == '\\' || u == 'X') {
      ++pos_;
      if (c == '/') emit(Code::Slash, 0, count);
      else if (c == ':') emit(Code::Colon);
      else if (c == '\\') emit(Code::Backslash);
      else emit(Code::Skip, 0, count);
      return;
    }
    constexpr char kData[] = {'I', 'F', 'E', 'D', 'G', 'A'};
    for (int k = 0; k < 6; ++k) {
      if (u != kData[k]) continue;
      ++pos_;
      std::uint32_t w = 0;
      std::uint32_t d = kNoDigits;
      const bool haveWidth = readNumber(w);
      if (haveWidth) {
        if (w == 0) fail("zero width");
        if (pos_ < s_.size() && s_[pos_] == '.') {
          ++pos_;
          if (!readNumber(d)) fail("missing digits after the point");
          if (d >= kNoDigits) fail("more than 254 digits after the point");
        }
      } else if (u != 'A') {
        fail("descriptor without a width");
      }
      if (u != 'I' && u != 'A' && d == kNoDigits) fail("real descriptor without decimals");
      emit(static_cast<Code>(k), w, count, static_cast<std::uint8_t>(d));
      l_.takesItems_ = true;
      return;
    }
    fail("unknown descriptor");
  }

  // A quoted text; a doubled quote stands for one quote.
  constexpr void text(std::uint32_t repeat) {
    const char q = s_[pos_++];
    const bool group = repeat != 1;
    const std::uint16_t at = group ? open(repeat) : 0;
    std::size_t start = pos_;
    bool split = false;
    while (true) {
      if (pos_ >= s_.size()) fail("unterminated text");
      if (s_[pos_++] != q) continue;
      if (pos_ < s_.size() && s_[pos_] == q) {
        // The text so far with its first quote, then the rest.
        emit(Code::Text, start, pos_ - start);
        split = true;
        start = ++pos_;
        continue;
      }
      if (!split || pos_ - 1 > start) emit(Code::Text, start, pos_ - 1 - start);
      break;
    }
    if (group) close(at);
  }

  Layout& l_;
  std::string_view s_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

constexpr void Layout::compile(std::string_view text) { Compiler(*this, text).run(); }

// Appends the records the layout writes for the items, each ended by '\n'
// except an open last one (a layout ending with a backslash); true when the
// last record is left open.  On a FormatError out is left as it was.
bool appendRecords(std::string& out, const Layout& layout, std::span<const FmtItem> items);

struct FormattedOutput {
  std::vector<std::string> records;  // at least one; the last may be left open
  bool leaveOpen = false;            // the layout ended with a backslash
};

// Formats the items under the layout (with or without its outer parentheses).
FormattedOutput formatRecords(const Layout& layout, std::span<const FmtItem> items);
// The same for a layout known only at run time.
FormattedOutput formatRecords(std::string_view layout, std::span<const FmtItem> items);

// Field editors.  Each put* fills the w characters at field (asterisks when
// the value does not fit; nothing when w <= 0); scale is the kP scale
// factor.  putF returns false when it wrote asterisks.
void putI(char* field, std::int32_t v, int w, int m = -1);
bool putF(char* field, double v, int w, int d, int scale = 0);
void putE(char* field, double v, int w, int d, int scale = 0, char letter = 'E');
void putG(char* field, double v, int w, int d, int scale = 0);
void putA(char* field, std::string_view text, int w);  // right-justified, or cut to w

// n more characters at the end of out (n <= 0: none), for a put* to fill.
inline char* extend(std::string& out, int n) {
  const std::size_t at = out.size();
  if (n > 0) out.resize(at + static_cast<std::size_t>(n));
  return out.data() + at;
}

// The same fields appended to out.
inline void appendI(std::string& out, std::int32_t v, int w, int m = -1) { putI(extend(out, w), v, w, m); }
inline void appendF(std::string& out, double v, int w, int d, int scale = 0) {
  putF(extend(out, w), v, w, d, scale);
}
inline void appendE(std::string& out, double v, int w, int d, int scale = 0, char letter = 'E') {
  putE(extend(out, w), v, w, d, scale, letter);
}
inline void appendG(std::string& out, double v, int w, int d, int scale = 0) {
  putG(extend(out, w), v, w, d, scale);
}
inline void appendA(std::string& out, std::string_view text, int w) {  // w < 0: the text as it is
  if (w < 0) out.append(text);
  else putA(extend(out, w), text, w);
}
inline void appendBlanks(std::string& out, int n) {
  if (n > 0) out.append(static_cast<std::size_t>(n), ' ');
}

// Single fields as texts of exactly w characters.
std::string editI(std::int32_t v, int w, int m = -1);
std::string editF(double v, int w, int d, int scale = 0);
std::string editE(double v, int w, int d, int scale = 0, char letter = 'E');
std::string editG(double v, int w, int d, int scale = 0);
std::string editA(std::string_view text, int w);  // w < 0: the text as it is

}  // namespace quorl::platform
