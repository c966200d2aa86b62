// The station curve of two half segments: added on the movements of the
// curve that ends first, the other interpolated linearly; never a division
// by an interval of zero width.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "soil/spring_curve.hpp"

namespace quorl::soil {
namespace {

SpringCurve curve(std::initializer_list<double> x, std::initializer_list<double> f) {
  SpringCurve c;
  for (double v : x) c.x(++c.n) = v;
  int k = 0;
  for (double v : f) c.f(++k) = v;
  return c;
}

struct SumCase {
  const char* name;
  SpringCurve a, b;
  SpringCurve want;
};

TEST(StationSum, CasesByHand) {
  const SumCase cases[] = {
      // The same movements: point by point, 1+10, 2+20, 3+30.
      {"SameMovements", curve({0, 1, 2}, {1, 2, 3}), curve({0, 1, 2}, {10, 20, 30}), curve({0, 1, 2}, {11, 22, 33})},
      // b ends first (at 2 < 4): on b's movements; a at 0, 1, 2 by its line
      // through (0, 0), (4, 8): 0, 2, 4.
      {"BelowEndsFirst", curve({0, 4}, {0, 8}), curve({0, 1, 2}, {0, 5, 6}), curve({0, 1, 2}, {0, 7, 10})},
      // A tie of the last movements: b's movements; a at 1 on (0,0)-(2,4): 2.
      {"TieTakesBelow", curve({0, 2}, {0, 4}), curve({0, 1, 2}, {0, 1, 3}), curve({0, 1, 2}, {0, 3, 7})},
      // a ends first: on a's movements; b at 1 on (0, 0)-(3, 30): 10.
      {"AboveEndsFirst", curve({0, 1}, {0, 5}), curve({0, 3}, {0, 30}), curve({0, 1}, {0, 15})},
      // b has two points at movement 1 (a step from 2 to 6): at 1 its first
      // point there, 2; at 1.5 its line from (1, 6) to (2, 8), 7.
      {"RepeatedMovement", curve({0, 1, 1.5}, {0, 1, 2}), curve({0, 1, 1, 2}, {0, 2, 6, 8}),
       curve({0, 1, 1.5}, {0, 3, 9})},
      // One point each at different movements: the other's one force.
      {"OnePoint", curve({0.5}, {3}), curve({0.25}, {4}), curve({0.25}, {7})},
  };
  for (const auto& c : cases) {
    const SpringCurve s = stationSum(c.a, c.b);
    ASSERT_EQ(s.n, c.want.n) << c.name;
    for (int k = 1; k <= s.n; ++k) {
      EXPECT_EQ(s.x(k), c.want.x(k)) << c.name << " " << k;
      EXPECT_DOUBLE_EQ(s.f(k), c.want.f(k)) << c.name << " " << k;
      EXPECT_TRUE(std::isfinite(s.f(k))) << c.name;
    }
  }
}

TEST(StationSum, ForceBeyondTheLastPointExtendsTheLastSegment) {
  const SpringCurve c = curve({0, 1, 2}, {0, 4, 5});
  EXPECT_EQ(forceAt(c, 3.0), 6.0);  // 5 + (5 - 4) (3 - 2)
  EXPECT_EQ(forceAt(c, 1.0), 4.0);
  EXPECT_EQ(forceAt(c, 0.5), 2.0);
  // Before a first interval of zero width: its end's value, not 0 / 0.
  EXPECT_EQ(forceAt(curve({1, 1, 2}, {3, 5, 6}), 0.5), 5.0);
}

}  // namespace
}  // namespace quorl::soil
