#include "report/print.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace quorl::report {
namespace {

using test::readFile;
using test::TempDir;

TEST(PrintHelpers, TableRowThroughTheHelpers) {
  TempDir dir;
  auto p = (dir / "res").string();
  FileUnits io;
  ASSERT_TRUE(io.open(16, p));
  PRTINT(io, 16, 5, 12);
  PRTBLANK(io, 16, 0);
  PRTBLANK(io, 16, -3);
  PRTBLANK(io, 16, 2);
  PRTREAL(io, 16, 12, 4, -12.3456789);
  PRTREAL(io, 16, 12, 4, -0.0);
  PRTA10(io, 16, "  DISPL.  ");
  PRTA6(io, 16, " PILE ");
  PRTA1(io, 16, "*");
  PRTA2(io, 16, "IN");
  PRTA3(io, 16, "LBS");
  PRTEOL(io, 16);
  PRTEOL(io, 16);
  PRTINT(io, 16, 2, 12345);
  PRTEOL(io, 16);
  io.close(16);
  EXPECT_EQ(readFile(p),
            "   12       -12.346      0.0000   DISPL.     PILE  *INLBS \n"
            " \n"
            "** \n");
}

TEST(PrintHelpers, TextFieldsArePaddedOrCut) {
  TempDir dir;
  auto p = (dir / "res").string();
  FileUnits io;
  ASSERT_TRUE(io.open(16, p));
  PRTA10(io, 16, "AB");
  PRTA6(io, 16, "ABCDEFGHIJ");
  PRTA3(io, 16, "X");
  PRTEOL(io, 16);
  io.close(16);
  EXPECT_EQ(readFile(p), " AB          ABCDEF X   \n");
}

TEST(PrintHelpers, LineContinuedByAnotherWriteEndsWithThatWrite) {
  TempDir dir;
  auto p = (dir / "res").string();
  FileUnits io;
  ASSERT_TRUE(io.open(16, p));
  PRTREAL(io, 16, 10, 3, 2.5);
  io.write(16, "(' END',I3)", {4});
  PRTINT(io, 16, 3, 1);
  PRTEOL(io, 16);
  io.close(16);
  EXPECT_EQ(readFile(p), "     2.500 END  4\n  1 \n");
}

TEST(PrintHelpers, MemoryLine) {
  std::string line(20, '#');
  int pos = 0;
  PUTBLANK(line, 2, pos);
  PUTREAL(line, 10, 3, 123.456, pos);
  PUTBLANK(line, 0, pos);
  PUTREAL(line, 6, 2, 5.0, pos);
  EXPECT_EQ(pos, 18);
  EXPECT_EQ(line, "       123.5******##");
  // A field beyond the end of the line grows the line instead of writing past it.
  PUTREAL(line, 8, 2, 50.0, pos);
  EXPECT_EQ(pos, 26);
  EXPECT_EQ(line.substr(18), "    50.0");
}

}  // namespace
}  // namespace quorl::report
