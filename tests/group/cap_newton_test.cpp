// The step test of the cap iteration, rule by rule in both dimensions: for
// each rule a translation that only that rule passes (the rotations pass
// by the relative rule), and whether the step ends in two and in three
// dimensions.
#include <gtest/gtest.h>

#include <cmath>

#include "group/cap_newton.hpp"

namespace quorl::group {
namespace {

struct RuleCase {
  const char* what;
  IterationNorms n;  // the translation's norms; the rotation's pass
  int iteration;
  int ktolalt;
  double resolved;    // the translation the pile solutions resolve (0: none)
  bool plane, space;  // the step ends in two, in three dimensions
};

// Norms that no rule passes: Err 0.5 against TOLCAP 1e-3, increments and
// movements of 1e-3 above every floor, absolute limits of 1e-6.
IterationNorms failing() {
  IterationNorms n;
  n.ErrDsp = 0.5;
  n.IncDsp = 1e-3;
  n.TotDsp = 2e-3;
  n.MaxDsp = 1e-3;
  n.ErrRot = 1e-4;  // the rotations pass by the relative rule
  n.IncRot = 1e-3;
  n.TotRot = 10.0;
  n.MaxRot = 1e-3;
  return n;
}

IterationNorms with(double IterationNorms::*field, double v) {
  IterationNorms n = failing();
  n.*field = v;
  return n;
}

IterationNorms incAndTot(double inc, double tot) {
  IterationNorms n = failing();
  n.IncDsp = inc;
  n.TotDsp = tot;
  n.ErrDsp = 0.5;
  return n;
}

TEST(StepTest, EachRuleAloneInBothDimensions) {
  model::ControlBlock ctl;
  ctl.TOLCAP = 1e-3;
  ctl.TOLCAPD = 1e-6;
  ctl.TOLCAPR = 1e-3;
  const RuleCase cases[] = {
      {"none", failing(), 5, 0, 0.0, false, false},
      {"relative increment", with(&IterationNorms::ErrDsp, 1e-3), 5, 0, 0.0, true, true},
      {"increment at 1e-10", incAndTot(1.000000013351432e-10, 1.0), 5, 0, 0.0, true, false},
      {"increment at 1e-12", incAndTot(9.999999960041972e-13, 1.0), 5, 0, 0.0, true, true},
      {"movement at 1e-10", incAndTot(1e-3, 1.000000013351432e-10), 5, 0, 0.0, true, false},
      {"movement at 1e-12", incAndTot(1e-3, 9.999999960041972e-13), 5, 0, 0.0, true, true},
      {"late movement at iteration 40", incAndTot(1e-3, 5e-9), 40, 0, 0.0, false, false},
      {"late movement at iteration 41", incAndTot(1e-3, 5e-9), 41, 0, 0.0, false, true},
      {"late increment at iteration 41", incAndTot(5e-9, 1.0), 41, 0, 0.0, false, true},
      {"absolute increment with KTOLALT 1", with(&IterationNorms::MaxDsp, 1e-6), 5, 1, 0.0, true, true},
      {"absolute increment without KTOLALT", with(&IterationNorms::MaxDsp, 1e-6), 5, 0, 0.0, false, false},
      {"below the pile resolution", incAndTot(1e-5, 1.0), 5, 0, 1e-5, true, true},
      {"above the pile resolution", incAndTot(2e-5, 1.0), 5, 0, 1e-5, false, false},
      {"first iteration", with(&IterationNorms::ErrDsp, 0.0), 1, 0, 0.0, false, false},
  };
  for (const RuleCase& c : cases) {
    ctl.KTOLALT = c.ktolalt;
    const ClosureFloors floors{c.resolved, 0.0};
    EXPECT_EQ(StepTest::passes(StepTest::Dim::Plane, c.iteration, c.n, ctl, floors), c.plane) << c.what << ", 2-D";
    EXPECT_EQ(StepTest::passes(StepTest::Dim::Space, c.iteration, c.n, ctl, floors), c.space) << c.what << ", 3-D";
  }
}

// Both parts must pass: a translation that passes does not end the step
// while the rotation fails, under any rule; a rotation not a number never
// passes.
TEST(StepTest, TranslationsAndRotationsBothPass) {
  model::ControlBlock ctl;
  ctl.TOLCAP = 1e-3;
  ctl.KTOLALT = 0;
  const ClosureFloors floors{1e-5, 1e-7};
  IterationNorms n = with(&IterationNorms::ErrDsp, 1e-4);
  n.ErrRot = 0.5;
  for (const auto d : {StepTest::Dim::Plane, StepTest::Dim::Space}) {
    EXPECT_FALSE(StepTest::passes(d, 5, n, ctl, floors));
    n.IncRot = 1e-7;
    EXPECT_TRUE(StepTest::passes(d, 5, n, ctl, floors));
    n.IncRot = 1e-3;
  }
  IterationNorms bad = failing();
  bad.ErrDsp = 1e-4;
  bad.ErrRot = bad.IncRot = bad.TotRot = bad.MaxRot = NAN;
  EXPECT_FALSE(StepTest::passes(StepTest::Dim::Space, 5, bad, ctl, floors));
}

}  // namespace
}  // namespace quorl::group
