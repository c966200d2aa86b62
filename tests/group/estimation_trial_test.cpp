// The group solutions as the stiffness estimation drives them: a
// trial passes to its stiffness pass and leaves the cap table, the
// envelopes and the pile tables alone, a trial whose piles may fail gives
// the results of an ordinary analysis instead, the springs it writes are those the estimation reads
// back, and a level of a flexibility run that fails after an accepted step
// still leaves its records.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "group/group2d_test_support.hpp"
#include "group/group3d_test_support.hpp"
#include "stiffness/springs.hpp"

namespace quorl::group {
namespace {

// A trial of a stiffness estimation on the load basis, on the fixture of
// either solution: the solution runs from trial(), the equivalent stiffness
// file begun as the analysis loop begins it; the envelopes hold values that
// an analysis folded into would change.
template <class Fixture>
class Trial : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    model::Job& j = *this->job;
    j.names.record(rec::EQSTFFILE) = (this->dir / "job.eqs").string();
    j.grp.KESTMODE = 1;
    j.grp.KESTATE = model::Kestate::LoadBasis;
    j.grp.IDOFTARG = 0;
    j.results.CAPMIN.fill(-7.0);
    j.results.CAPMAX.fill(7.0);
  }
  void begin() {
    this->job->io.write(unit::EQSTFFILE, R"(("LOAD CASE : ",I5))", {1});
    this->job->loop.NENVC = 2;
    this->status = 0;
  }
  // The first analysis after an envelope reset.
  void beginAfterReset() {
    begin();
    this->job->loop.NENVC = 1;
  }
  // A trial whose piles may fail (KESTATE -1 after the warning) gives the
  // ordinary results of an analysis: TABLE L of the loads reached, the cap
  // envelopes started by them (the first analysis after a reset, NENVC 1),
  // the recording pass for the pile tables, and no springs.
  void expectOrdinaryResults(int recorded, double P1) {
    ASSERT_EQ(this->status, 0);
    model::Job& j = *this->job;
    EXPECT_EQ(j.grp.KESTATE, model::Kestate::Failed);
    EXPECT_EQ(recorded, 1);
    EXPECT_EQ(j.results.CAPMAX(1), P1);
    EXPECT_EQ(j.results.CAPMIN(1), P1);
    const std::string res = this->file(".out");
    EXPECT_NE(res.find("MAY FAIL IN BEARING"), std::string::npos);
    EXPECT_NE(res.find("* TABLE L *   COMPUTATION ON PILE CAP"), std::string::npos);
    EXPECT_NE(this->file(".dat").find("* TABLE L *   COMPUTATION ON PILE CAP"), std::string::npos);
    EXPECT_EQ(this->file(".eqs"), "LOAD CASE :     1\n");
    EXPECT_EQ(this->file(".stat"), "    1 ANALYSIS COMPLETED\n");
  }
  // Axial curve 1 through the origin with the slope ka, ending at the
  // displacement 0.01, beyond which a pile may fail in bearing.
  void curveEndingEarly() {
    auto& C = this->job->curves;
    const double k = this->ka;
    C.AXDISP(1, 1) = -100.0;
    C.AXLOAD(1, 1) = -100.0 * k;
    C.AXDISP(1, 2) = 0.0;
    C.AXLOAD(1, 2) = 0.0;
    C.AXDISP(1, 3) = 0.01;
    C.AXLOAD(1, 3) = 0.01 * k;
    C.NAXPT(1) = 3;
  }
};

class EstimationTrial : public Trial<Group2DJob> {
 protected:
  void trial() {
    begin();
    take(SOLVE2D(Solution(*job), 0, resultStageOf(*job), a));
  }
};

// A trial on the load basis: its stiffness pass writes the cap matrix and
// every pile's springs; no cap table, no envelope, no pile tables, and the
// envelope counter stays.  The springs read back are those of the linear
// soil: Es h along the pile (Es = 400, h = 12), half of it at the head and
// the tip, the axial secant of the linear curve, and axial forces that
// carry the vertical load.
TEST_F(EstimationTrial, LoadBasisTrialWritesOnlyItsSprings) {
  addPile(1, -30.0, 0.0, 2);
  addPile(2, 30.0, 0.0, 2);
  a.Papp(1) = 4000.0;
  a.Papp(2) = 300.0;
  trial();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->grp.KESTATE, model::Kestate::Finished);
  EXPECT_EQ(tables, 0);
  EXPECT_EQ(job->loop.NENVC, 2);
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(job->results.CAPMIN(k), -7.0) << k;
    EXPECT_EQ(job->results.CAPMAX(k), 7.0) << k;
  }
  EXPECT_DOUBLE_EQ(a.Pout(1), 4000.0);
  EXPECT_NEAR(a.Uout(1), 4000.0 / (2.0 * ka), 1e-9);
  EXPECT_EQ(file(".stat"), "    1 ANALYSIS COMPLETED\n");
  EXPECT_EQ(file(".out").find("TABLE L"), std::string::npos);
  EXPECT_EQ(file(".dat"), "");
  stiffness::RDEQVSTF(*job, status);
  ASSERT_EQ(status, 0);
  const auto& S = job->springs;
  // The vertical piles carry the vertical load.
  EXPECT_NEAR(S.SPFAX(1) + S.SPFAX(2), 4000.0, 1e-3);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_NEAR(S.SPKAX(p), ka, 1e-6 * ka) << p;
    EXPECT_NEAR(S.SPNODE(p, 0), 400.0 * 6.0, 1e-3) << p;
    EXPECT_NEAR(S.SPNODE(p, 50), 400.0 * 12.0, 1e-3) << p;
    EXPECT_NEAR(S.SPNODE(p, 100), 400.0 * 6.0, 1e-3) << p;
  }
}

// A pile without axial movement keeps the initial slope of its axial curve
// as its axial secant: one vertical pile at the origin under a horizontal
// load has no vertical displacement at all.
TEST_F(EstimationTrial, AnUnmovedPileKeepsItsAxialStiffness) {
  addPile(1, 0.0, 0.0, 2);
  a.Papp(2) = 300.0;
  trial();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(a.Uout(1), 0.0);
  file(".eqs");
  stiffness::RDEQVSTF(*job, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->springs.SPKAX(1), ka);
  EXPECT_EQ(job->springs.SPFAX(1), 0.0);
}

// Two batter piles whose axial curve ends below the displacement the load
// needs (the geometry of the warning test of the solver): the step
// converges beyond the end of the curve, the piles may fail in bearing, and
// the trial gives the ordinary results instead of its stiffness pass.
TEST_F(EstimationTrial, TrialWithFailingPilesGivesTheOrdinaryResults) {
  curveEndingEarly();
  addPile(1, -30.0, 0.3, 1);
  addPile(2, 30.0, -0.3, 1);
  a.Papp(1) = 1.2 * 3858.0 / 0.69;
  job->ctl.TOLCAP = 1e-4;
  job->results.resetEnvelopes(job->piles.NPILES);
  beginAfterReset();
  take(SOLVE2D(Solution(*job), 0, resultStageOf(*job), a));
  expectOrdinaryResults(tables, a.Papp(1));
}

// A level of a flexibility run whose first step converges and whose later
// steps leave a pile that does not close (a soil that yields at the
// deflection 0.1, two solves allowed per pile): status line 6, and the
// level's failure records, so that its tables read one record per level.
TEST_F(EstimationTrial, FlexibilityLevelFailingAfterAnAcceptedStep) {
  job->grp.KESTMODE = 0;
  values(job->soil.SLSTR, {4.0, 4.0});
  job->ctl.MAXITPILE = 2;
  job->ctl.FACINC = 0.25;
  job->ctl.FACMIN = 0.1;
  addPile(1, -30.0, 0.0, 2);
  addPile(2, 30.0, 0.0, 2);
  a.Papp(2) = 25600.0;
  job->loop.KDOFMODE = 2;
  job->loop.IPOINT = 2;
  job->loop.ISUBSTEP = 3;
  job->loop.NPOINTS = 4;
  trial();
  ASSERT_EQ(status, 0);
  EXPECT_NE(file(".run").find("     STEP     2, TCUR"), std::string::npos);
  EXPECT_EQ(file(".stat"), "    6 NO CONVERGENCE ON PILES   \n");
  auto numbers = [](const std::string& l) {
    std::istringstream in(l);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
  };
  const auto dof = lines(file(".dof"));
  ASSERT_EQ(dof.size(), 2u);
  EXPECT_EQ(numbers(dof[0]), (std::vector<double>{-3, 0, 0, 0, 0}));
  EXPECT_EQ(numbers(dof[1]), (std::vector<double>{-3, 0, 0, 0}));
  const auto flex = lines(file(".flex"));
  ASSERT_EQ(flex.size(), 1u);
  EXPECT_EQ(numbers(flex[0]), (std::vector<double>{3, 0, 1, 0}));
}

// ---- The same in three dimensions

class EstimationTrial3D : public Trial<Group3DJob> {
 protected:
  void trial() {
    begin();
    status = prepareCapSprings(*job);
    if (status != 0) return;
    take(SOLVE3D(Solution(*job), 0, resultStageOf(*job), a3));
  }
  // Four fixed piles at (Y, Z) = (+-30, +-30), battered by `batter` in
  // their planes of Y.
  void fourFixed(double batter) {
    const double half = std::numbers::pi / 2;
    add3(1, 30.0, 30.0, 2, half - batter);
    add3(2, 30.0, -30.0, 2, half - batter);
    add3(3, -30.0, 30.0, 2, half - batter, std::numbers::pi);
    add3(4, -30.0, -30.0, 2, half - batter, std::numbers::pi);
  }
};

// A trial on the load basis: the springs of every pile and nothing else;
// no twist, so the torsional secant is the torque curve's initial slope,
// and one spring per node for both planes.
TEST_F(EstimationTrial3D, LoadBasisTrialWritesOnlyItsSprings) {
  fourFixed(0.0);
  a3.Papp(1) = 4000.0;
  a3.Papp(2) = 300.0;
  a3.Papp(3) = -200.0;
  trial();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->grp.KESTATE, model::Kestate::Finished);
  EXPECT_EQ(tables, 0);
  EXPECT_EQ(job->loop.NENVC, 2);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(job->results.CAPMAX(k), 7.0) << k;
  EXPECT_DOUBLE_EQ(a3.Pout(1), 4000.0);
  EXPECT_EQ(file(".stat"), "    1 ANALYSIS COMPLETED\n");
  EXPECT_EQ(file(".out").find("TABLE L"), std::string::npos);
  stiffness::RDEQVSTF(*job, status);
  ASSERT_EQ(status, 0);
  const auto& S = job->springs;
  EXPECT_NEAR(S.SPFAX(1) + S.SPFAX(2) + S.SPFAX(3) + S.SPFAX(4), 4000.0, 1e-3);
  for (int p = 1; p <= 4; ++p) {
    EXPECT_NEAR(S.SPKAX(p), ka, 1e-6 * ka) << p;
    EXPECT_EQ(S.SPKTOR(p), 5.0e4) << p;
    EXPECT_NEAR(S.SPNODE(p, 50), 400.0 * 12.0, 1e-3) << p;
  }
}

// Piles whose axial curve ends below the displacement the load needs: the
// trial gives the ordinary results.
TEST_F(EstimationTrial3D, TrialWithFailingPilesGivesTheOrdinaryResults) {
  curveEndingEarly();
  fourFixed(0.3);
  const double P1 = 1.2 * 4.0 * 0.01 * ka;
  a3.Papp(1) = P1;
  job->ctl.TOLCAP = 1e-4;
  job->results.resetEnvelopes(job->piles.NPILES);
  beginAfterReset();
  status = prepareCapSprings(*job);
  ASSERT_EQ(status, 0);
  take(SOLVE3D(Solution(*job), 0, resultStageOf(*job), a3));
  expectOrdinaryResults(tables, P1);
}

}  // namespace
}  // namespace quorl::group
