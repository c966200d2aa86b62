// Axial force and torque at the pile head: the lookups at, between and
// beyond the points of the curves (a failed pile gives 0), the warning
// records and counters, the curves that give no number, the axial load
// distribution's call point, and the warnings of a parallel loop in pile
// order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "pile/axforce.hpp"
#include "pile/pile_loop.hpp"
#include "soil/soil_test_support.hpp"
#include "support/loop_status.hpp"
#include "support/serial_calls.hpp"

namespace quorl::pile {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Points = std::initializer_list<std::pair<double, double>>;

// Curve points are exact binary fractions, so every interpolated value
// below is exact and worked out in its comment.
//
// User axial curve 1 and user torsion curve 1: through the origin.
const Points kThroughOrigin{{-0.5, -100.0}, {0.0, 0.0}, {0.25, 40.0}, {1.0, 90.0}};
// User curve 2: entirely on the compression side, not covering 0.
const Points kCompressionOnly{{0.25, 10.0}, {1.0, 30.0}};

class HeadForces : public test::SoilJob {
 protected:
  void SetUp() override {
    SoilJob::SetUp();
    ASSERT_TRUE(job->io.open(unit::WARNSCR, (dir / "job.wscr").string()));
    job->opt.KANALYS = 2;
    userAxial(1, kThroughOrigin);
    userAxial(2, kCompressionOnly);
    userTorsion(1, kThroughOrigin);
    userTorsion(2, kCompressionOnly);
    for (int p = 1; p <= 3; ++p) pile(p, 1, 1, 1);
  }

  void userAxial(int c, Points pts) {
    auto& C = job->curves;
    int i = 0;
    for (const auto& [d, q] : pts) {
      ++i;
      C.AXDISP(c, i) = d;
      C.AXLOAD(c, i) = q;
    }
    C.NAXPT(c) = i;
  }
  void userTorsion(int c, Points pts) {
    auto& C = job->curves;
    int i = 0;
    for (const auto& [r, t] : pts) {
      ++i;
      C.TQROT(c, i) = r;
      C.TQTOR(c, i) = t;
    }
    C.NTQPT(c) = i;
  }
  // The generated curves of property prop.
  void generated(int prop, Points pts) {
    auto& C = job->curves;
    int i = 0;
    for (const auto& [d, q] : pts) {
      ++i;
      C.AXDISPG(prop, i) = d;
      C.AXLOADG(prop, i) = q;
      C.TQROTG(prop, i) = d;
      C.TQTORG(prop, i) = q;
    }
    C.NAXPTG(prop) = i;
    C.NTQPTG(prop) = i;
  }

  // Property prop: a driven pile 10 m long in 4 segments, of diameter
  // 0.5 m, whose tip stands in soft clay without cohesion (SI units).
  void clayTipWithoutCohesion(int prop) {
    job->opt.IUNITS = 2;
    auto& R = job->props;
    R.PRLEN(prop) = 10.0;
    R.PRINC(prop) = 4;
    R.PRNSEC(prop) = 1;
    R.PRTYPE(prop) = 1;
    auto& T = job->SECTAB;
    T.SXBOT(prop, 1) = 10.0;
    T.SEMOD(prop, 1) = 2e7;
    T.SDTOP(prop, 1) = T.SDBOT(prop, 1) = 0.5;
    T.SATOP(prop, 1) = T.SABOT(prop, 1) = 0.19635;
    auto& S = job->soil;
    S.NLAYWK = 1;
    S.LAYTYPE(1) = 1;
    S.ZLTOP(1) = 0.0;
    S.ZLBOT(1) = 20.0;
    depths({0.0, 20.0});
    values(S.SLGAM, {8.0, 8.0});
  }

  void pile(int p, int prop, std::int32_t axial, std::int32_t torsion) {
    auto& P = job->piles;
    if (P.NPILES < p) P.NPILES = p;
    P.PPROP(p) = prop;
    P.KAXCURV(p) = axial;
    P.KTQCURV(p) = torsion;
    P.PFAXL(p) = 1.0;
  }

  // The evaluation of the force evaluation of an iteration: the group
  // solver has the pile-warning scratch file open.
  model::Evaluation ev{model::Pass::Solve, 1.0, true};

  // AXFORCE of pile p on the calling thread; its records are written at
  // once.  The node vectors start with values that must be cleared.
  double axial(int p, double x) {
    movement.fill(7.0);
    force.fill(-7.0);
    double N = -1.0;
    test::onPile(*job, job->work.pile(p), status, [&](model::PileState& s) {
      AXFORCE({{*job, p, s, ev}, pile::work(job->work, 0), nullptr}, x, N, movement, force);
    });
    return N;
  }
  double torque(int p, double rotation) {
    double T = -1.0;
    test::onPile(*job, job->work.pile(p), status, [&](model::PileState& s) { TORQROT({*job, p, s, ev}, rotation, T); });
    return T;
  }

  const model::Diagnostics& diag(int p) { return job->work.pile(p).diag; }

  bool vectorsZero() const {
    for (int s = model::NodeVec::first; s <= model::NodeVec::last; ++s)
      if (movement(s) != 0.0 || force(s) != 0.0) return false;
    return true;
  }

  std::string warnings() {
    job->io.closeAll();
    return test::readFile(dir / "job.wscr");
  }

  std::int32_t status = 0;
  model::NodeVec movement, force;
};

struct LookupCase {
  const char* name;
  double x;
  double value;  // the force (torque) of the lookup
  int failures;  // warnings written and counted
};

// On user curve 1, (-0.5, -100), (0, 0), (0.25, 40), (1, 90).
const LookupCase kLookups[] = {
    // 0 + (40 - 0) (0.125 - 0) / 0.25 = 20
    {"FirstHalfOfASegment", 0.125, 20.0, 0},
    // 40 + (90 - 40) (0.625 - 0.25) / 0.75 = 40 + 25 = 65
    {"InsideTheLastSegment", 0.625, 65.0, 0},
    // -100 + (0 + 100) (-0.25 + 0.5) / 0.5 = -50
    {"UpliftSide", -0.25, -50.0, 0},
    // Both ends are inclusive.
    {"AtTheFirstPoint", -0.5, -100.0, 0},
    {"AtTheLastPoint", 1.0, 90.0, 0},
    {"AtAnInnerPoint", 0.25, 40.0, 0},
    // Past either end the pile has failed: 0, with a failure.
    {"BeyondTheLastPoint", 1.5, 0.0, 1},
    {"FarBeyondTheLastPoint", 1.0e6, 0.0, 1},
    {"BelowTheFirstPoint", -0.75, 0.0, 1},
    {"JustBeyondTheLastPoint", std::nextafter(1.0, 2.0), 0.0, 1},
};

class HeadCurveLookups : public HeadForces, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(HeadCurveLookups, AxialForceOnTheUserCurve) {
  const LookupCase& c = GetParam();
  job->piles.PFAXL(1) = 2.0;  // applied by the callers, not here
  EXPECT_EQ(axial(1, c.x), c.value);
  EXPECT_TRUE(vectorsZero());
  EXPECT_EQ(status, 0);
  const auto& d = diag(1);
  EXPECT_EQ(d.NFAILB + d.NFAILP + d.NFAILT, c.failures);
  EXPECT_EQ(c.x > 1.0 ? 1 : 0, d.NFAILB);
  EXPECT_EQ(c.x < -0.5 ? 1 : 0, d.NFAILP);
  EXPECT_FALSE(d.notClosed);
  EXPECT_EQ(warnings().empty(), c.failures == 0);
}

TEST_P(HeadCurveLookups, TorqueOnTheUserCurve) {
  const LookupCase& c = GetParam();
  EXPECT_EQ(torque(1, c.x), c.value);
  const auto& d = diag(1);
  EXPECT_EQ(d.NFAILT, c.failures);
  EXPECT_EQ(d.NFAILB + d.NFAILP, 0);
  EXPECT_EQ(warnings().empty(), c.failures == 0);
}

INSTANTIATE_TEST_SUITE_P(Points, HeadCurveLookups, ::testing::ValuesIn(kLookups),
                         [](const ::testing::TestParamInfo<LookupCase>& p) { return std::string(p.param.name); });

// The records of each failure, as gfortran writes the layout
// (/,5X,"** WARNING **  ",A32,2X,"PILE GROUP",I5,/,20X,A10,E12.4," > ",E12.4,5X,A10,E12.4)
// for the same values.
TEST_F(HeadForces, BearingWarningShowsNoForce) {
  pile(7, 1, 1, 1);
  EXPECT_EQ(axial(7, 1.5), 0.0);
  EXPECT_EQ(warnings(),
            "\n"
            "     ** WARNING **  APPARENT FAILURE IN BEARING       PILE GROUP    7\n"
            "                    AX. DISP.=  0.1500E+01 >   0.1000E+01     AX. FORCE=  0.0000E+00\n");
}

TEST_F(HeadForces, PullOutWarningShowsNoForce) {
  pile(12, 1, 1, 1);
  EXPECT_EQ(axial(12, -0.75), 0.0);
  EXPECT_EQ(diag(12).NFAILP, 1);
  // The separator " > " stands in the pull-out record too.
  EXPECT_EQ(warnings(),
            "\n"
            "     ** WARNING **  APPARENT FAILURE IN PULL OUT      PILE GROUP   12\n"
            "                    AX. DISP.= -0.7500E+00 >  -0.5000E+00     AX. FORCE=  0.0000E+00\n");
}

// A three-dimensional analysis ends the bearing text with a comma; a
// generated curve of one point is no curve: 0, with 0 as the limit.
TEST_F(HeadForces, BearingTextOfAThreeDimensionalAnalysis) {
  job->opt.KANALYS = 3;
  generated(2, {{0.5, 50.0}});
  pile(3, 2, -2, -2);
  EXPECT_EQ(axial(3, 0.3), 0.0);
  EXPECT_EQ(diag(3).NFAILB, 1);
  EXPECT_EQ(warnings(),
            "\n"
            "     ** WARNING **  APPARENT FAILURE IN BEARING    ,  PILE GROUP    3\n"
            "                    AX. DISP.=  0.3000E+00 >   0.0000E+00     AX. FORCE=  0.0000E+00\n");
}

// A twist of 0 is looked up: on a curve that starts at 0.25 it is a
// torsion failure, no torque.  Each of the three torsion
// failures writes the torsion text and counts in NFAILT.
TEST_F(HeadForces, TorsionWarnings) {
  pile(2001, 1, 2, 2);
  EXPECT_EQ(torque(2001, 0.0), 0.0);
  EXPECT_EQ(torque(2001, 2.0), 0.0);
  EXPECT_EQ(diag(2001).NFAILT, 1);  // the counters of one call
  generated(3, {{0.5, 50.0}});
  pile(2001, 3, -3, -3);
  EXPECT_EQ(torque(2001, 0.5), 0.0);
  EXPECT_EQ(diag(2001).NFAILB + diag(2001).NFAILP, 0);
  EXPECT_EQ(warnings(),
            "\n"
            "     ** WARNING **  APPARENT FAILURE IN TORSION       PILE GROUP 2001\n"
            "                    ROTATION =  0.0000E+00 >   0.2500E+00     T. MOMENT=  0.0000E+00\n"
            "\n"
            "     ** WARNING **  APPARENT FAILURE IN TORSION       PILE GROUP 2001\n"
            "                    ROTATION =  0.2000E+01 >   0.1000E+01     T. MOMENT=  0.0000E+00\n"
            "\n"
            "     ** WARNING **  APPARENT FAILURE IN TORSION       PILE GROUP 2001\n"
            "                    ROTATION =  0.5000E+00 >   0.0000E+00     T. MOMENT=  0.0000E+00\n");
}

// Outside the force evaluation of an iteration (the tangent, the recording
// and stiffness passes) the same failures give the same values but write
// and count nothing.
TEST_F(HeadForces, NoWarningsWhileTheScratchFileIsClosed) {
  ev.warnings = false;
  EXPECT_EQ(axial(1, 1.5), 0.0);
  EXPECT_EQ(diag(1).NFAILB, 0);
  EXPECT_EQ(axial(1, -0.75), 0.0);
  EXPECT_EQ(diag(1).NFAILP, 0);
  EXPECT_EQ(torque(1, 3.0), 0.0);
  EXPECT_EQ(diag(1).NFAILT, 0);
  EXPECT_EQ(warnings(), "");
}

// A displacement of exactly 0 is no lookup: 0 even on a curve that does
// not cover it, without a warning.
TEST_F(HeadForces, ZeroAxialDisplacementNeedsNoCurve) {
  pile(2, 1, 2, 2);
  EXPECT_EQ(axial(2, 0.0), 0.0);
  EXPECT_EQ(axial(2, -0.0), 0.0);
  EXPECT_TRUE(vectorsZero());
  EXPECT_EQ(diag(2).NFAILP, 0);
  EXPECT_EQ(warnings(), "");
}

// Two equal abscissae at the start of a curve: the displacement equal to
// both takes the first point's value instead of 0 / 0.
TEST_F(HeadForces, EqualAbscissaeDivideByNothing) {
  generated(4, {{0.25, 5.0}, {0.25, 15.0}, {1.0, 30.0}});
  pile(1, 4, -4, -4);
  EXPECT_EQ(axial(1, 0.25), 5.0);
  EXPECT_EQ(torque(1, 0.25), 5.0);
  // 15 + (30 - 15) (0.625 - 0.25) / 0.75 = 22.5
  EXPECT_EQ(axial(1, 0.625), 22.5);
}

// A displacement that is no finite number, or a curve whose values give
// none, is no point of a curve: 0 and a pile that did not close (the step
// is cut), never a number carried on, and no failure warning.
TEST_F(HeadForces, NoNumberIsANonClosure) {
  for (const double x : {kNaN, kInf, -kInf}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(axial(1, x), 0.0);
    EXPECT_TRUE(diag(1).notClosed);
    EXPECT_TRUE(vectorsZero());
    EXPECT_EQ(torque(1, x), 0.0);
    EXPECT_TRUE(diag(1).notClosed);
  }
  generated(5, {{0.0, 0.0}, {0.5, kInf}, {1.0, kInf}});
  pile(2, 5, -5, -5);
  EXPECT_EQ(axial(2, 0.25), 0.0);  // 0 + (inf - 0) 0.25 / 0.5
  EXPECT_TRUE(diag(2).notClosed);
  EXPECT_EQ(torque(2, 0.75), 0.0);  // inf + (inf - inf) ...
  EXPECT_TRUE(diag(2).notClosed);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(warnings(), "");
}

// The axial load distribution runs only on a generated curve, for a
// displacement inside it; a distribution that fails (here the tip of
// property 2 in clay without cohesion) leaves its status and the pile gives
// no force.
TEST_F(HeadForces, LoadDistributionOnlyOnAGeneratedCurve) {
  job->ctl.KAXDIST = 1;
  generated(2, kThroughOrigin);
  clayTipWithoutCohesion(2);
  pile(2, 2, -2, -2);
  // An input curve never runs it.
  EXPECT_EQ(axial(1, 0.125), 20.0);
  EXPECT_TRUE(vectorsZero());
  EXPECT_EQ(status, 0);
  // Nor a displacement of 0, nor one outside the curve.
  EXPECT_EQ(axial(2, 0.0), 0.0);
  EXPECT_EQ(axial(2, 1.5), 0.0);
  EXPECT_TRUE(vectorsZero());
  EXPECT_EQ(status, 0);
  // Inside a generated curve it runs.
  EXPECT_EQ(axial(2, 0.125), 0.0);
  EXPECT_TRUE(vectorsZero());
  EXPECT_EQ(status, status::LS_CURVE_NO_COHESION);
  EXPECT_EQ(diag(2).NFAILB, 0);
  job->io.closeAll();
  EXPECT_NE(test::readFile(dir / "job.out")
                .find("\n                             **** WARNING ****\n"
                      "     THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE\n"),
            std::string::npos);
}

// A generated curve without the distribution is looked up like a user one.
TEST_F(HeadForces, GeneratedCurveWithoutTheDistribution) {
  generated(2, kThroughOrigin);
  pile(2, 2, -2, -2);
  EXPECT_EQ(axial(2, -0.25), -50.0);
  EXPECT_EQ(torque(2, 0.625), 65.0);
}

// Sixty piles in one parallel loop, a third of them past their curve:
// every pile's warning lands on the scratch file in pile order and the
// counters add up, at any thread count.
TEST_F(HeadForces, WarningsOfTheLoopInPileOrder) {
  constexpr int kPiles = 60;
  for (int p = 1; p <= kPiles; ++p) pile(p, 1, 1, 1);
  job->opt.KANALYS = 3;
  // Pile p: p = 3k + 1 past the last point, 3k + 2 below the first, 3k
  // inside; a torque failure on every fifth pile.
  auto x = [](int p) { return p % 3 == 1 ? 1.0 + p : p % 3 == 2 ? -0.5 - p : 0.125; };
  auto twist = [](int p) { return p % 5 == 0 ? 2.0 : 0.25; };
  std::string expected;
  for (int p = 1; p <= kPiles; ++p) {
    const std::string pileNo = std::string(p < 10 ? "    " : "   ") + std::to_string(p);
    const char* text = p % 3 == 1 ? "APPARENT FAILURE IN BEARING    ," : "APPARENT FAILURE IN PULL OUT    ";
    if (p % 3 != 0) expected += "\n     ** WARNING **  " + std::string(text) + "  PILE GROUP" + pileNo + "\n";
    if (p % 3 == 1) {
      // 1 + p written as 0.dddd E+01 or E+02, all exact.
      const int v = 1 + p;
      const std::string e = v < 10 ? "  0." + std::to_string(v) + "000E+01" : "  0." + std::to_string(v) + "00E+02";
      expected += "                    AX. DISP.=" + e + " >   0.1000E+01     AX. FORCE=  0.0000E+00\n";
    } else if (p % 3 == 2) {
      // -0.5 - p, p = 3k + 2 up to 59: -2.5 .. -59.5.
      const double v = -0.5 - p;
      const int digits = static_cast<int>(std::lround(-v * 10.0));  // 25 .. 595
      const std::string e = digits < 100 ? " -0." + std::to_string(digits) + "00E+01"
                                         : " -0." + std::to_string(digits) + "0E+02";
      expected += "                    AX. DISP.=" + e + " >  -0.5000E+00     AX. FORCE=  0.0000E+00\n";
    }
    if (p % 5 == 0)
      expected += "\n     ** WARNING **  APPARENT FAILURE IN TORSION       PILE GROUP" + pileNo +
                  "\n                    ROTATION =  0.2000E+01 >   0.1000E+01     T. MOMENT=  0.0000E+00\n";
  }
  for (const int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    ASSERT_TRUE(job->io.open(unit::WARNSCR, (dir / "job.wscr").string()));
    ASSERT_TRUE(job->io.truncate(unit::WARNSCR));
    Table<double, model::kPileSlots> N, T;
    status = 0;
    const PileLoopSummary sum =
        test::intoStatus(status, forEachPile(*job, 1, kPiles, threads, [&](const model::Job& j, int p, model::PileState& s,
                                                          pile::PileWork& w) {
          model::NodeVec mv, fv;
          AXFORCE({{j, p, s, ev}, w, nullptr}, x(p), N(p), mv, fv);
          TORQROT({j, p, s, ev}, twist(p), T(p));
        }));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sum.NFAILB, 20);  // p = 1, 4, ..., 58
    EXPECT_EQ(sum.NFAILP, 20);  // p = 2, 5, ..., 59
    EXPECT_EQ(sum.NFAILT, 12);  // p = 5, 10, ..., 60
    EXPECT_FALSE(sum.notClosed);
    for (int p = 1; p <= kPiles; ++p) {
      EXPECT_EQ(N(p), p % 3 == 0 ? 20.0 : 0.0) << p;
      EXPECT_EQ(T(p), p % 5 == 0 ? 0.0 : 40.0) << p;
    }
    EXPECT_EQ(warnings(), expected);
  }
}

// In a loop the distribution's status is that of the lowest pile that ran
// it, as for any failing pile.
TEST_F(HeadForces, DistributionStatusThroughTheLoop) {
  job->ctl.KAXDIST = 1;
  generated(2, kThroughOrigin);
  clayTipWithoutCohesion(2);
  for (int p = 1; p <= 20; ++p) pile(p, 2, p < 9 ? 1 : -2, 1);
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    status = 0;
    const PileLoopSummary sum =
        test::intoStatus(status, forEachPile(*job, 1, 20, threads, [&](const model::Job& j, int p, model::PileState& s,
                                                      pile::PileWork& w) {
          model::NodeVec mv, fv;
          double N = 0;
          AXFORCE({{j, p, s, ev}, w, nullptr}, 0.125, N, mv, fv);
        }));
    EXPECT_EQ(status, status::LS_CURVE_NO_COHESION);
    EXPECT_EQ(sum.failedPile, 9);
  }
}

}  // namespace
}  // namespace quorl::pile
