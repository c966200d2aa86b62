// The records of the graphics file in both forms.  The formatted fields are
// written out by hand from the edit descriptors: G15.8 under 1P puts a
// value from 0.1 up to 10**8 in fixed point with 8 significant digits in 11
// columns and 4 blanks, any other in 1P,E15.8; the unformatted records are
// the items' little-endian bytes framed by their byte count.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "report/graphics.hpp"
#include "support/temp_dir.hpp"

namespace quorl::report {
namespace {

constexpr int kUnit = 28;

class Graphics : public ::testing::Test {
 protected:
  test::TempDir dir;
  platform::FileUnits io;

  GraphicsRecords open(bool unformatted) {
    EXPECT_TRUE(io.open(kUnit, (dir / "g").string(),
                        unformatted ? platform::Form::Unformatted : platform::Form::Formatted));
    return GraphicsRecords(io, kUnit, unformatted);
  }
  std::string bytes() {
    io.closeAll();
    return test::readFile(dir / "g");
  }
};

TEST_F(Graphics, FormattedRecordsByTheirLayouts) {
  auto G = open(false);
  G.three(2, 2, 1);
  G.two(1, 19);
  G.station(3, 120.5);
  G.values({600.0});
  // cos(pi/2) of a vertical pile, and a negative value.
  G.values({6.123233995736766e-17, -36.0});
  G.values({0.0, 1.0, 0.125, 1e8, 12345678.9, -2.5e-5});
  G.row(17, -0.075, 1234.5);
  EXPECT_TRUE(G.ok());
  EXPECT_EQ(bytes(),
            "         2         2         1\n"
            "         1        19\n"
            "         3  120.5000\n" +
                std::string(10, ' ') + "   600.00000    \n" +  // 10X, 1X, G15.8
                std::string(10, ' ') + "  6.12323400E-17  -36.000000    \n" + std::string(10, ' ') +
                "   0.0000000       1.0000000      0.12500000      1.00000000E+08   12345679.     -2.50000000E-05\n"
                "        17 -7.50000000E-02   1234.5000    \n");
}

TEST_F(Graphics, UnformattedRecordsAreFramedByTheirByteCount) {
  auto G = open(true);
  G.three(2, 2, 3);
  G.station(4, 0.5);
  G.values({1.0, -2.0});
  G.row(9, 0.25, -8.0);
  G.two(0, 0);
  EXPECT_TRUE(G.ok());
  const std::string s = bytes();
  // Record lengths: 12, 4 + 8, 16, 4 + 16, 8; each framed by 4 + 4 bytes.
  ASSERT_EQ(s.size(), (12 + 8) + (12 + 8) + (16 + 8) + (20 + 8) + (8 + 8));
  std::size_t at = 0;
  const auto i32 = [&]() {
    std::int32_t v;
    std::memcpy(&v, s.data() + at, 4);
    at += 4;
    return v;
  };
  const auto f64 = [&]() {
    double v;
    std::memcpy(&v, s.data() + at, 8);
    at += 8;
    return v;
  };
  // The file header of a two-pile job: 12 data bytes framed by 12.
  EXPECT_EQ(s.substr(0, 4), std::string("\x0c\x00\x00\x00", 4));
  EXPECT_EQ(i32(), 12);
  EXPECT_EQ(i32(), 2);
  EXPECT_EQ(i32(), 2);
  EXPECT_EQ(i32(), 3);
  EXPECT_EQ(i32(), 12);
  EXPECT_EQ(i32(), 12);
  EXPECT_EQ(i32(), 4);
  EXPECT_EQ(f64(), 0.5);
  EXPECT_EQ(i32(), 12);
  EXPECT_EQ(i32(), 16);
  EXPECT_EQ(f64(), 1.0);
  EXPECT_EQ(f64(), -2.0);
  EXPECT_EQ(i32(), 16);
  EXPECT_EQ(i32(), 20);
  EXPECT_EQ(i32(), 9);
  EXPECT_EQ(f64(), 0.25);
  EXPECT_EQ(f64(), -8.0);
  EXPECT_EQ(i32(), 20);
  EXPECT_EQ(i32(), 8);
  EXPECT_EQ(i32(), 0);
  EXPECT_EQ(i32(), 0);
  EXPECT_EQ(i32(), 8);
}

TEST_F(Graphics, AFileNotConnectedIsReported) {
  GraphicsRecords G(io, kUnit, false);
  G.three(1, 2, 3);
  EXPECT_FALSE(G.ok());
}

}  // namespace
}  // namespace quorl::report
