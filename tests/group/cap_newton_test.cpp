// The cap iteration on its own.  The step test, rule by rule in both
// dimensions: for each rule a translation that only that rule passes (the
// rotations pass by the relative rule), and whether the step ends in two
// and in three dimensions.  Then the iteration itself, in both dimensions,
// on a linear cap whose group force is K U with a spring matrix K of known
// inverse, so that the answer is K^-1 P by hand: the Newton steps with the
// exact tangent and with one that overshoots, the cut of a step whose
// evaluation fails, how an analysis ends when its attempts keep failing,
// and that it runs the result stage its caller names.  A linear cap
// without one of its hooks is checked to be no policy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "group/cap_newton.hpp"
#include "group/group2d_test_support.hpp"
#include "model/status_codes.hpp"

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

// ---- The iteration on a linear cap -----------------------------------------

// What the linear cap does and what it saw: each evaluation of the
// solution pass (its load fraction and cap displacement), the tangents
// formed, and the table of the result stage.
struct Probe {
  // The tangent handed to the iteration is K / tangentScale.
  double tangentScale = 1.0;
  // The evaluation (counted from 1) whose piles do not close; -1 every one.
  int notClosedAt = 0;
  bool singular = false;            // every cap system is singular
  std::int32_t failWith = 0;        // the run status the first evaluation sets
  // The tangent (counted from 1) whose pile solutions fail with the run
  // status tangentFailWith; as with the piles of a group, the group force
  // that follows ends the analysis with it and evaluates nothing.
  int tangentFailAt = 0;
  std::int32_t tangentFailWith = 0;
  struct Evaluation {
    double T;
    std::vector<double> U;
  };
  std::vector<Evaluation> evaluations;
  int tangents = 0;
  int recordingPasses = 0;
  bool tabled = false;
  results::CapTable table;
};

template <int N>
struct LinearAnalysis : CapAnalysis<Table<double, N>, Table<double, 3>, Table<std::int32_t, N>> {
  Probe* probe = nullptr;
};

// The spring matrix, block by block of three components: k A with
// A = [2 1 0; 1 2 0; 0 0 4], whose inverse is [2 -1 0; -1 2 0; 0 0 3/4] / 3.
// The load k (3, 0, 4) of each block has the displacement (2, -1, 1).
constexpr double kSpring = 1.0e3;
constexpr double kA[3][3] = {{2.0, 1.0, 0.0}, {1.0, 2.0, 0.0}, {0.0, 0.0, 4.0}};
constexpr double kAinv[3][3] = {{2.0 / 3.0, -1.0 / 3.0, 0.0}, {-1.0 / 3.0, 2.0 / 3.0, 0.0}, {0.0, 0.0, 0.25}};
constexpr double kLoad[3] = {3.0 * kSpring, 0.0, 4.0 * kSpring};
constexpr double kAnswer[3] = {2.0, -1.0, 1.0};

// The hooks a linear cap can be made without, so that the concept's check
// of a policy that lacks one is itself tested: among them hooks in which
// the linear cap does nothing (retreat, heldStatus, restore), which no
// default may stand in for.
enum class Hook { None, Failures, Tangent, CapTable, Retreat, HeldStatus, Restore };

// A cap of N degrees of freedom (3: the plane, 6: space) on linear springs,
// with the step-test rules of dimension D; without the hook `Omit`.
template <int N, StepTest::Dim D, Hook Omit = Hook::None>
class LinearCap {
 public:
  using Vec = Table<double, N>;
  using Mat = Table<double, N * N>;
  using Analysis = LinearAnalysis<N>;
  using State = CapState<Vec>;
  static constexpr int kNdof = N;
  static constexpr int kForces = N == 3 ? 2 : 3;
  static constexpr StepTest::Dim kDim = D;
  static constexpr bool kTwoD = N == 3;
  static constexpr int kFirstLimitedIteration = 1;
  static constexpr bool kHandsBackLoads = false;

  explicit LinearCap(const CapContext<Analysis>& c) : a_(c.analysis), probe_(*c.analysis.probe) {}

  pile::PileLoopSummary forceAt(const State& s, Vec& F, Closure) {
    times(kSpring, kA, s.U, F);
    pile::PileLoopSummary sum;
    if (held_ != 0) {
      F.fill(0.0);
      sum.status = held_;
      return sum;
    }
    if (s.eval.pass != model::Pass::Solve) {
      ++probe_.recordingPasses;
      return sum;
    }
    probe_.evaluations.push_back({s.eval.TCUR, std::vector<double>(s.U.raw(), s.U.raw() + N)});
    const int n = static_cast<int>(probe_.evaluations.size());
    sum.notClosed = probe_.notClosedAt == -1 || probe_.notClosedAt == n;
    if (n == 1 && probe_.failWith != 0) {
      sum.failedPile = 1;
      sum.status = probe_.failWith;
    }
    return sum;
  }
  static PileFailures failures(const pile::PileLoopSummary&)
    requires(Omit != Hook::Failures)
  {
    return {};
  }
  Outcome residual(double T, State& s, Vec& R) {
    for (int k = 1; k <= N; ++k) {
      s.Pt(k) = T * a_.Papp(k);
      R(k) = s.Pt(k) - s.F(k);
    }
    return Outcome::Continue;
  }
  Vec atPoint(const Vec& R) const { return R; }
  double largestPileForce() const { return 0.0; }
  std::int32_t heldStatus() const
    requires(Omit != Hook::HeldStatus)
  {
    return held_;
  }

  Outcome tangent(const State&, int, Mat& formed)
    requires(Omit != Hook::Tangent)
  {
    if (++probe_.tangents == probe_.tangentFailAt) held_ = probe_.tangentFailWith;
    for (int b = 0; b < N; b += 3)
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) formed(N * (b + j) + b + i + 1) = kSpring * kA[i][j] / probe_.tangentScale;
    hasSystem_ = true;
    return Outcome::Continue;
  }
  void symmetrise() {}
  bool solveIncrement(const State&, const Vec& R, Vec& dU) {
    if (probe_.singular) return false;
    times(probe_.tangentScale / kSpring, kAinv, R, dU);
    return true;
  }
  void moved(const State&, const Vec&, const Vec&) {}
  bool canDamp() const { return hasSystem_; }
  bool correction(const State&, const Vec& R, Vec& c) {
    times(probe_.tangentScale / kSpring, kAinv, R, c);
    return true;
  }
  static CapNorms norm(const Vec& v) {
    double t = 0, r = 0;
    for (int k = 1; k <= N; ++k) (k <= kForces ? t : r) += v(k) * v(k);
    return {std::sqrt(t), std::sqrt(r)};
  }
  static CapNorms maxNorm(const Vec& v) {
    CapNorms m;
    for (int k = 1; k <= N; ++k) {
      double& x = k <= kForces ? m.translation : m.rotation;
      x = std::max(x, std::fabs(v(k)));
    }
    return m;
  }

  // Nothing of its own in the accepted state: the cap is all of it.
  struct Kept {};
  void prepare(State&) {}
  void stepStart(double) { hasSystem_ = false; }
  Outcome startIteration(const State&) { return Outcome::Continue; }
  void retreat(double)
    requires(Omit != Hook::Retreat)
  {}
  Vec acceptedCap(const State& s, const Vec&) const { return s.U; }
  Kept kept() const { return {}; }
  void restore(const Kept&)
    requires(Omit != Hook::Restore)
  {}

  bool flexZeroLoad(int, double) const { return false; }
  results::CapTable capTable(double r, const State& s) const
    requires(Omit != Hook::CapTable)
  {
    results::CapTable t;
    t.ndof = N;
    for (int k = 1; k <= N; ++k) {
      t.P(k) = r * a_.Papp(k);
      t.U(k) = s.U(k);
    }
    return t;
  }
  void beforeCapTable() {}
  void foldEnvelopes(const results::CapTable& t, const Vec&) const {
    probe_.tabled = true;
    probe_.table = t;
  }
  bool passive(PassiveValues&) const { return false; }
  void equivalentSprings() {}

 private:
  // y = c M x, block by block.
  static void times(double c, const double (&M)[3][3], const Vec& x, Vec& y) {
    for (int b = 0; b < N; b += 3)
      for (int i = 0; i < 3; ++i) {
        double v = 0.0;
        for (int j = 0; j < 3; ++j) v += M[i][j] * x(b + j + 1);
        y(b + i + 1) = c * v;
      }
  }

  Analysis& a_;
  Probe& probe_;
  bool hasSystem_ = false;
  std::int32_t held_ = 0;  // the status of a failed tangent
};

static_assert(CapPolicy<LinearCap<3, StepTest::Dim::Plane>>);
static_assert(CapPolicy<LinearCap<6, StepTest::Dim::Space>>);

// A policy that lacks a required hook is no policy, and the group of
// requirements it falls short of is the one that fails; a hook in which
// a policy does nothing it still has to write.
template <Hook H>
using Lacking = LinearCap<3, StepTest::Dim::Plane, H>;
static_assert(!CapPolicy<Lacking<Hook::Failures>>);
static_assert(!CapGroupForce<Lacking<Hook::Failures>> && CapIncrement<Lacking<Hook::Failures>> &&
              CapResultStages<Lacking<Hook::Failures>>);
static_assert(!CapPolicy<Lacking<Hook::Tangent>>);
static_assert(CapGroupForce<Lacking<Hook::Tangent>> && !CapIncrement<Lacking<Hook::Tangent>> &&
              CapResultStages<Lacking<Hook::Tangent>>);
static_assert(!CapPolicy<LinearCap<6, StepTest::Dim::Space, Hook::CapTable>>);
static_assert(CapIncrement<LinearCap<6, StepTest::Dim::Space, Hook::CapTable>> &&
              !CapResultStages<LinearCap<6, StepTest::Dim::Space, Hook::CapTable>>);
static_assert(!CapPolicy<Lacking<Hook::Retreat>>);
static_assert(CapGroupForce<Lacking<Hook::Retreat>> && !CapStepping<Lacking<Hook::Retreat>>);
static_assert(!CapPolicy<Lacking<Hook::Restore>>);
static_assert(CapResultStages<Lacking<Hook::Restore>> && !CapStepping<Lacking<Hook::Restore>>);
static_assert(!CapPolicy<Lacking<Hook::HeldStatus>>);
static_assert(!CapGroupForce<Lacking<Hook::HeldStatus>> && CapStepping<Lacking<Hook::HeldStatus>>);

template <class P>
class CapIterationTest : public Group2DJob {
 protected:
  static constexpr int N = P::kNdof;
  Probe probe;
  LinearAnalysis<N> la;

  void SetUp() override {
    Group2DJob::SetUp();
    job->ctl.TOLCAP = 1e-6;
    job->ctl.FACINC = 1.0;
    job->ctl.FACMIN = 0.1;
    job->ctl.MAXITCAP = 20;
    // Left by an earlier analysis: the end of this one's stepping sets it.
    job->py.KSOLCOND = model::condition::AXIAL_SEARCH;
    for (int b = 0; b < N; b += 3)
      for (int i = 0; i < 3; ++i) la.Papp(b + i + 1) = kLoad[i];
    la.flags.fill(1);
    la.probe = &probe;
  }

  // One ordinary analysis of load case 1, with its run status; true when
  // it has results.
  bool analyse() {
    CapIteration<P> c(Solution(*job), 0, la);
    const bool results = c.step() && c.capTables();
    status = c.status();
    return results;
  }

  // The cap at `fraction` of the answer, component by component.
  static std::vector<double> answer(double fraction) {
    std::vector<double> u;
    for (int b = 0; b < N; b += 3)
      for (double x : kAnswer) u.push_back(fraction * x);
    return u;
  }
  static void expectNear(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << what << ", component " << k + 1;
  }
  // The stepping tried 1, 0.5, 0.25 and 0.125 of the load, one evaluation
  // each, and the analysis ended without results: its status line, the
  // pile condition, and the warnings of the run log.
  void expectNoResults(const std::string& stat, std::int32_t condition, int notConverged, int singular) {
    CapIteration<P> c(Solution(*job), 0, la);
    ASSERT_TRUE(c.step());
    EXPECT_FALSE(c.capTables());
    EXPECT_EQ(c.status(), 0);
    EXPECT_FALSE(probe.tabled);
    EXPECT_EQ(probe.recordingPasses, 0);
    EXPECT_EQ(job->py.KSOLCOND, condition);
    std::vector<double> fractions;
    for (const auto& e : probe.evaluations) fractions.push_back(e.T);
    EXPECT_EQ(fractions, (std::vector<double>{1.0, 0.5, 0.25, 0.125}));
    const std::string log = file(".run");
    EXPECT_EQ(count(log, "PILE CAP DISPL DOES NOT CONVERGE"), notConverged);
    EXPECT_EQ(count(log, "DETERMINANT OF STIFFNESS MATRIX IS ZERO"), singular);
    EXPECT_EQ(file(".stat"), stat);
  }

  void expectAnswerTabled() {
    ASSERT_TRUE(probe.tabled);
    std::vector<double> U;
    for (int k = 1; k <= N; ++k) U.push_back(probe.table.U(k));
    expectNear(U, answer(1.0), "the table's cap displacement");
  }
};

using Dimensions = ::testing::Types<LinearCap<3, StepTest::Dim::Plane>, LinearCap<6, StepTest::Dim::Space>>;
TYPED_TEST_SUITE(CapIterationTest, Dimensions);

// With the exact tangent the first Newton step lands on K^-1 P; the second
// iteration's increment vanishes and passes the step test, and the third
// evaluation, at the same state, finds the load balanced.
TYPED_TEST(CapIterationTest, TheExactTangentConvergesInOneNewtonStep) {
  ASSERT_TRUE(this->analyse());
  EXPECT_EQ(this->status, 0);
  const auto& e = this->probe.evaluations;
  ASSERT_EQ(e.size(), 3u);
  this->expectNear(e[0].U, this->answer(0.0), "first evaluation");
  this->expectNear(e[1].U, this->answer(1.0), "after one Newton step");
  this->expectNear(e[2].U, this->answer(1.0), "the check of equilibrium");
  EXPECT_EQ(this->probe.tangents, 2);
  this->expectAnswerTabled();
  EXPECT_EQ(this->probe.table.iterations, 2);
  EXPECT_EQ(this->probe.recordingPasses, 1);
  EXPECT_EQ(this->file(".stat"), "    1 ANALYSIS COMPLETED\n");
  EXPECT_EQ(this->job->py.KSOLCOND, 0);
}

// A tangent of a quarter of the stiffness takes the cap to 4 K^-1 P.  The
// correction the same system gives there, -12 K^-1 P, is not smaller than
// the increment: the cap goes back to 2 K^-1 P, whose correction -4 K^-1 P
// is still as large, then to K^-1 P, where the residual vanishes and the
// damping ends.
TYPED_TEST(CapIterationTest, AnOvershootingIncrementIsHalvedUntilItsCorrectionShrinks) {
  this->probe.tangentScale = 4.0;
  ASSERT_TRUE(this->analyse());
  const auto& e = this->probe.evaluations;
  ASSERT_EQ(e.size(), 5u);
  const double at[5] = {0.0, 4.0, 2.0, 1.0, 1.0};
  for (int i = 0; i < 5; ++i) this->expectNear(e[i].U, this->answer(at[i]), "evaluation " + std::to_string(i + 1));
  this->expectAnswerTabled();
  EXPECT_EQ(this->file(".stat"), "    1 ANALYSIS COMPLETED\n");
}

// An evaluation whose piles do not close cuts its step: the increment is
// halved and the step retried from the last accepted state (here the
// unloaded cap) at half the load; the next step reaches the full load.
TYPED_TEST(CapIterationTest, AFailedEvaluationCutsTheStep) {
  this->probe.notClosedAt = 1;
  ASSERT_TRUE(this->analyse());
  const auto& e = this->probe.evaluations;
  ASSERT_EQ(e.size(), 7u);
  const double fraction[7] = {1.0, 0.5, 0.5, 0.5, 1.0, 1.0, 1.0};
  const double at[7] = {0.0, 0.0, 0.5, 0.5, 0.5, 1.0, 1.0};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(e[i].T, fraction[i]) << "evaluation " << i + 1;
    this->expectNear(e[i].U, this->answer(at[i]), "evaluation " + std::to_string(i + 1));
  }
  this->expectAnswerTabled();
  EXPECT_EQ(this->file(".stat"), "    1 ANALYSIS COMPLETED\n");
  EXPECT_EQ(this->job->py.KSOLCOND, 0);
}

// A step cut after its cap has moved starts again from the last accepted
// step: the first step (to half the load) is accepted at half the answer;
// the second moves the cap to the whole answer, its piles do not close
// there, and the step retried at 3/4 of the load starts from half the
// answer, not from where the cut attempt left the cap.
TYPED_TEST(CapIterationTest, ACutStepStartsAgainFromTheLastAcceptedCap) {
  this->job->ctl.FACINC = 0.5;
  this->probe.notClosedAt = 5;
  ASSERT_TRUE(this->analyse());
  const auto& e = this->probe.evaluations;
  ASSERT_EQ(e.size(), 11u);
  const double fraction[11] = {0.5, 0.5, 0.5, 1.0, 1.0, 0.75, 0.75, 0.75, 1.0, 1.0, 1.0};
  const double at[11] = {0.0, 0.5, 0.5, 0.5, 1.0, 0.5, 0.75, 0.75, 0.75, 1.0, 1.0};
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(e[i].T, fraction[i]) << "evaluation " << i + 1;
    this->expectNear(e[i].U, this->answer(at[i]), "evaluation " + std::to_string(i + 1));
  }
  this->expectAnswerTabled();
  EXPECT_EQ(this->file(".stat"), "    1 ANALYSIS COMPLETED\n");
}

// Attempts that keep failing halve the increment down to FACMIN (1, 0.5,
// 0.25 and 0.125 tried, 0.0625 below 0.1) and end the analysis without
// results, with the status line of what ended the last attempt and that
// condition in the flag block; a singular system has its own warning at
// every attempt, not the one that the cap did not converge.
TYPED_TEST(CapIterationTest, PilesThatNeverCloseEndTheAnalysisWithoutResults) {
  this->probe.notClosedAt = -1;
  this->expectNoResults("    6 NO CONVERGENCE ON PILES   \n", model::condition::NOT_CLOSED, 1, 0);
}

TYPED_TEST(CapIterationTest, ASingularSystemEndsTheAnalysisWithoutResults) {
  this->probe.singular = true;
  this->expectNoResults("    7 SINGULAR STIFFNESS MATRIX \n", model::condition::SINGULAR_CAP, 0, 4);
}

// An evaluation whose pile fails ends the analysis at once with that
// pile's status, with no result stage and no status line, whatever stage
// its caller named; the analysis returns that status.
TYPED_TEST(CapIterationTest, AFailedPileEndsTheAnalysisAtOnce) {
  for (const ResultStage stage : {ResultStage::CapTables, ResultStage::Flexibility, ResultStage::EstimationTrial}) {
    this->probe = Probe{};
    this->probe.failWith = 23;
    const AnalysisEnd end = solveAnalysis<TypeParam>(Solution(*this->job), 0, stage, this->la);
    EXPECT_EQ(end.status, 23);
    EXPECT_FALSE(end.recorded);
    EXPECT_EQ(this->probe.evaluations.size(), 1u);
    EXPECT_FALSE(this->probe.tabled);
    EXPECT_EQ(this->probe.recordingPasses, 0);
  }
  EXPECT_EQ(this->file(".stat"), "");
  EXPECT_EQ(this->file(".flex"), "");
}

// A tangent whose pile solutions fail does not stop the iteration itself:
// the cap moves by it, and the group force that follows ends the analysis
// with that pile status, with no result stage and no status line.  That
// force is the next iteration's after the first tangent, and the check of
// equilibrium after the second, whose increment passed the step test: a
// failure of the last tangent of a converged step is not reported as
// success.
TYPED_TEST(CapIterationTest, AFailedTangentEndsTheAnalysisAtTheNextGroupForce) {
  for (const int at : {1, 2}) {
    SCOPED_TRACE("the tangent that fails: " + std::to_string(at));
    this->probe = Probe{};
    this->probe.tangentFailAt = at;
    this->probe.tangentFailWith = 23;
    EXPECT_FALSE(this->analyse());
    EXPECT_EQ(this->status, 23);
    EXPECT_EQ(this->probe.tangents, at);
    const auto& e = this->probe.evaluations;
    ASSERT_EQ(e.size(), static_cast<std::size_t>(at));
    this->expectNear(e.back().U, this->answer(at == 1 ? 0.0 : 1.0), "the last group force evaluated");
    EXPECT_FALSE(this->probe.tabled);
    EXPECT_EQ(this->probe.recordingPasses, 0);
  }
  EXPECT_EQ(this->file(".stat"), "");
}

// The iteration runs the result stage its caller names, whatever the
// run's modes (here those of an ordinary analysis): the cap table with its
// recording pass, the records of a flexibility level, or the loads and
// the displacement K^-1 P that a stiffness-estimation trial hands back; a
// trial whose estimation state is not above 0 (0 here: no target test to
// run) then gives the cap table and recording pass of an ordinary
// analysis.  Only the recording pass stores pile results.
TYPED_TEST(CapIterationTest, TheCallerNamesTheResultStage) {
  struct Case {
    ResultStage stage;
    bool tables, handsBack;
  };
  const Case cases[] = {{ResultStage::CapTables, true, false},
                        {ResultStage::Flexibility, false, false},
                        {ResultStage::EstimationTrial, true, true}};
  this->job->loop.IPOINT = 1;  // the flexibility level's loaded degree of freedom
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stage));
    this->probe = Probe{};
    this->la.Pout.fill(0.0);
    this->la.Uout.fill(0.0);
    const AnalysisEnd end = solveAnalysis<TypeParam>(Solution(*this->job), 0, c.stage, this->la);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.recorded, c.tables);
    EXPECT_EQ(this->probe.tabled, c.tables);
    EXPECT_EQ(this->probe.recordingPasses, c.tables ? 1 : 0);
    const std::vector<double> U(this->la.Uout.raw(), this->la.Uout.raw() + TestFixture::N);
    this->expectNear(U, this->answer(c.handsBack ? 1.0 : 0.0), "the displacement handed back");
    EXPECT_EQ(this->la.Pout(1), c.handsBack ? kLoad[0] : 0.0);
  }
  EXPECT_NE(this->file(".flex"), "");
}

}  // namespace
}  // namespace quorl::group
