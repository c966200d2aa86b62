/*
 * Turns each plot record into one write on a single unit, either unformatted or through a layout,
 * as chosen at construction. The methods share a success flag that stays false after the first
 * failed write, so a caller can check once at the end.
 */
#include "report/graphics.hpp"

#include <array>

namespace quorl::report {

using platform::BinaryRecord;
using platform::FmtItem;

void GraphicsRecords::three(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (bin_) {
    // The write stands left of &&, so it is still made after an earlier failure; with ok_ first it
    // would be skipped.
    ok_ = io_.writeRecord(unit_, BinaryRecord().add(a).add(b).add(c)) && ok_;
    return;
  }
  ok_ = io_.write(unit_, "(3I10)", {a, b, c}) && ok_;
}

void GraphicsRecords::two(std::int32_t a, std::int32_t b) {
  if (bin_) {
    ok_ = io_.writeRecord(unit_, BinaryRecord().add(a).add(b)) && ok_;
    return;
  }
  ok_ = io_.write(unit_, "(2I10)", {a, b}) && ok_;
}

void GraphicsRecords::station(std::int32_t i, double x) {
  if (bin_) {
    ok_ = io_.writeRecord(unit_, BinaryRecord().add(i).add(x)) && ok_;
    return;
  }
  ok_ = io_.write(unit_, "(I10,F10.4)", {i, x}) && ok_;
}

void GraphicsRecords::values(std::span<const double> v) {
  // One to six values: the layout ends at the first value it has no item for.
  const std::size_t n = v.size() < 6 ? v.size() : 6;
  if (bin_) {
    BinaryRecord r;
    for (std::size_t k = 0; k < n; ++k) r.add(v[k]);
    ok_ = io_.writeRecord(unit_, r) && ok_;
    return;
  }
  std::array<FmtItem, 6> items{};
  for (std::size_t k = 0; k < n; ++k) items[k] = v[k];
  // Only the first n items are passed, so with two values the four unset ones are not printed.
  ok_ = io_.write(unit_, "(1P,10X,6(1X,G15.8))", std::span<const FmtItem>(items.data(), n)) && ok_;
}

void GraphicsRecords::row(std::int32_t j, double x, double f) {
  if (bin_) {
    ok_ = io_.writeRecord(unit_, BinaryRecord().add(j).add(x).add(f)) && ok_;
    return;
  }
  ok_ = io_.write(unit_, "(1P,I10,2(1X,G15.8))", {j, x, f}) && ok_;
}

}  // namespace quorl::report
