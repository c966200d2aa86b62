// The heading of an estimation by load levels and the factor of the next
// trial of a target search: interpolation inside the table of trials,
// extension of its end segments, the newest trial moved into its place,
// and two trials of equal deflection.
#include "stiffness/estimation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "stiffness/stiffness_test_support.hpp"

namespace quorl::stiffness {
namespace {

struct Search {
  const char* name;
  std::vector<EstimationPair> pairs;  // {F, D}, the newest last
  double target;
  double factor;
  std::vector<double> factorsAfter;  // the table's factors after the call
};

void PrintTo(const Search& s, std::ostream* os) { *os << s.name; }

class TargetFactor : public ::testing::TestWithParam<Search> {};

TEST_P(TargetFactor, NextFactor) {
  Search s = GetParam();
  EXPECT_DOUBLE_EQ(TGTFACTOR(s.pairs, s.target), s.factor);
  std::vector<double> after;
  for (const auto& p : s.pairs) after.push_back(p.F);
  if (!s.factorsAfter.empty()) {
    EXPECT_EQ(after, s.factorsAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TargetFactor,
    ::testing::Values(
        Search{"NoTrialAnalysesTheUnloadedFoundation", {}, 0.7, 0.0, {}},
        Search{"OneTrialTakesTheFullLoad", {{0.0, 0.0}}, 0.7, 1.0, {}},
        Search{"Interpolated", {{0.0, 0.0}, {1.0, 2.0}}, 0.5, 0.25, {0.0, 1.0}},
        Search{"BeyondTheLastDeflection", {{0.0, 0.0}, {1.0, 2.0}, {1.5, 2.5}}, 4.0, 3.0, {}},
        Search{"BelowTheFirstDeflection", {{0.0, 1.0}, {1.0, 2.0}}, 0.5, -0.5, {}},
        Search{"AtAStoredDeflection", {{0.0, 0.0}, {1.0, 2.0}, {2.0, 3.0}}, 2.0, 1.0, {}},
        Search{"NewestSmallestMovesFirst", {{1.0, 2.0}, {2.0, 4.0}, {0.5, 1.0}}, 1.5, 0.75, {0.5, 1.0, 2.0}},
        Search{"NewestLargestStaysLast", {{0.0, 0.0}, {1.0, 2.0}, {3.0, 5.0}}, 4.0, 1.0 + 4.0 / 3.0, {0.0, 1.0, 3.0}},
        Search{"EqualFactorGoesAfter", {{0.0, 0.0}, {1.0, 2.0}, {1.0, 2.2}}, 2.1, 1.0, {0.0, 1.0, 1.0}},
        // No slope between two trials of one deflection: the
        // later one's factor, not a division by zero.
        Search{"EqualDeflections", {{0.0, 1.0}, {1.0, 1.0}}, 2.0, 1.0, {}},
        // Nor between two trials one rounding apart when the target is
        // far: the line's factor would not be finite.
        Search{"SlopeTooFlatForTheReals", {{0.0, 1.0}, {1.0, std::nextafter(1.0, 2.0)}}, 1.0e300, 1.0, {}}),
    [](const ::testing::TestParamInfo<Search>& p) { return std::string(p.param.name); });

class Banner : public test::StiffnessJob {};

TEST_F(Banner, NamesTheBasis) {
  STFBANNER(*job, 0);
  STFBANNER(*job, 1);
  const std::string head = "\n\n     * PILE CAP STIFFNESS ESTIMATION *\n";
  EXPECT_EQ(file(unit::RESFILE),
            head + "     - BASED ON TOTAL APPLIED LOAD  \n" + head + "     - BASED ON TARGET DEFLECTION   \n");
  EXPECT_EQ(file(unit::SUMFILE),
            head + "     - BASED ON TOTAL APPLIED LOAD  \n" + head + "     - BASED ON TARGET DEFLECTION   \n");
  EXPECT_EQ(file(unit::RESDATA), "     * PILE CAP STIFFNESS ESTIMATION *\n     * PILE CAP STIFFNESS ESTIMATION *\n");
  EXPECT_EQ(file(unit::RUNFILE),
            "\n     * PILE CAP STIFFNESS ESTIMATION *\n\n     * PILE CAP STIFFNESS ESTIMATION *\n");
}

}  // namespace
}  // namespace quorl::stiffness
