/*
 * Checks the unit conversions, unit labels, column headers and load type names against literal
 * values. The conversions follow opt.IUNITS, while UNITLABEL takes a separate code of its own and
 * fills job.lbl. COLLABELS builds the headers in job.hdr from those labels, so UNITLABEL has to
 * run first. Blanks count in every expected text, because the fields have fixed widths.
 */
#include "report/units.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "support/fake_clock.hpp"

namespace quorl::report {
namespace {

// The clock is declared before the job because members are initialised in order and the job is
// constructed from it; the job is also destroyed first.
struct Fixture {
  test::FakeClock clock{{0.0}, {}};
  std::unique_ptr<model::Job> jobPtr = std::make_unique<model::Job>(clock);
  model::Job& job = *jobPtr;
};

TEST(UnitScaling, ByUnitsCode) {
  Fixture f;
  // Any code but 2 is expected to scale by powers of 12, even 0 and -7: a length of 24 becomes 2,
  // and 1 per cubed length becomes 1728.
  for (int code : {1, 3, 0, -7}) {
    f.job.opt.IUNITS = code;
    EXPECT_DOUBLE_EQ(UNLEN(f.job, 24.0), 2.0) << code;
    EXPECT_DOUBLE_EQ(UNPERFT2(f.job, 1.0), 144.0) << code;
    EXPECT_DOUBLE_EQ(UNPERFT3(f.job, 1.0), 1728.0) << code;
    EXPECT_DOUBLE_EQ(UNMM(f.job, 0.5), 0.5) << code;
    EXPECT_DOUBLE_EQ(UNMM2(f.job, 0.5), 0.5) << code;
    EXPECT_DOUBLE_EQ(UNMM4(f.job, 0.5), 0.5) << code;
  }
  // Under code 2 the foot conversions return their input, and the UNMM family multiplies by 1000
  // once per power of length, so 0.5 squared-length units give 500000.
  f.job.opt.IUNITS = 2;
  EXPECT_DOUBLE_EQ(UNLEN(f.job, 24.0), 24.0);
  EXPECT_DOUBLE_EQ(UNPERFT2(f.job, 3.0), 3.0);
  EXPECT_DOUBLE_EQ(UNPERFT3(f.job, 3.0), 3.0);
  EXPECT_DOUBLE_EQ(UNMM(f.job, 0.5), 500.0);
  EXPECT_DOUBLE_EQ(UNMM2(f.job, 0.5), 500000.0);
  EXPECT_EQ(UNMM4(f.job, 1.0), 1.0e12);
  // One factor at a time: for these values a single factor of 1728 or
  // 1e12 rounds differently in the last bit.
  EXPECT_NE(4.3276706790505335 * 1.0e12, (((4.3276706790505335 * 1000.0) * 1000.0) * 1000.0) * 1000.0);
  EXPECT_EQ(UNMM4(f.job, 4.3276706790505335), (((4.3276706790505335 * 1000.0) * 1000.0) * 1000.0) * 1000.0);
  f.job.opt.IUNITS = 1;
  // Proves that this value tells the two orders of multiplication apart; without it the exact
  // comparison below could pass with a single factor.
  EXPECT_NE(1.3436424411240122 * 1728.0, ((1.3436424411240122 * 12.0) * 12.0) * 12.0);
  EXPECT_EQ(UNPERFT3(f.job, 1.3436424411240122), ((1.3436424411240122 * 12.0) * 12.0) * 12.0);
}

TEST(UnitLabels, ThreeSystems) {
  Fixture f;
  UNITLABEL(f.job, 1);
  EXPECT_EQ(f.job.lbl.ULEN3, " IN");
  EXPECT_EQ(f.job.lbl.UFORCE4, " LBS");
  EXPECT_EQ(f.job.lbl.USTRESS, " PSI ");
  EXPECT_EQ(f.job.lbl.UOLEN2, "FT");
  UNITLABEL(f.job, -1);
  EXPECT_EQ(f.job.lbl.ULEN2, " M");
  EXPECT_EQ(f.job.lbl.UFORCE3, " KN");
  EXPECT_EQ(f.job.lbl.UODEF3, " MM");
  EXPECT_EQ(f.job.lbl.USTRESS, " KPA ");
  // Code 0 gives the neutral letters L and F, right-aligned in the same widths, and leaves UOLEN2
  // blank.
  UNITLABEL(f.job, 0);
  EXPECT_EQ(f.job.lbl.ULEN3, "  L");
  EXPECT_EQ(f.job.lbl.UFORCE4, "   F");
  EXPECT_EQ(f.job.lbl.UFORCE3, "  F");
  EXPECT_EQ(f.job.lbl.UOLEN2, "  ");
  EXPECT_EQ(f.job.lbl.UEXP3, "3  ");
  EXPECT_EQ(f.job.lbl.MARKSTAR, "*");
}

TEST(ColumnHeaders, TwoDimensionalEnglish) {
  Fixture f;
  UNITLABEL(f.job, 1);
  COLLABELS(f.job, 2);
  const auto& H = f.job.hdr;
  EXPECT_EQ(H.COLHDR(9, 1), "  BENDING ");
  EXPECT_EQ(H.COLHDR(9, 3), "  LBS-IN  ");
  EXPECT_EQ(H.COLHDR(1, 3), "    IN    ");
  EXPECT_EQ(H.COLHDR(12, 3), "    LBS   ");
  EXPECT_EQ(H.COLHDR(15, 3), "  LBS/IN  ");
  EXPECT_EQ(H.COLHDR(19, 3), " LBS/IN**2");
  EXPECT_EQ(H.COLHDR(20, 3), " LBS-IN**2");
  // These columns stay blank in the two-dimensional layout, but at full width, ten blanks, so the
  // table keeps its alignment.
  for (int c : {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23})
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(H.COLHDR(c, r), std::string(10, ' ')) << c << "," << r;
  EXPECT_EQ(H.COLHDR(24, 3), std::string(10, ' '));
  EXPECT_EQ(H.COLHDR(25, 2), "   SHEAR  ");
  EXPECT_EQ(H.HDRDEP(1), "     x    ");
  EXPECT_EQ(H.HDRDEP(3), "    FT    ");
  EXPECT_EQ(H.HDRDEP(4), "**********");
  EXPECT_EQ(H.HDRPILE(3), " x(IN)");
}

TEST(ColumnHeaders, ThreeDimensionalSI) {
  Fixture f;
  UNITLABEL(f.job, -1);
  COLLABELS(f.job, 3);
  const auto& H = f.job.hdr;
  EXPECT_EQ(H.COLHDR(4, 2), "  y-z-DIR ");
  EXPECT_EQ(H.COLHDR(1, 3), "     M    ");
  // The label's own leading blank is kept: two blanks, \" KN\", a hyphen, \" M\" and two blanks
  // make the ten columns.
  EXPECT_EQ(H.COLHDR(11, 3), "   KN- M  ");
  EXPECT_EQ(H.COLHDR(17, 3), "   KN/ M  ");
  EXPECT_EQ(H.COLHDR(21, 3), "  KN- M**2");
  EXPECT_EQ(H.COLHDR(19, 3), "  KN/ M**2");
  EXPECT_EQ(H.COLHDR(18, 1), " AXIAL F. ");
  EXPECT_EQ(H.COLHDR(25, 3), std::string(10, ' '));
  EXPECT_EQ(H.HDRPILE(3), " x( M)");
}

TEST(ColumnHeaders, RebuiltCompletelyForAnotherType) {
  Fixture f;
  UNITLABEL(f.job, 1);
  COLLABELS(f.job, 3);
  // The second call must blank what the three-dimensional layout left behind in the same job.
  COLLABELS(f.job, 2);
  EXPECT_EQ(f.job.hdr.COLHDR(3, 1), std::string(10, ' '));
  EXPECT_EQ(f.job.hdr.COLHDR(9, 1), "  BENDING ");
}

TEST(LoadTypes, Names) {
  EXPECT_EQ(LDTYPNAME(0), "Dead, DL" + std::string(24, ' '));
  EXPECT_EQ(LDTYPNAME(7).substr(0, 10), "Soils, Hsl");
  EXPECT_EQ(LDTYPNAME(11).substr(0, 15), "Temperature, Tm");
  // Codes outside the named range share one fallback text, padded to 32 characters like the
  // others: 11 letters and marks plus 21 blanks.
  for (int code : {12, -1, 99}) EXPECT_EQ(LDTYPNAME(code), "Special, Sp" + std::string(21, ' ')) << code;
  EXPECT_EQ(LDTYPNAME(3).size(), 32u);
}

}  // namespace
}  // namespace quorl::report
