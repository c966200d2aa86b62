#include "platform/edit_format.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace quorl::platform {

void detail::malformedLayout(std::string_view layout, const char* what, std::size_t column) {
  throw FormatError("layout " + std::string(layout) + ": " + what + " at column " + std::to_string(column));
}

Layout Layout::parse(std::string_view text) {
  Layout l;
  l.compile(text);
  return l;
}

// ---------------------------------------------------------------------------
// Field editors.  Each writes its whole field in place; the digits come from
// std::to_chars into buffers on the stack.

namespace {

// Digits after the point (F) or significant digits (E) a field may ask for;
// it bounds the conversion buffers.  Layouts allow at most 254 decimals and
// a scale factor of 127.
constexpr int kMaxDigits = 400;

void fill(char* p, int n, char c) {
  if (n > 0) std::memset(p, c, static_cast<std::size_t>(n));
}

void stars(char* field, int w) { fill(field, w, '*'); }

// len characters of s right-aligned in the field, or asterisks when longer.
void rightAlign(char* field, int w, const char* s, int len) {
  if (len > w) {
    stars(field, w);
    return;
  }
  fill(field, w - len, ' ');
  std::memcpy(field + (w - len), s, static_cast<std::size_t>(len));
}

// Not-a-number and infinities, as the compiler's runtime writes them for
// the real descriptors.
void putInfNan(char* field, double v, int w) {
  if (std::isnan(v)) {
    if (w < 3) stars(field, w);
    else rightAlign(field, w, "NaN", 3);
  } else if (std::signbit(v)) {
    if (w < 4) stars(field, w);
    else if (w >= 9) rightAlign(field, w, "-Infinity", 9);
    else rightAlign(field, w, "-Inf", 4);
  } else {
    if (w < 3) stars(field, w);
    else if (w >= 8) rightAlign(field, w, "Infinity", 8);
    else rightAlign(field, w, "Inf", 3);
  }
}

// The digits of a fixed conversion "III.FFF" (no point when there are no
// decimals) as one sequence: digit k is s[k] before the point and s[k + 1]
// after it; digits before the first one (k < 0) are zeros.
struct FixedDigits {
  const char* s;
  int intDigits;

  char operator[](int k) const { return k < 0 ? '0' : s[k < intDigits ? k : k + 1]; }

  // Copies digits from .. to-1 to p; returns the end.
  char* copy(char* p, int from, int to) const {
    for (; from < to && from < 0; ++from) *p++ = '0';
    if (from < to && from < intDigits) {
      const int end = to < intDigits ? to : intDigits;
      std::memcpy(p, s + from, static_cast<std::size_t>(end - from));
      p += end - from;
      from = end;
    }
    if (from < to) {
      std::memcpy(p, s + from + 1, static_cast<std::size_t>(to - from));
      p += to - from;
    }
    return p;
  }
};

// 10 raised to k by repeated multiplication (reciprocal for negative k), as
// the compiler's runtime forms the bounds of the G ranges.  Up to 10**22
// every product is exact: the table holds the same values.
constexpr double kExactTens[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double tenTo(int k) {
  if (k >= 0 && k <= 22) return kExactTens[k];
  double r = 1.0;
  for (int i = 0; i < (k >= 0 ? k : -k); ++i) r *= 10.0;
  return k >= 0 ? r : 1.0 / r;
}

// Exact decimal rounding without a general conversion, for the fields the
// reports write most: x = m 2**e with integer m, and x 10**p rounded to the
// nearest integer (ties to even) in 128-bit integer arithmetic.  Each
// returns false when its case is not covered (subnormal x, |p| > 19, a
// result beyond 64 bits); the callers then take std::to_chars.
__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kTens[20] = {1ULL,
                                     10ULL,
                                     100ULL,
                                     1000ULL,
                                     10000ULL,
                                     100000ULL,
                                     1000000ULL,
                                     10000000ULL,
                                     100000000ULL,
                                     1000000000ULL,
                                     10000000000ULL,
                                     100000000000ULL,
                                     1000000000000ULL,
                                     10000000000000ULL,
                                     100000000000000ULL,
                                     1000000000000000ULL,
                                     10000000000000000ULL,
                                     100000000000000000ULL,
                                     1000000000000000000ULL,
                                     10000000000000000000ULL};

// x >= 0 rounded after scaling by 10**p.
bool scaledRound(double x, int p, std::uint64_t& q) {
  if (x == 0.0) {
    q = 0;
    return true;
  }
  if (p > 19 || p < -19) return false;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  if (biased == 0) return false;
  const std::uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int e = biased - 1075;
  Wide quotient = 0;
  bool up = false;
  if (p >= 0) {
    const Wide n = static_cast<Wide>(m) * kTens[p];  // below 2**117
    if (e >= 0) {
      if (e >= 64 || n > (~static_cast<Wide>(0) >> e)) return false;
      quotient = n << e;
    } else {
      const int s = -e;
      if (s > 117) {  // below half a unit
        q = 0;
        return true;
      }
      quotient = n >> s;
      const Wide rest = n - (quotient << s);
      const Wide half = static_cast<Wide>(1) << (s - 1);
      up = rest > half || (rest == half && (quotient & 1) != 0);
    }
  } else {
    Wide n = m;
    Wide divisor = kTens[-p];
    if (e >= 0) {
      if (e > 74) return false;
      n <<= e;
    } else {
      if (-e > 64) {  // below half a unit
        q = 0;
        return true;
      }
      divisor <<= -e;
    }
    quotient = n / divisor;
    const Wide rest = n - quotient * divisor;
    up = rest > divisor - rest || (rest == divisor - rest && (quotient & 1) != 0);
  }
  if (up) ++quotient;
  if (quotient >> 64) return false;
  q = static_cast<std::uint64_t>(quotient);
  return true;
}

// The sig digits (sig <= 19) of x > 0 rounded to sig significant digits and
// the decimal exponent e10 of the first one, as std::to_chars in scientific
// form with sig - 1 decimals gives them.
bool significantDigits(double x, int sig, char* digits, int& e10) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int log2 = static_cast<int>(bits >> 52 & 0x7FF) - 1023;
  // floor(log2 lg 2), never above the decimal exponent and at most one below.
  int k = (log2 * 78913) >> 18;
  for (int tries = 0; tries < 4; ++tries) {
    std::uint64_t q = 0;
    if (!scaledRound(x, sig - 1 - k, q)) return false;
    if (q >= kTens[sig]) {
      ++k;
    } else if (q < kTens[sig - 1]) {
      --k;
    } else {
      std::to_chars(digits, digits + sig, q);
      e10 = k;
      return true;
    }
  }
  return false;
}

// The text of std::to_chars(x, fixed, prec) for x >= 0: "III.FFF", no point
// when prec is 0.  Returns its length.
int fixedText(char* buf, std::size_t size, double x, int prec) {
  std::uint64_t q = 0;
  if (prec <= 19 && scaledRound(x, prec, q)) {
    char digits[20];
    const int n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, q).ptr - digits);
    if (prec == 0) {
      std::memcpy(buf, digits, static_cast<std::size_t>(n));
      return n;
    }
    if (n > prec) {
      std::memcpy(buf, digits, static_cast<std::size_t>(n - prec));
      buf[n - prec] = '.';
      std::memcpy(buf + n - prec + 1, digits + n - prec, static_cast<std::size_t>(prec));
      return n + 1;
    }
    buf[0] = '0';
    buf[1] = '.';
    fill(buf + 2, prec - n, '0');
    std::memcpy(buf + 2 + prec - n, digits, static_cast<std::size_t>(n));
    return prec + 2;
  }
  const auto r = std::to_chars(buf, buf + size, x, std::chars_format::fixed, prec);
  if (r.ec != std::errc()) throw FormatError("fixed conversion failed");
  return static_cast<int>(r.ptr - buf);
}

}  // namespace

void putI(char* field, std::int32_t v, int w, int m) {
  if (w <= 0) return;
  char digits[16];
  int n = 0;
  if (!(m == 0 && v == 0)) {
    const std::uint32_t mag = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, mag).ptr - digits);
  }
  const long long zeros = m > n ? static_cast<long long>(m) - n : 0;
  const long long total = (v < 0 ? 1 : 0) + zeros + n;
  if (total > w) {
    stars(field, w);
    return;
  }
  char* p = field;
  fill(p, w - static_cast<int>(total), ' ');
  p += w - total;
  if (v < 0) *p++ = '-';
  fill(p, static_cast<int>(zeros), '0');
  p += zeros;
  std::memcpy(p, digits, static_cast<std::size_t>(n));
}

bool putF(char* field, double v, int w, int d, int scale) {
  if (w <= 0) return true;
  if (!std::isfinite(v)) {
    putInfNan(field, v, w);
    return true;
  }
  const int prec = d + scale;
  if (prec < 0) throw FormatError("scale factor beyond the decimals of an F field");
  if (prec > kMaxDigits) throw FormatError("more decimals than an F field can take");
  // At most 309 digits before the point, the point and prec decimals.
  char buf[320 + kMaxDigits];
  const int len = fixedText(buf, sizeof buf, std::fabs(v), prec);
  const FixedDigits digits{buf, prec > 0 ? len - prec - 1 : len};
  // The scale factor moves the point right (left when negative): the digits
  // before it are 0 .. point-1, the d decimals follow.
  const int point = digits.intDigits + scale;
  int first = 0;
  while (first < point && digits[first] == '0') ++first;
  const int intLen = point > first ? point - first : 0;
  const int sign = std::signbit(v) ? 1 : 0;
  // A zero before the point when there is room for it (always with no decimals).
  const bool zero = intLen == 0 && (sign + 2 + d <= w || d == 0);
  const int total = sign + (zero ? 1 : 0) + intLen + 1 + d;
  if (total > w) {
    stars(field, w);
    return false;
  }
  char* p = field;
  fill(p, w - total, ' ');
  p += w - total;
  if (sign) *p++ = '-';
  if (zero) *p++ = '0';
  p = digits.copy(p, first, point);
  *p++ = '.';
  digits.copy(p, point, point + d);
  return true;
}

void putE(char* field, double v, int w, int d, int scale, char letter) {
  if (w <= 0) return;
  if (!std::isfinite(v)) {
    putInfNan(field, v, w);
    return;
  }
  // With kP, k <= 0: 0.|k zeros|d+k digits; k > 0: k digits . d-k+1 digits.
  int sig = d + 1;
  if (scale <= 0) {
    sig = d + scale;
    if (sig <= 0) throw FormatError("scale factor out of range for an E field");
  } else if (scale >= d + 2) {
    throw FormatError("scale factor out of range for an E field");
  }
  if (sig > kMaxDigits) throw FormatError("more digits than an E field can take");
  const double a = std::fabs(v);
  // d.ddd...e+XXX, then the digits alone at the front.
  char buf[kMaxDigits + 16];
  int e = 0;
  if (a == 0.0) {
    fill(buf, sig, '0');
  } else if (sig > 19 || !significantDigits(a, sig, buf, e)) {
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, sig - 1);
    if (r.ec != std::errc()) throw FormatError("exponent conversion failed");
    const char* x = buf + (sig > 1 ? sig + 2 : 2);  // after the 'e'
    const bool negExp = *x == '-';
    for (++x; x < r.ptr; ++x) e = 10 * e + (*x - '0');
    if (negExp) e = -e;
    if (sig > 1) std::memmove(buf + 1, buf + 2, static_cast<std::size_t>(sig - 1));
  }
  const int ex = a == 0.0 ? 0 : e + 1 - scale;
  const int aex = ex < 0 ? -ex : ex;
  if (aex > 999) {
    stars(field, w);
    return;
  }
  char expo[4];
  if (aex <= 99) {
    expo[0] = letter;
    expo[1] = ex < 0 ? '-' : '+';
    expo[2] = static_cast<char>('0' + aex / 10);
    expo[3] = static_cast<char>('0' + aex % 10);
  } else {
    expo[0] = ex < 0 ? '-' : '+';
    expo[1] = static_cast<char>('0' + aex / 100);
    expo[2] = static_cast<char>('0' + aex / 10 % 10);
    expo[3] = static_cast<char>('0' + aex % 10);
  }
  const int sign = std::signbit(v) ? 1 : 0;
  const int mantissa = scale <= 0 ? 1 - scale + sig : sig + 1;
  int total = sign + mantissa + 4;
  // The optional zero before the point, when there is room for it.
  const bool zero = scale <= 0 && total + 1 <= w;
  if (zero) ++total;
  if (total > w) {
    stars(field, w);
    return;
  }
  char* p = field;
  fill(p, w - total, ' ');
  p += w - total;
  if (sign) *p++ = '-';
  if (zero) *p++ = '0';
  if (scale <= 0) {
    *p++ = '.';
    fill(p, -scale, '0');
    p += -scale;
    std::memcpy(p, buf, static_cast<std::size_t>(sig));
    p += sig;
  } else {
    std::memcpy(p, buf, static_cast<std::size_t>(scale));
    p += scale;
    *p++ = '.';
    std::memcpy(p, buf + scale, static_cast<std::size_t>(sig - scale));
    p += sig - scale;
  }
  std::memcpy(p, expo, 4);
}

void putG(char* field, double v, int w, int d, int scale) {
  if (w <= 0) return;
  if (!std::isfinite(v)) {
    putInfNan(field, v, w);
    return;
  }
  // The fixed form takes magnitudes from 0.1 up to 10**d, both bounds taken
  // after rounding to d significant digits: m < 0.1 (1 - 0.5 / 10**d) and
  // m >= 10**d - 0.5 go to the exponent form.
  const double m = std::fabs(v);
  const double expD = tenTo(d);
  const double rsc = 1.0 - 0.5 / expD;
  if (d == 0 || (m > 0.0 && (m < 0.1 * rsc || 0.5 >= expD - m))) {
    putE(field, v, w, d, scale, 'E');
    return;
  }
  int decimals = d - 1;
  if (m > 0.0) {
    // The first n with m < 10**(n-1) (1 - 0.5 / 10**d); the powers grow as
    // tenTo forms them.
    int n = 0;
    double bound = tenTo(-1);
    while (n <= d + 1 && !(m < bound * rsc)) {
      ++n;
      bound = n == 1 ? 1.0 : bound * 10.0;
    }
    decimals = d + 1 - n;
  }
  // The fixed form is followed by four blanks (fewer in a narrow field); the
  // scale factor does not apply to it.
  const int pad = 4 >= w ? w - 1 : 4;
  if (!putF(field, v, w - pad, decimals, 0)) {
    stars(field, w);
    return;
  }
  fill(field + (w - pad), pad, ' ');
}

void putA(char* field, std::string_view text, int w) {
  if (w <= 0) return;
  const int len = static_cast<int>(text.size() < static_cast<std::size_t>(w) ? text.size() : static_cast<std::size_t>(w));
  fill(field, w - len, ' ');
  std::memcpy(field + (w - len), text.data(), static_cast<std::size_t>(len));
}

namespace {

std::string fieldOf(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), ' '); }

}  // namespace

std::string editI(std::int32_t v, int w, int m) {
  std::string s = fieldOf(w);
  putI(s.data(), v, w, m);
  return s;
}

std::string editF(double v, int w, int d, int scale) {
  std::string s = fieldOf(w);
  putF(s.data(), v, w, d, scale);
  return s;
}

std::string editE(double v, int w, int d, int scale, char letter) {
  std::string s = fieldOf(w);
  putE(s.data(), v, w, d, scale, letter);
  return s;
}

std::string editG(double v, int w, int d, int scale) {
  std::string s = fieldOf(w);
  putG(s.data(), v, w, d, scale);
  return s;
}

std::string editA(std::string_view text, int w) {
  if (w < 0) return std::string(text);
  std::string s = fieldOf(w);
  putA(s.data(), text, w);
  return s;
}

// ---------------------------------------------------------------------------
// Running a layout.

namespace {

using Code = Layout::Code;
using Op = Layout::Op;

// The output of a run: characters collect in a buffer on the stack and go
// to the caller's string in blocks, usually one per record.
class Sink {
 public:
  explicit Sink(std::string& out) : out_(out) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  // n characters to fill, at the end of the output.
  char* room(std::size_t n) {
    if (kSize - used_ < n) {
      spill();
      if (n > kSize) return extend(out_, static_cast<int>(n));
    }
    char* p = buf_ + used_;
    used_ += n;
    return p;
  }
  void put(char c) { *room(1) = c; }
  void append(const char* s, std::size_t n) {
    if (n) std::memcpy(room(n), s, n);
  }
  void blanks(std::size_t n) {
    if (n) std::memset(room(n), ' ', n);
  }
  // Everything so far in the caller's string.
  std::string& spill() {
    out_.append(buf_, used_);
    used_ = 0;
    return out_;
  }

 private:
  static constexpr std::size_t kSize = 1024;
  std::string& out_;
  std::size_t used_ = 0;
  char buf_[kSize];
};

// One data item under its descriptor, after the pending blanks.
void editItem(Sink& out, const Op& op, const FmtItem& item, std::size_t blanks, int scale) {
  const int w = op.w;
  if (op.code == Code::A) {
    const auto* s = std::get_if<std::string_view>(&item);
    if (!s) throw FormatError("A descriptor for a number");
    out.blanks(blanks);
    if (w == 0) out.append(s->data(), s->size());
    else putA(out.room(static_cast<std::size_t>(w)), *s, w);
    return;
  }
  if (op.code == Code::I) {
    const auto* i = std::get_if<std::int32_t>(&item);
    if (!i) throw FormatError("I descriptor for an item that is not an integer");
    char* p = out.room(blanks + static_cast<std::size_t>(w));
    fill(p, static_cast<int>(blanks), ' ');
    putI(p + blanks, *i, w, op.d == Layout::kNoDigits ? -1 : op.d);
    return;
  }
  const auto* x = std::get_if<double>(&item);
  if (!x) {
    static constexpr char kLetters[] = "IFEDGA";
    const char what[] = {kLetters[static_cast<int>(op.code)], '\0'};
    throw FormatError(std::string(what) + " descriptor for an item that is not a real");
  }
  char* p = out.room(blanks + static_cast<std::size_t>(w));
  fill(p, static_cast<int>(blanks), ' ');
  p += blanks;
  switch (op.code) {
    case Code::F: putF(p, *x, w, op.d, scale); break;
    case Code::E: putE(p, *x, w, op.d, scale, 'E'); break;
    case Code::D: putE(p, *x, w, op.d, scale, 'D'); break;
    default: putG(p, *x, w, op.d, scale); break;
  }
}

// Runs the layout over the items; endRecord(out) ends each record but the
// last.  True when the last record is left open.
template <class EndRecord>
bool run(Sink& out, const Layout& layout, std::span<const FmtItem> items, EndRecord endRecord) {
  const std::span<const Op> ops = layout.ops();
  const char* text = layout.text().data();
  struct Frame {
    std::size_t open;    // index of the group's Open
    std::uint32_t left;  // repeats still to run, this one included
  };
  Frame frames[Layout::kMaxDepth + 1];
  std::size_t next = 0;     // the next item
  std::size_t blanks = 0;   // positioning not yet placed on the record
  bool leaveOpen = false;   // a backslash with nothing after it
  int scale = 0;
  std::size_t from = 0;
  while (true) {
    const std::size_t before = next;
    std::size_t depth = 0;
    bool stop = false;
    for (std::size_t i = from; i < ops.size() && !stop; ++i) {
      const Op& op = ops[i];
      switch (op.code) {
        case Code::Open:
          if (op.n == 0) i = op.w;
          else frames[depth++] = {i, op.n};
          break;
        case Code::Close:
          if (--frames[depth - 1].left > 0) i = frames[depth - 1].open;
          else --depth;
          break;
        case Code::Text:
          out.blanks(blanks + op.pre);
          out.append(text + op.w, op.n);
          blanks = 0;
          leaveOpen = false;
          break;
        case Code::Skip: blanks += op.n; break;
        case Code::Slash:
          for (unsigned r = 0; r < op.n; ++r) {
            endRecord(out);
            blanks = 0;
            leaveOpen = false;
          }
          break;
        case Code::Colon: stop = next >= items.size(); break;
        case Code::Backslash: leaveOpen = true; break;
        case Code::Scale: scale = op.scale(); break;
        default:
          blanks += op.pre;
          for (unsigned r = 0; r < op.n; ++r) {
            if (next >= items.size()) {
              stop = true;
              break;
            }
            editItem(out, op, items[next++], blanks, scale);
            blanks = 0;
            leaveOpen = false;
          }
          break;
      }
    }
    if (stop || next >= items.size()) break;
    if (!layout.takesItems() || next == before) throw FormatError("items remain but the layout takes none");
    // Format reversion: a new record, from the last group at the top level.
    endRecord(out);
    blanks = 0;
    leaveOpen = false;
    from = layout.reversion();
  }
  // A record left open keeps its trailing positioning: the next write
  // continues after the blanks.
  if (leaveOpen) out.blanks(blanks);
  return leaveOpen;
}

}  // namespace

bool appendRecords(std::string& out, const Layout& layout, std::span<const FmtItem> items) {
  const std::size_t mark = out.size();
  try {
    Sink sink(out);
    const bool open = run(sink, layout, items, [](Sink& o) { o.put('\n'); });
    if (!open) sink.put('\n');
    sink.spill();
    return open;
  } catch (...) {
    out.resize(mark);
    throw;
  }
}

FormattedOutput formatRecords(const Layout& layout, std::span<const FmtItem> items) {
  FormattedOutput f;
  std::string record;
  Sink sink(record);
  f.leaveOpen = run(sink, layout, items, [&f](Sink& o) {
    std::string& r = o.spill();
    f.records.push_back(r);
    r.clear();
  });
  f.records.push_back(std::move(sink.spill()));
  return f;
}

FormattedOutput formatRecords(std::string_view layout, std::span<const FmtItem> items) {
  return formatRecords(Layout::parse(layout), items);
}

}  // namespace quorl::platform
