// The records of the graphics file (GRAFFILE) for the front end's plots,
// in either of its two forms:
//   - formatted: every record through its layout (3I10 block and curve
//     headers, I10,F10.4 stations, 1P,10X,6(1X,G15.8) value rows of one to
//     six values, 1P,I10,2(1X,G15.8) curve rows, 2I10 the two-number curve
//     headers of the axial and torsional blocks);
//   - unformatted: one record per formatted record with the same items,
//     integers as 32-bit and reals as 64-bit little-endian values, framed
//     by the 32-bit little-endian count of its data bytes before and after.
// The form follows the file's opening (IGRAFBIN), which the job's option
// record chose.  Values are written as they stand, in the input's units.
#pragma once

#include <cstdint>
#include <span>

#include "platform/units.hpp"

namespace quorl::report {

class GraphicsRecords {
 public:
  GraphicsRecords(platform::FileUnits& io, int unit, bool unformatted) : io_(io), unit_(unit), bin_(unformatted) {}

  // Three integers: the file header and every block header (3I10), and
  // the curve header of a p-y station (flag, rows, curve type).
  void three(std::int32_t a, std::int32_t b, std::int32_t c);
  // Two integers (2I10): the curve header of an axial or torsional station.
  void two(std::int32_t a, std::int32_t b);
  // A station: its number and coordinate (I10,F10.4).
  void station(std::int32_t i, double x);
  // A row of one to six reals (1P,10X,6(1X,G15.8)).
  void values(std::span<const double> v);
  void values(std::initializer_list<double> v) { values(std::span<const double>(v.begin(), v.size())); }
  // A curve row: its number, the abscissa and the force (1P,I10,2(1X,G15.8)).
  void row(std::int32_t j, double x, double f);

  // Every record so far reached the file.
  bool ok() const { return ok_; }

 private:
  platform::FileUnits& io_;
  int unit_;
  bool bin_;
  bool ok_ = true;
};

}  // namespace quorl::report
