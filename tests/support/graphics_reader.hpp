// A reader of the graphics file as the front end walks it: the header, then
// per pile the geometry, p-y, axial and (three dimensions) torsional blocks,
// every block by its counts.  Both forms decode to the same records: each
// record is the list of its numbers, integers as doubles.  A file that does
// not follow its own counts (a record missing, a count that announces rows
// that are not there, a record of the wrong length, bytes left over) makes
// the reader fail with the position and the reason.
#pragma once

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace quorl::test {

using GraphicsRecord = std::vector<double>;

class GraphicsReader {
 public:
  GraphicsReader(const std::string& bytes, bool unformatted) : s_(bytes), bin_(unformatted) {}

  // Walks the whole file; false with why() on the first fault.
  bool read() {
    const GraphicsRecord head = next("iii");
    if (!ok_) return false;
    const int npiles = static_cast<int>(head[0]);
    const int kanalys = static_cast<int>(head[1]);
    for (int p = 1; p <= npiles && ok_; ++p) {
      geometry(p, kanalys);
      pyBlock(p);
      springBlock(p, 2);
      if (kanalys == 3) springBlock(p, 3);
    }
    if (ok_ && at_ != s_.size()) fail("bytes after the last block");
    return ok_;
  }

  const std::string& why() const { return why_; }
  const std::vector<GraphicsRecord>& records() const { return records_; }

 private:
  void geometry(int p, int kanalys) {
    const GraphicsRecord h = next("iii");
    if (!ok_) return;
    expect(h[0] == p && h[2] == 0, "geometry block header");
    const int nseg = static_cast<int>(h[1]);
    next("d");
    next(kanalys == 3 ? "ddd" : "dd");
    for (int r = 1; r <= (kanalys == 3 ? 3 : 2); ++r) next(kanalys == 3 ? "ddd" : "dd");
    for (int i = 1; i <= nseg && ok_; ++i) {
      const GraphicsRecord st = next("id");
      if (!ok_) return;
      expect(st[0] == i, "geometry station number");
      next(kanalys == 3 ? "dddddd" : "dddd");
    }
  }
  void pyBlock(int p) {
    const GraphicsRecord h = next("iii");
    if (!ok_) return;
    expect(h[0] == p && h[2] == 1, "p-y block header");
    for (int i = 1; i <= static_cast<int>(h[1]) && ok_; ++i) {
      const GraphicsRecord st = next("id");
      if (!ok_) return;
      expect(st[0] == i, "p-y station number");
      const GraphicsRecord c = next("iii");
      if (!ok_) return;
      expect((c[0] == 0 && c[1] == 0) || (c[0] == 1 && c[1] >= 1), "p-y curve header");
      for (int j = 1; j <= static_cast<int>(c[1]) && ok_; ++j) {
        const GraphicsRecord r = next("idd");
        if (ok_) expect(r[0] == j, "p-y row number");
      }
    }
  }
  void springBlock(int p, int kind) {
    const GraphicsRecord h = next("iii");
    if (!ok_) return;
    expect(h[0] == p && h[2] == kind, "axial or torsional block header");
    for (int i = 1; i <= static_cast<int>(h[1]) && ok_; ++i) {
      const GraphicsRecord st = next("id");
      if (!ok_) return;
      expect(st[0] == i, "station number");
      const GraphicsRecord c = next("ii");
      if (!ok_) return;
      expect((c[0] == 0 && c[1] == 0) || (c[0] == 1 && c[1] == 19), "curve header");
      for (int j = 1; j <= static_cast<int>(c[1]) && ok_; ++j) {
        const GraphicsRecord r = next("idd");
        if (ok_) expect(r[0] == j, "row number");
      }
    }
  }

  void expect(bool c, const std::string& what) {
    if (!c && ok_) fail(what);
  }
  void fail(const std::string& what) {
    ok_ = false;
    why_ = "record " + std::to_string(records_.size()) + ": " + what;
  }

  // The next record with the items of `kinds` (i 32-bit integer, d 64-bit
  // real).
  GraphicsRecord next(const std::string& kinds) {
    GraphicsRecord r;
    if (!ok_) return r;
    if (bin_) {
      std::size_t n = 0;
      for (char k : kinds) n += k == 'i' ? 4 : 8;
      if (at_ + 8 + n > s_.size()) {
        fail("file ends inside a record");
        return r;
      }
      const std::int32_t lead = i32(at_);
      const std::int32_t trail = i32(at_ + 4 + n);
      if (lead != static_cast<std::int32_t>(n) || trail != lead) {
        fail("record framing " + std::to_string(lead) + "/" + std::to_string(trail) + " for " + kinds);
        return r;
      }
      std::size_t q = at_ + 4;
      for (char k : kinds) {
        if (k == 'i') {
          r.push_back(i32(q));
          q += 4;
        } else {
          double v;
          std::memcpy(&v, s_.data() + q, 8);
          r.push_back(v);
          q += 8;
        }
      }
      at_ += 8 + n;
    } else {
      const std::size_t end = s_.find('\n', at_);
      if (end == std::string::npos) {
        fail("file ends inside a record");
        return r;
      }
      std::istringstream line(s_.substr(at_, end - at_));
      double v;
      while (line >> v) r.push_back(v);
      at_ = end + 1;
      if (r.size() != kinds.size()) {
        fail("record of " + std::to_string(r.size()) + " numbers for " + kinds);
        return r;
      }
    }
    records_.push_back(r);
    return r;
  }
  std::int32_t i32(std::size_t q) const {
    std::int32_t v;
    std::memcpy(&v, s_.data() + q, 4);
    return v;
  }

  const std::string& s_;
  bool bin_;
  std::size_t at_ = 0;
  bool ok_ = true;
  std::string why_;
  std::vector<GraphicsRecord> records_;
};

}  // namespace quorl::test
