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
  // 1P,E6.2 of 5 needs 8 columns: the field keeps no digit after the point.
  PUTREAL(line, 6, 2, 5.0, pos);
  EXPECT_EQ(pos, 18);
  EXPECT_EQ(line, "       123.55.E+00##");
  // A field beyond the end of the line grows the line instead of writing past it.
  PUTREAL(line, 8, 2, 50.0, pos);
  EXPECT_EQ(pos, 26);
  EXPECT_EQ(line.substr(18), "    50.0");
}

// Where 1P,Ew.d is wider than the field, the exponent form keeps as many
// digits after the point as fit (fields as gfortran writes 1P,Ew.k with
// that k); a field without room for one digit and the exponent stays
// asterisks.
TEST(PrintHelpers, ExponentFormNarrowerThanItsDigits) {
  struct Case {
    int w, d;
    double x;
    const char* field;
  };
  for (const Case& c : {Case{10, 5, 0.1 / 12.0, "8.3333E-03"}, Case{10, 5, -0.1 / 12.0, "-8.333E-03"},
                        Case{10, 5, 0.01, "1.0000E-02"}, Case{10, 5, 1.0e6, "1.0000E+06"},
                        Case{10, 5, -2.5e120, "-2.500+120"}, Case{10, 5, 0.1, " 0.1000000"},
                        Case{7, 4, -3.0e-5, "-3.E-05"}, Case{6, 4, -3.0e-5, "******"}, Case{5, 2, 5.0, "*****"},
                        Case{12, 4, 0.005, "  5.0000E-03"}})
    EXPECT_EQ(prtRealField(c.w, c.d, c.x), c.field) << c.w << "," << c.d << " " << c.x;
}

// A field of Fw.d keeps Fw.d for every value it can show; a value that
// would print asterisks takes the exponent form of the rule in the same
// columns (the factor of an extrapolated target search, an error relative
// to a small target).
TEST(PrintHelpers, FixedFieldOrItsExponentForm) {
  struct Case {
    int w, d;
    double x;
    const char* field;
  };
  for (const Case& c : {Case{12, 5, 0.5, "     0.50000"}, Case{12, 5, 99999.99999, " 99999.99999"},
                        Case{12, 5, 2.2163e8, " 2.21630E+08"}, Case{12, 5, -1.0e7, "-1.00000E+07"},
                        Case{12, 5, 2.5e120, " 2.50000+120"}, Case{11, 4, -99999.9999, "-99999.9999"},
                        Case{11, 4, -1.0e5, "-1.0000E+05"}, Case{11, 4, 1.5e16, " 1.5000E+16"},
                        Case{11, 4, 1.0e-9, "     0.0000"}})
    EXPECT_EQ(fixedField(c.w, c.d, c.x), c.field) << c.w << "," << c.d << " " << c.x;
}

}  // namespace
}  // namespace quorl::report
