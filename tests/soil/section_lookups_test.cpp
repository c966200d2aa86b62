// Pile-section lookups: the interpolating rule with its ends and gaps, the
// small-diameter fallback, and the section-of-depth rule with its sentinel
// 1.2 * L, at and across section boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "model/job.hpp"
#include "soil/lookups.hpp"
#include "support/fake_clock.hpp"

namespace quorl::soil {
namespace {

const double kSentinel = static_cast<double>(1.2f);

struct Sec {
  double top, bot;
};

class SectionLookups : public ::testing::Test {
 protected:
  test::FakeClock clock{{0.0}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> job = std::make_unique<model::Job>(clock);
  static constexpr int kPile = 2;
  static constexpr int kProp = 3;
  static constexpr double kHead = 4.0;  // x = head + depth below the head

  void SetUp() override {
    job->piles.NPILES = 2;
    job->piles.XHEAD(1) = -100.0;
    job->piles.XHEAD(kPile) = kHead;
  }
  // Property kProp of length L with these sections, the sentinel stored as
  // the section table stores it.
  void sections(double L, std::initializer_list<Sec> s) {
    job->props.PRLEN(kProp) = L;
    int i = 0;
    for (const Sec& x : s) {
      ++i;
      job->SECTAB.SXTOP(kProp, i) = x.top;
      job->SECTAB.SXBOT(kProp, i) = x.bot;
    }
    job->props.PRNSEC(kProp) = i;
    job->SECTAB.SXTOP(kProp, i + 1) = kSentinel * L;
  }
  double at(double d) const { return kHead + d; }
};

struct Case {
  double depth;
  double expected;
};

TEST_F(SectionLookups, DiameterAlongOneSection) {
  sections(20.0, {{0.0, 20.0}});
  job->SECTAB.SDTOP(kProp, 1) = 1.0;
  job->SECTAB.SDBOT(kProp, 1) = 0.5;
  for (const Case c : {Case{-1.0, 1.0}, Case{0.0, 1.0}, Case{5.0, 0.875}, Case{10.0, 0.75}, Case{20.0, 0.5},
                       Case{25.0, 0.5}})
    EXPECT_DOUBLE_EQ(SECDIAM(*job, kPile, kProp, at(c.depth)), c.expected) << "d = " << c.depth;
  // The depth is taken below the head of the pile asked for.
  EXPECT_DOUBLE_EQ(SECDIAM(*job, 1, kProp, -90.0), 0.75);
}

// Below the single-precision 1e-5 the diameter falls back to the top
// diameter of the last section.
TEST_F(SectionLookups, SmallDiameterFallsBackToTheLastSectionTop) {
  sections(20.0, {{0.0, 20.0}});
  job->SECTAB.SDTOP(kProp, 1) = 1.0;
  job->SECTAB.SDBOT(kProp, 1) = 0.0;
  for (const Case c : {Case{10.0, 0.5}, Case{20.0, 1.0}, Case{30.0, 1.0}})
    EXPECT_DOUBLE_EQ(SECDIAM(*job, kPile, kProp, at(c.depth)), c.expected) << "d = " << c.depth;

  sections(20.0, {{0.0, 10.0}, {10.0, 20.0}});
  job->SECTAB.SDTOP(kProp, 1) = 2.0;
  job->SECTAB.SDBOT(kProp, 1) = 0.0;
  job->SECTAB.SDTOP(kProp, 2) = 0.8;
  job->SECTAB.SDBOT(kProp, 2) = 0.6;
  EXPECT_DOUBLE_EQ(SECDIAM(*job, kPile, kProp, at(10.0)), 0.8);  // the first section's bottom 0
  const double bound = static_cast<double>(1e-5f);
  job->SECTAB.SDBOT(kProp, 1) = bound;
  EXPECT_DOUBLE_EQ(SECDIAM(*job, kPile, kProp, at(10.0)), bound);  // not below the bound: kept
  job->SECTAB.SDBOT(kProp, 1) = 1e-5 * 0.999;
  EXPECT_DOUBLE_EQ(SECDIAM(*job, kPile, kProp, at(10.0)), 0.8);
}

// Two sections, 0 to 10 and 10 to 20, each quantity with its own values.
class SectionLookupsTwo : public SectionLookups {
 protected:
  void SetUp() override {
    SectionLookups::SetUp();
    sections(20.0, {{0.0, 10.0}, {10.0, 20.0}});
    auto& T = job->SECTAB;
    T.SEMOD(kProp, 1) = 29.0e6;
    T.SEMOD(kProp, 2) = 4.0e6;
    T.SMPHIY(kProp, 1) = 3;
    T.SMPHIY(kProp, 2) = 5;
    T.SMPHIZ(kProp, 1) = 7;
    T.SMPHIZ(kProp, 2) = 0;
  }
};

// Each selector reads its own columns: section 1 runs from base to base+10,
// section 2 from base+20 to base+40.
TEST_F(SectionLookupsTwo, InterpolatedQuantitiesAtAndAcrossTheBoundary) {
  auto& T = job->SECTAB;
  const auto fill = [&](auto& top, auto& bot, double base) {
    top(kProp, 1) = base;
    bot(kProp, 1) = base + 10.0;
    top(kProp, 2) = base + 20.0;
    bot(kProp, 2) = base + 40.0;
  };
  fill(T.SIZTOP, T.SIZBOT, 100.0);
  fill(T.SIYTOP, T.SIYBOT, 200.0);
  fill(T.SATOP, T.SABOT, 300.0);
  fill(T.SGJTOP, T.SGJBOT, 400.0);
  fill(T.SMNTOP, T.SMNBOT, 500.0);
  fill(T.SVNTOP, T.SVNBOT, 600.0);
  fill(T.SEIZTOP, T.SEIZBOT, 700.0);
  fill(T.SEIYTOP, T.SEIYBOT, 800.0);
  // Offsets from the base: above the head 0, 5 -> 5, the shared depth 10 ->
  // the upper section's bottom 10, 15 -> 30, 20 -> 40, below the tip 40.
  for (const Case c : {Case{-3.0, 0.0}, Case{5.0, 5.0}, Case{10.0, 10.0}, Case{12.5, 25.0}, Case{15.0, 30.0},
                       Case{20.0, 40.0}, Case{22.0, 40.0}}) {
    const double x = at(c.depth);
    EXPECT_DOUBLE_EQ(SECPROP(*job, kPile, kProp, x, SectionQuantity::Iz), 100.0 + c.expected) << c.depth;
    EXPECT_DOUBLE_EQ(SECPROP(*job, kPile, kProp, x, SectionQuantity::Iy), 200.0 + c.expected) << c.depth;
    EXPECT_DOUBLE_EQ(SECPROP(*job, kPile, kProp, x, SectionQuantity::Area), 300.0 + c.expected) << c.depth;
    EXPECT_DOUBLE_EQ(SECPROP(*job, kPile, kProp, x, SectionQuantity::GJ), 400.0 + c.expected) << c.depth;
    EXPECT_DOUBLE_EQ(SECPROP(*job, kPile, kProp, x, SectionQuantity::Mn), 500.0 + c.expected) << c.depth;
    EXPECT_DOUBLE_EQ(SECPROP(*job, kPile, kProp, x, SectionQuantity::Vn), 600.0 + c.expected) << c.depth;
    EXPECT_DOUBLE_EQ(SECEI(*job, kPile, kProp, x, BendingAxis::Z), 700.0 + c.expected) << c.depth;
    EXPECT_DOUBLE_EQ(SECEI(*job, kPile, kProp, x, BendingAxis::Y), 800.0 + c.expected) << c.depth;
  }
}

// The section of depth: the next section's top must lie deeper than d; the
// last section reaches down to 1.2 * L = 24.000000953674316.
TEST_F(SectionLookupsTwo, ModulusAndSetsBySectionOfDepth) {
  const double sentinel = kSentinel * 20.0;
  struct Row {
    double depth;
    double modulus;
    std::int32_t setY, setZ;
  };
  for (const Row r : {Row{-5.0, 29.0e6, 3, 7}, Row{0.0, 29.0e6, 3, 7}, Row{9.999, 29.0e6, 3, 7},
                      Row{10.0, 4.0e6, 5, 0}, Row{20.0, 4.0e6, 5, 0}, Row{21.0, 4.0e6, 5, 0},
                      Row{24.0, 4.0e6, 5, 0}, Row{std::nextafter(sentinel, 0.0), 4.0e6, 5, 0},
                      Row{sentinel, 0.0, 0, 0}, Row{25.0, 0.0, 0, 0}}) {
    const double x = at(r.depth);
    ASSERT_EQ(x - kHead, r.depth);  // the depth the lookup forms
    EXPECT_EQ(SECEMOD(*job, kPile, kProp, x), r.modulus) << "d = " << r.depth;
    EXPECT_EQ(SECMCSET(*job, kPile, kProp, x, BendingAxis::Y), r.setY) << "d = " << r.depth;
    EXPECT_EQ(SECMCSET(*job, kPile, kProp, x, BendingAxis::Z), r.setZ) << "d = " << r.depth;
  }
}

// Sections 0 to 10 and 12 to 20: in the gap the interpolating lookups
// extend the second section's line upward, the section of depth is the one
// above the gap.
TEST_F(SectionLookups, GapBetweenSections) {
  sections(20.0, {{0.0, 10.0}, {12.0, 20.0}});
  auto& T = job->SECTAB;
  T.SIZTOP(kProp, 1) = 1.0;
  T.SIZBOT(kProp, 1) = 2.0;
  T.SIZTOP(kProp, 2) = 4.0;
  T.SIZBOT(kProp, 2) = 8.0;
  T.SEMOD(kProp, 1) = 10.0;
  T.SEMOD(kProp, 2) = 20.0;
  // 4 + (11 - 12) * 4 / 8
  EXPECT_DOUBLE_EQ(SECPROP(*job, kPile, kProp, at(11.0), SectionQuantity::Iz), 3.5);
  EXPECT_DOUBLE_EQ(SECPROP(*job, kPile, kProp, at(10.0), SectionQuantity::Iz), 2.0);
  EXPECT_DOUBLE_EQ(SECPROP(*job, kPile, kProp, at(12.0), SectionQuantity::Iz), 4.0);
  EXPECT_EQ(SECEMOD(*job, kPile, kProp, at(11.0)), 10.0);
  EXPECT_EQ(SECEMOD(*job, kPile, kProp, at(11.999)), 10.0);
  EXPECT_EQ(SECEMOD(*job, kPile, kProp, at(12.0)), 20.0);
}

// Sections 0 to 10 and 6 to 20 overlap from 6 to 10: there the bending
// stiffness comes from the first section that ends at or below the depth,
// on its own line, but the modulus and the moment-curvature set from the
// later section.
TEST_F(SectionLookups, OverlappingSections) {
  sections(20.0, {{0.0, 10.0}, {6.0, 20.0}});
  auto& T = job->SECTAB;
  T.SEIZTOP(kProp, 1) = 100.0;
  T.SEIZBOT(kProp, 1) = 200.0;
  T.SEIZTOP(kProp, 2) = 1000.0;
  T.SEIZBOT(kProp, 2) = 3000.0;
  T.SEMOD(kProp, 1) = 10.0;
  T.SEMOD(kProp, 2) = 20.0;
  T.SMPHIY(kProp, 1) = 1;
  T.SMPHIY(kProp, 2) = 2;
  // 100 + 8 * (200 - 100) / 10
  EXPECT_DOUBLE_EQ(SECEI(*job, kPile, kProp, at(8.0), BendingAxis::Z), 180.0);
  EXPECT_DOUBLE_EQ(SECROW(*job, kPile, kProp, at(8.0)).EIz, 180.0);
  EXPECT_EQ(SECEMOD(*job, kPile, kProp, at(8.0)), 20.0);
  EXPECT_EQ(SECMCSET(*job, kPile, kProp, at(8.0), BendingAxis::Y), 2);
  // Above the overlap both rules take the first section; below it the second.
  EXPECT_EQ(SECEMOD(*job, kPile, kProp, at(5.0)), 10.0);
  EXPECT_EQ(SECMCSET(*job, kPile, kProp, at(5.0), BendingAxis::Y), 1);
  // 1000 + (12 - 6) * 2000 / 14
  EXPECT_DOUBLE_EQ(SECEI(*job, kPile, kProp, at(12.0), BendingAxis::Z), 1000.0 + 6.0 * 2000.0 / 14.0);
}

// A section of zero length gives its top value, at its depth and in the gap
// above it, instead of dividing by zero.
TEST_F(SectionLookups, ZeroLengthSectionGivesItsTopValue) {
  sections(20.0, {{0.0, 10.0}, {12.0, 12.0}, {12.0, 20.0}});
  auto& T = job->SECTAB;
  T.SDTOP(kProp, 1) = 1.0;
  T.SDBOT(kProp, 1) = 1.0;
  T.SDTOP(kProp, 2) = 7.0;
  T.SDBOT(kProp, 2) = 9.0;
  T.SDTOP(kProp, 3) = 2.0;
  T.SDBOT(kProp, 3) = 3.0;
  T.SEMOD(kProp, 2) = 5.0;
  T.SEMOD(kProp, 3) = 6.0;
  EXPECT_EQ(SECDIAM(*job, kPile, kProp, at(11.0)), 7.0);
  EXPECT_EQ(SECDIAM(*job, kPile, kProp, at(12.0)), 7.0);
  EXPECT_DOUBLE_EQ(SECDIAM(*job, kPile, kProp, at(16.0)), 2.5);
  EXPECT_EQ(SECEMOD(*job, kPile, kProp, at(12.0)), 6.0);  // at the top of section 3
}

// Twenty sections of 1 each: the search reaches the last one, and the
// sentinel in the 21st slot ends the last section at 1.2 * L.
TEST_F(SectionLookups, TwentySections) {
  job->props.PRLEN(kProp) = 20.0;
  job->props.PRNSEC(kProp) = 20;
  auto& T = job->SECTAB;
  for (int i = 1; i <= 20; ++i) {
    T.SXTOP(kProp, i) = i - 1.0;
    T.SXBOT(kProp, i) = i;
    T.SATOP(kProp, i) = 10.0 * i;
    T.SABOT(kProp, i) = 10.0 * i + 5.0;
    T.SEMOD(kProp, i) = 100.0 * i;
  }
  T.SXTOP(kProp, 21) = kSentinel * 20.0;
  EXPECT_DOUBLE_EQ(SECPROP(*job, kPile, kProp, at(19.5), SectionQuantity::Area), 202.5);
  EXPECT_DOUBLE_EQ(SECPROP(*job, kPile, kProp, at(19.0), SectionQuantity::Area), 195.0);
  EXPECT_DOUBLE_EQ(SECPROP(*job, kPile, kProp, at(0.5), SectionQuantity::Area), 12.5);
  EXPECT_EQ(SECEMOD(*job, kPile, kProp, at(19.0)), 2000.0);
  EXPECT_EQ(SECEMOD(*job, kPile, kProp, at(23.0)), 2000.0);
  EXPECT_EQ(SECEMOD(*job, kPile, kProp, at(24.5)), 0.0);
  EXPECT_EQ(SECEMOD(*job, kPile, kProp, at(0.5)), 100.0);
  // The input values stay as they were.
  EXPECT_EQ(T.SXBOT(kProp, 1), 1.0);
  EXPECT_EQ(T.SXBOT(kProp, 20), 20.0);
  EXPECT_EQ(T.SATOP(kProp, 20), 200.0);
}

TEST_F(SectionLookups, WidthAndShapeAreZeroEverywhere) {
  sections(20.0, {{0.0, 10.0}, {10.0, 20.0}});
  job->SECTAB.SDTOP(kProp, 1) = 1.0;
  for (double d : {-5.0, 0.0, 10.0, 15.0, 30.0}) {
    EXPECT_EQ(SECWID(*job, kPile, kProp, at(d), BendingAxis::Y), 0.0);
    EXPECT_EQ(SECWID(*job, kPile, kProp, at(d), BendingAxis::Z), 0.0);
    EXPECT_EQ(SECSHAPE(*job, kPile, kProp, at(d)), 0);
  }
}

}  // namespace
}  // namespace quorl::soil
