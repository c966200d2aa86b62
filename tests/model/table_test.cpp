#include "model/table.hpp"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(Tables, IndicesCountFromTheirFirstIndex) {
  Table<int, 3> a;
  a(1) = 10;
  a(3) = 30;
  EXPECT_EQ(a(1) + a(3), 40);
  EXPECT_EQ(a(2), 0);  // tables start zeroed
  EXPECT_THROW(a(0), TableIndexError);
  EXPECT_THROW(a(4), TableIndexError);

  Table<double, 3, 0> z;  // indices 0 to 2
  z(0) = 1.5;
  EXPECT_EQ(z(0), 1.5);
  EXPECT_THROW(z(3), TableIndexError);
}

TEST(Tables, TwoAndThreeDimensions) {
  Table2<int, 2, 3> t;
  t(2, 3) = 7;
  EXPECT_EQ(t(2, 3), 7);
  EXPECT_EQ(t(1, 3), 0);
  EXPECT_THROW(t(3, 1), TableIndexError);
  EXPECT_THROW(t(1, 0), TableIndexError);
  EXPECT_THROW(t(1, 4), TableIndexError);

  Table2<double, 20, 22, 0> layers;  // columns 0 to 21
  layers(20, 0) = 1.0;
  layers(20, 21) = 2.0;
  EXPECT_EQ(layers(20, 0) + layers(20, 21), 3.0);
  EXPECT_THROW(layers(1, 22), TableIndexError);

  Table3<int, 2, 2, 3, 0> c;  // third index 0 to 2
  c(2, 2, 2) = 5;
  c(1, 1, 0) = 1;
  EXPECT_EQ(c(2, 2, 2) + c(1, 1, 0), 6);
  EXPECT_EQ(c(2, 2, 0), 0);
  EXPECT_THROW(c(1, 1, 3), TableIndexError);
  EXPECT_THROW(c(1, 3, 0), TableIndexError);
}

}  // namespace
}  // namespace quorl
