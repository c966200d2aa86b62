#include "platform/edit_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace quorl::platform {
namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

std::string rightAlign(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// Not-a-number and infinities, as the compiler's runtime writes them for
// the real descriptors.
std::string editInfNan(double v, int w) {
  if (std::isnan(v)) return w < 3 ? stars(w) : rightAlign("NaN", w);
  if (std::signbit(v)) {
    if (w < 4) return stars(w);
    return rightAlign(w >= 9 ? "-Infinity" : "-Inf", w);
  }
  if (w < 3) return stars(w);
  return rightAlign(w >= 8 ? "Infinity" : "Inf", w);
}

// |a| rounded to prec decimals (prec >= 0): integer digits and fraction digits.
void fixedDigits(double a, int prec, std::string& intPart, std::string& frac) {
  std::string buf(static_cast<std::size_t>(330 + prec), '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, prec);
  if (r.ec != std::errc()) throw FormatError("fixed conversion failed");
  std::string_view s(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
  auto dot = s.find('.');
  if (dot == std::string_view::npos) {
    intPart.assign(s);
    frac.clear();
  } else {
    intPart.assign(s.substr(0, dot));
    frac.assign(s.substr(dot + 1));
  }
}

// |a| rounded to sig significant digits (sig >= 1): the digits and the
// decimal exponent e with a = d.ddd x 10^e.  Zero gives zeros and e = 0.
void sciDigits(double a, int sig, std::string& digits, int& e) {
  if (a == 0.0) {
    digits.assign(static_cast<std::size_t>(sig), '0');
    e = 0;
    return;
  }
  std::string buf(static_cast<std::size_t>(40 + sig), '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::scientific,
                         sig - 1);
  if (r.ec != std::errc()) throw FormatError("exponent conversion failed");
  std::string_view s(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
  auto epos = s.find('e');
  digits.clear();
  for (char c : s.substr(0, epos))
    if (c != '.') digits.push_back(c);
  e = 0;
  auto ex = s.substr(epos + 1);
  if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
  std::from_chars(ex.data(), ex.data() + ex.size(), e);
}

}  // namespace

std::string editI(std::int32_t v, int w, int m) {
  long long mag = v < 0 ? -static_cast<long long>(v) : v;
  std::string digits = (m == 0 && v == 0) ? std::string() : std::to_string(mag);
  if (m > 0 && static_cast<int>(digits.size()) < m)
    digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  if (v < 0) digits.insert(0, 1, '-');
  return rightAlign(digits, w);
}

std::string editF(double v, int w, int d, int scale) {
  if (!std::isfinite(v)) return editInfNan(v, w);
  const bool neg = std::signbit(v);
  const double a = std::fabs(v);
  const int prec = d + scale;
  if (prec < 0) throw FormatError("scale factor beyond the decimals of an F field");
  std::string ip, fr;
  fixedDigits(a, prec, ip, fr);
  // Move the decimal point right by the scale factor (left when negative).
  std::string all = ip + fr;
  long pos = static_cast<long>(ip.size()) + scale;
  if (pos < 0) {
    all.insert(0, static_cast<std::size_t>(-pos), '0');
    pos = 0;
  }
  ip = all.substr(0, static_cast<std::size_t>(pos));
  fr = all.substr(static_cast<std::size_t>(pos));
  std::size_t nz = 0;
  while (nz < ip.size() && ip[nz] == '0') ++nz;
  ip.erase(0, nz);
  std::string body = ip + "." + fr;
  std::string sign = neg ? "-" : "";
  if (ip.empty()) {
    std::string withZero = sign + "0" + body;
    if (static_cast<int>(withZero.size()) <= w || d == 0) return rightAlign(withZero, w);
    return rightAlign(sign + body, w);
  }
  return rightAlign(sign + body, w);
}

std::string editE(double v, int w, int d, int scale, char letter) {
  if (!std::isfinite(v)) return editInfNan(v, w);
  const bool neg = std::signbit(v);
  const double a = std::fabs(v);
  std::string digits;
  int e = 0;
  std::string mant;
  bool optionalZero = false;
  if (scale <= 0) {
    const int sig = d + scale;
    if (sig <= 0) throw FormatError("scale factor out of range for an E field");
    sciDigits(a, sig, digits, e);
    mant = "." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
    optionalZero = true;
  } else {
    if (scale >= d + 2) throw FormatError("scale factor out of range for an E field");
    sciDigits(a, d + 1, digits, e);
    mant = digits.substr(0, static_cast<std::size_t>(scale)) + "." +
           digits.substr(static_cast<std::size_t>(scale));
  }
  const int ex = a == 0.0 ? 0 : e + 1 - scale;
  const int aex = std::abs(ex);
  std::string expo;
  if (aex <= 99) {
    expo = std::string(1, letter) + (ex < 0 ? "-" : "+") + (aex < 10 ? "0" : "") + std::to_string(aex);
  } else if (aex <= 999) {
    expo = std::string(ex < 0 ? "-" : "+") + std::to_string(aex);
  } else {
    return stars(w);
  }
  std::string sign = neg ? "-" : "";
  if (optionalZero) {
    std::string withZero = sign + "0" + mant + expo;
    if (static_cast<int>(withZero.size()) <= w) return rightAlign(withZero, w);
  }
  return rightAlign(sign + mant + expo, w);
}

namespace {

// 10 raised to k by repeated multiplication (reciprocal for negative k), as
// the compiler's runtime forms the bounds of the G ranges.
double tenTo(int k) {
  double r = 1.0;
  for (int i = 0; i < (k >= 0 ? k : -k); ++i) r *= 10.0;
  return k >= 0 ? r : 1.0 / r;
}

}  // namespace

std::string editG(double v, int w, int d, int scale) {
  if (!std::isfinite(v)) return editInfNan(v, w);
  // The fixed form takes magnitudes from 0.1 up to 10**d, both bounds taken
  // after rounding to d significant digits: m < 0.1 (1 - 0.5 / 10**d) and
  // m >= 10**d - 0.5 go to the exponent form.
  const double m = std::fabs(v);
  const double expD = tenTo(d);
  const double rsc = 1.0 - 0.5 / expD;
  if (d == 0 || (m > 0.0 && (m < 0.1 * rsc || 0.5 >= expD - m))) return editE(v, w, d, scale);
  int decimals = d - 1;
  if (m > 0.0) {
    int n = 0;
    while (n <= d + 1 && !(m < tenTo(n - 1) * rsc)) ++n;
    decimals = d + 1 - n;
  }
  const int pad = 4 >= w ? w - 1 : 4;
  std::string f = editF(v, w - pad, decimals, 0);
  if (f.find('*') != std::string::npos) return stars(w);
  return f + std::string(static_cast<std::size_t>(pad > 0 ? pad : 0), ' ');
}

std::string editA(std::string_view text, int w) {
  if (w < 0) return std::string(text);
  if (static_cast<int>(text.size()) >= w) return std::string(text.substr(0, static_cast<std::size_t>(w)));
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + std::string(text);
}

// ---------------------------------------------------------------------------
// Layout parsing and execution.

namespace {

struct Node {
  enum Kind { Data, Literal, Skip, Slash, Backslash, Colon, Scale, Group } kind = Data;
  char code = 0;  // I F E D G A for Data
  int repeat = 1;
  int w = -1;
  int d = -1;  // decimals, or the minimum digits m of Iw.m
  std::string text;
  std::vector<Node> children;
};

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  std::vector<Node> parseAll() {
    skipBlanks();
    bool outer = false;
    if (pos_ < s_.size() && s_[pos_] == '(') {
      // Outer parentheses enclose the whole layout.
      std::size_t depth = 0, i = pos_;
      for (; i < s_.size(); ++i) {
        char c = s_[i];
        if (c == '\'' || c == '"') {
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
      std::size_t j = i + 1;
      while (j < s_.size() && s_[j] == ' ') ++j;
      if (i < s_.size() && j == s_.size()) {
        outer = true;
        ++pos_;
      }
    }
    auto nodes = parseList(outer);
    skipBlanks();
    if (pos_ != s_.size()) fail("unexpected text");
    return nodes;
  }

 private:
  [[noreturn]] void fail(const char* what) {
    throw FormatError(std::string("layout ") + std::string(s_) + ": " + what + " at column " +
                      std::to_string(pos_ + 1));
  }

  void skipBlanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }

  bool readInt(int& v) {
    std::size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
    if (pos_ == start) return false;
    v = 0;
    std::from_chars(s_.data() + start, s_.data() + pos_, v);
    return true;
  }

  std::string readQuoted() {
    char q = s_[pos_++];
    std::string out;
    while (true) {
      if (pos_ >= s_.size()) fail("unterminated text");
      char c = s_[pos_++];
      if (c == q) {
        if (pos_ < s_.size() && s_[pos_] == q) {
          out.push_back(q);
          ++pos_;
          continue;
        }
        return out;
      }
      out.push_back(c);
    }
  }

  std::vector<Node> parseList(bool closeExpected) {
    std::vector<Node> nodes;
    while (true) {
      skipBlanks();
      if (pos_ >= s_.size()) {
        if (closeExpected) fail("missing closing parenthesis");
        return nodes;
      }
      char c = s_[pos_];
      if (c == ',') {
        ++pos_;
        continue;
      }
      if (c == ')') {
        if (!closeExpected) fail("unbalanced parenthesis");
        ++pos_;
        return nodes;
      }
      nodes.push_back(parseItem());
    }
  }

  Node parseItem() {
    Node n;
    int count = 1;
    bool haveCount = false;
    bool negative = false;
    if (s_[pos_] == '-' || s_[pos_] == '+') {
      negative = s_[pos_] == '-';
      ++pos_;
      if (!readInt(count)) fail("sign without a number");
      haveCount = true;
    } else {
      haveCount = readInt(count);
    }
    skipBlanks();
    if (pos_ >= s_.size()) fail("count without a descriptor");
    char c = s_[pos_];
    char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (u == 'P') {
      if (!haveCount) fail("scale factor without a number");
      ++pos_;
      n.kind = Node::Scale;
      n.w = negative ? -count : count;
      return n;
    }
    if (negative) fail("sign before a descriptor other than P");
    n.repeat = count;
    if (c == '(') {
      ++pos_;
      n.kind = Node::Group;
      n.children = parseList(true);
      return n;
    }
    if (c == '\'' || c == '"') {
      n.kind = Node::Literal;
      n.text = readQuoted();
      return n;
    }
    if (c == '/') {
      ++pos_;
      n.kind = Node::Slash;
      return n;
    }
    if (c == ':') {
      ++pos_;
      n.kind = Node::Colon;
      return n;
    }
    if (c == '\\') {
      ++pos_;
      n.kind = Node::Backslash;
      return n;
    }
    if (u == 'X') {
      ++pos_;
      n.kind = Node::Skip;
      n.w = count;
      n.repeat = 1;
      return n;
    }
    if (u == 'I' || u == 'F' || u == 'E' || u == 'D' || u == 'G' || u == 'A') {
      ++pos_;
      n.kind = Node::Data;
      n.code = u;
      int w = -1;
      if (readInt(w)) {
        n.w = w;
        if (pos_ < s_.size() && s_[pos_] == '.') {
          ++pos_;
          int d = 0;
          if (!readInt(d)) fail("missing digits after the point");
          n.d = d;
        }
      } else if (u != 'A') {
        fail("descriptor without a width");
      }
      if ((u == 'F' || u == 'E' || u == 'D' || u == 'G') && n.d < 0) fail("real descriptor without decimals");
      return n;
    }
    fail("unknown descriptor");
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

class Executor {
 public:
  explicit Executor(std::span<const FmtItem> items) : items_(items) {}

  FormattedOutput run(const std::vector<Node>& nodes) {
    // The reversion point: the last group at the top level, or the start.
    std::size_t revert = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].kind == Node::Group) revert = i;
    bool anyData = containsData(nodes);
    std::size_t from = 0;
    while (true) {
      std::size_t before = next_;
      for (std::size_t i = from; i < nodes.size() && !stop_; ++i) exec(nodes[i]);
      if (stop_ || next_ >= items_.size()) break;
      if (!anyData || next_ == before) throw FormatError("items remain but the layout takes none");
      endRecord();
      from = revert;
    }
    // A record left open keeps its trailing positioning: the next write
    // continues after the blanks.
    if (openAtEnd_) cur_.append(pendingBlanks_, ' ');
    out_.records.push_back(cur_);
    out_.leaveOpen = openAtEnd_;
    return std::move(out_);
  }

 private:
  static bool containsData(const std::vector<Node>& nodes) {
    for (const auto& n : nodes) {
      if (n.kind == Node::Data) return true;
      if (n.kind == Node::Group && containsData(n.children)) return true;
    }
    return false;
  }

  void put(const std::string& s) {
    cur_.append(pendingBlanks_, ' ');
    pendingBlanks_ = 0;
    cur_ += s;
    openAtEnd_ = false;
  }

  void endRecord() {
    out_.records.push_back(cur_);
    cur_.clear();
    pendingBlanks_ = 0;
    openAtEnd_ = false;
  }

  void exec(const Node& n) {
    switch (n.kind) {
      case Node::Data:
        for (int r = 0; r < n.repeat; ++r) {
          if (next_ >= items_.size()) {
            stop_ = true;
            return;
          }
          put(edit(n, items_[next_++]));
        }
        return;
      case Node::Literal:
        for (int r = 0; r < n.repeat; ++r) put(n.text);
        return;
      case Node::Skip:
        // Positioning only: blanks appear when something follows on the record.
        pendingBlanks_ += static_cast<std::size_t>(n.w);
        return;
      case Node::Slash:
        for (int r = 0; r < n.repeat; ++r) endRecord();
        return;
      case Node::Backslash:
        openAtEnd_ = true;
        return;
      case Node::Colon:
        if (next_ >= items_.size()) stop_ = true;
        return;
      case Node::Scale:
        scale_ = n.w;
        return;
      case Node::Group:
        for (int r = 0; r < n.repeat && !stop_; ++r)
          for (const auto& c : n.children) {
            if (stop_) return;
            exec(c);
          }
        return;
    }
  }

  std::string edit(const Node& n, const FmtItem& item) {
    if (n.code == 'A') {
      if (auto s = std::get_if<std::string_view>(&item)) return editA(*s, n.w);
      throw FormatError("A descriptor for a number");
    }
    if (n.code == 'I') {
      if (auto i = std::get_if<std::int32_t>(&item)) return editI(*i, n.w, n.d);
      throw FormatError("I descriptor for an item that is not an integer");
    }
    auto x = std::get_if<double>(&item);
    if (!x) throw FormatError(std::string(1, n.code) + " descriptor for an item that is not a real");
    switch (n.code) {
      case 'F': return editF(*x, n.w, n.d, scale_);
      case 'E': return editE(*x, n.w, n.d, scale_, 'E');
      case 'D': return editE(*x, n.w, n.d, scale_, 'D');
      default: return editG(*x, n.w, n.d, scale_);
    }
  }

  std::span<const FmtItem> items_;
  std::size_t next_ = 0;
  int scale_ = 0;
  bool stop_ = false;
  bool openAtEnd_ = false;
  std::size_t pendingBlanks_ = 0;
  std::string cur_;
  FormattedOutput out_;
};

}  // namespace

FormattedOutput formatRecords(std::string_view layout, std::span<const FmtItem> items) {
  Parser p(layout);
  auto nodes = p.parseAll();
  Executor ex(items);
  return ex.run(nodes);
}

}  // namespace quorl::platform
