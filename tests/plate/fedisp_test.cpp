// The displacement and reaction tables of a converged step, against their
// layouts worked by hand.
#include <gtest/gtest.h>

#include <string>

#include "plate/deck.hpp"
#include "plate/fedisp.hpp"
#include "plate/plate_array.hpp"
#include "platform/units.hpp"
#include "support/temp_dir.hpp"

namespace quorl::plate {
namespace {

// Two nodes.  I10 node numbers; E14.6: 1.5 -> "  0.150000E+01", -0.25 ->
// " -0.250000E+00", 0 -> "  0.000000E+00", 12345.678 -> "  0.123457E+05"
// (rounded at the sixth digit); F10.4 of 0.3 -> "    0.3000".
TEST(PlateDisplacements, StepHeadingAndTablesByNodeNumber) {
  PlateControl c;
  c.NPOIN = 2;
  PlateDeck deck(c);
  Array2<double> ASDIS(6, 2);
  Array1<double> REACT(12);
  ASDIS(1, 1) = 1.5;
  ASDIS(3, 2) = -0.25;
  REACT(6) = 12345.678;   // node 1, Z-MOMENT
  REACT(9) = -0.25;       // node 2, Z-FORCE

  quorl::test::TempDir dir;
  platform::FileUnits io;
  ASSERT_TRUE(io.open(plateunit::LISTING, (dir / "listing").string()));
  EXPECT_TRUE(FEDISP(io, deck, 3, 0.3, ASDIS, REACT));
  EXPECT_TRUE(io.close(plateunit::LISTING));
  const std::string z = "  0.000000E+00";
  const std::string expected =
      "   STEP =    3   TIME =    0.3000\n"
      "\n      DISPLACEMENTS\n"
      "\n      NODE     X-DISP        Y-DISP       Z-DISP        XZ-ROT.       YZ-ROT.       Z-ROT\n"
      "         1  0.150000E+01" + z + z + z + z + z + "\n" +
      "         2" + z + z + " -0.250000E+00" + z + z + z + "\n" +
      "\n      REACTIONS\n"
      "\n      NODE    X-FORCE       Y-FORCE       Z-FORCE      XZ-MOMENT      YZ-MOMENT     Z-MOMENT\n"
      "         1" + z + z + z + z + z + "  0.123457E+05\n" +
      "         2" + z + z + " -0.250000E+00" + z + z + z + "\n";
  EXPECT_EQ(quorl::test::readFile(dir / "listing"), expected);
}

}  // namespace
}  // namespace quorl::plate
