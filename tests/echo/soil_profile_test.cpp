// The working layer tables and the soil profile derived from the input
// layers: the points of every layer, the parameters each soil type keeps,
// the friction angle in radians, the fixed strain of vuggy limestone, a job
// without layers and a layer count the tables cannot hold.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <numbers>
#include <string>

#include "echo/echo_test_support.hpp"
#include "echo/soil_profile.hpp"
#include "model/status_codes.hpp"
#include "support/fake_clock.hpp"

namespace quorl::echo {
namespace {

constexpr double kPi = std::numbers::pi;

class SoilProfileBuild : public ::testing::Test {
 protected:
  test::FakeClock clock{{0.0}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> job = std::make_unique<model::Job>(clock);
  std::int32_t status = 0;

  void SetUp() override { job->con.PI = kPi; }
};

// Which curves a soil type keeps: strength, friction, k, Er, e50, J.
struct Kept {
  std::int32_t type;
  bool str, phi, k, er, e50, j;
};

// Layer l from 10(l-1) to 10l; LAYVAL(l, c) = 100 l + c in every parameter
// column, so each curve shows the column it came from.
TEST_F(SoilProfileBuild, EverySoilTypeKeepsItsParameters) {
  const Kept kept[] = {
      {1, true, false, false, true, true, false},   {2, true, false, true, true, true, false},
      {3, true, false, false, true, true, false},   {4, false, true, true, false, false, false},
      {5, false, false, false, false, false, false}, {6, true, false, false, false, false, false},
      {7, true, true, true, false, false, true},    {8, false, true, true, false, false, false},
      {9, true, false, false, true, true, true},    {10, true, false, true, true, true, false},
      {11, false, false, false, false, false, false}, {12, true, true, true, true, true, true},
      {13, true, false, false, true, true, true},   {0, true, true, true, true, true, true},
      {14, true, true, true, true, true, true},     {-3, true, true, true, true, true, true},
  };
  const int n = static_cast<int>(std::size(kept));
  auto& F = job->fdn;
  F.NLAYIN = n;
  for (int l = 1; l <= n; ++l) {
    F.LAYTYPIN(l) = kept[l - 1].type;
    F.LAYVAL(l, 0) = 10.0 * (l - 1);
    F.LAYVAL(l, 1) = 10.0 * l;
    for (int c = 2; c <= 21; ++c) F.LAYVAL(l, c) = 100.0 * l + c;
  }
  buildSoilProfile(*job, status);
  ASSERT_EQ(status, 0);

  const auto& S = job->soil;
  EXPECT_EQ(S.NLAYWK, n);
  EXPECT_EQ(S.NSLPT(1), 2 * n);
  EXPECT_EQ(S.NSLPT(2), 2 * n);
  for (int l = 1; l <= n; ++l) {
    const Kept& t = kept[l - 1];
    EXPECT_EQ(S.LAYTYPE(l), t.type);
    EXPECT_EQ(S.ZLTOP(l), 10.0 * (l - 1));
    EXPECT_EQ(S.ZLBOT(l), 10.0 * l);
    for (int k = 1; k <= 2; ++k) {  // top, bottom
      const int p = 2 * l - 2 + k;
      const auto col = [&](int m) { return 100.0 * l + 2 * m + k - 1; };
      SCOPED_TRACE("layer " + std::to_string(l) + " type " + std::to_string(t.type) + " point " + std::to_string(p));
      EXPECT_EQ(S.SLDEP(p), k == 1 ? 10.0 * (l - 1) : 10.0 * l);
      EXPECT_EQ(S.SLDEP2(p), S.SLDEP(p));
      EXPECT_EQ(S.SLGAM(p), col(1));
      EXPECT_EQ(S.SLSTR(p), t.str ? col(2) : 0.0);
      EXPECT_EQ(S.SLPHI(p), t.phi ? (col(3) * kPi) / 180.0 : 0.0);
      EXPECT_EQ(S.SLK(p), t.k ? col(4) : 0.0);
      EXPECT_EQ(S.SLER(p), t.er ? col(5) : 0.0);
      EXPECT_EQ(S.SLE50(p), t.type == 6 ? 0.0005000000237487257 : t.e50 ? col(6) : 0.0);
      EXPECT_EQ(S.SLJ(p), t.j ? col(7) : 0.0);
      EXPECT_EQ(S.SLFMAX(p), col(8));
      EXPECT_EQ(S.SLQMAX(p), col(9));
    }
  }
}

// The friction angle goes into radians with the PI the job holds.
TEST_F(SoilProfileBuild, FrictionAngleInRadiansWithThePiOfTheJob) {
  auto& F = job->fdn;
  F.NLAYIN = 1;
  F.LAYTYPIN(1) = 4;
  F.LAYVAL(1, 6) = 30.0;
  F.LAYVAL(1, 7) = 36.0;
  job->con.PI = static_cast<double>(3.14159f);
  buildSoilProfile(*job, status);
  EXPECT_EQ(job->soil.SLPHI(1), (30.0 * static_cast<double>(3.14159f)) / 180.0);
  EXPECT_EQ(job->soil.SLPHI(2), (36.0 * static_cast<double>(3.14159f)) / 180.0);
}

TEST_F(SoilProfileBuild, NoLayersGiveAnEmptyProfile) {
  job->fdn.NLAYIN = 0;
  buildSoilProfile(*job, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(job->soil.NLAYWK, 0);
  EXPECT_EQ(job->soil.NSLPT(1), 0);
  EXPECT_EQ(job->soil.NSLPT(2), 0);
}

// Points beyond the layers keep what they held.
TEST_F(SoilProfileBuild, SlotsBeyondThePointsAreLeftAlone) {
  job->soil.SLK(3) = 77.0;
  job->soil.SLDEP(3) = 5.0;
  job->fdn.NLAYIN = 1;
  job->fdn.LAYTYPIN(1) = 2;
  job->fdn.LAYVAL(1, 1) = 4.0;
  job->fdn.LAYVAL(1, 8) = 9.0;
  buildSoilProfile(*job, status);
  EXPECT_EQ(job->soil.SLK(2), 0.0);
  EXPECT_EQ(job->soil.SLK(3), 77.0);
  EXPECT_EQ(job->soil.SLDEP(3), 5.0);
}

// The tables hold 20 layers; a count outside 0 to 20 is a fatal data error
// and leaves them untouched.
TEST_F(SoilProfileBuild, LayerCountOutsideTheTablesIsADataError) {
  for (std::int32_t count : {21, -1}) {
    status = 0;
    job->fdn.NLAYIN = count;
    buildSoilProfile(*job, status);
    EXPECT_EQ(status, status::DATA_ERROR);
    ASSERT_EQ(job->faultDetail.size(), 2u);
    EXPECT_EQ(job->faultDetail[0], "    NUMBER OF SOIL LAYERS NLAYIN = " + std::to_string(count));
    EXPECT_EQ(job->faultDetail[1], "    SOIL LAYERS: THE JOB HOLDS 0 TO 20 LAYERS");
    EXPECT_EQ(job->soil.NLAYWK, 0);
    EXPECT_EQ(job->soil.NSLPT(1), 0);
  }
}

// From the input file: the soft clay layer of the two-dimensional fixture,
// 3 to 720 in, unit weight 0.0289, cohesion 3 and 5, e50 0.02 and 0.01.
class SoilProfileFromInput : public test::EchoJob {};

TEST_F(SoilProfileFromInput, SoftClayLayerOfTheFixture) {
  echo(test::inputFixture("echo_group_2d.inp"), Upto::Properties);
  ASSERT_EQ(status, 0);
  buildSoilProfile(*job, status);
  ASSERT_EQ(status, 0);
  const auto& S = job->soil;
  EXPECT_EQ(S.NLAYWK, 1);
  EXPECT_EQ(S.LAYTYPE(1), 1);
  EXPECT_EQ(S.ZLTOP(1), 3.0);
  EXPECT_EQ(S.ZLBOT(1), 720.0);
  EXPECT_EQ(S.NSLPT(1), 2);
  EXPECT_EQ(S.NSLPT(2), 2);
  EXPECT_EQ(S.SLDEP(1), 3.0);
  EXPECT_EQ(S.SLDEP(2), 720.0);
  EXPECT_EQ(S.SLGAM(1), 0.0289);
  EXPECT_EQ(S.SLGAM(2), 0.0289);
  EXPECT_EQ(S.SLSTR(1), 3.0);
  EXPECT_EQ(S.SLSTR(2), 5.0);
  EXPECT_EQ(S.SLE50(1), 0.02);
  EXPECT_EQ(S.SLE50(2), 0.01);
  EXPECT_EQ(S.SLK(1), 0.0);
  EXPECT_EQ(S.SLPHI(1), 0.0);
}

}  // namespace
}  // namespace quorl::echo
