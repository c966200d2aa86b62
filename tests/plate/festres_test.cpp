// Stress resultants of a converged step: points, extremes and nodal values
// of displacement fields whose stresses are known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "plate/festres.hpp"
#include "plate_test_support.hpp"
#include "platform/units.hpp"
#include "support/temp_dir.hpp"

namespace quorl::plate {
namespace {

struct Output {
  std::string listing;
  std::vector<std::string> stepData;
};

// FESTRES for the steps given, after one element pass at ASDIS.
Output stresses(test::PlateRun& run, std::initializer_list<int> steps) {
  EXPECT_FALSE(run.stiffness());
  NodalStress nodal(run.deck.c);
  quorl::test::TempDir dir;
  platform::FileUnits io;
  EXPECT_TRUE(io.open(plateunit::LISTING, (dir / "listing").string()));
  EXPECT_TRUE(io.open(plateunit::STEPDATA, (dir / "steps").string()));
  for (const int s : steps) EXPECT_TRUE(FESTRES(io, run.ctx, run.deck, s, run.ASDIS, nodal));
  EXPECT_TRUE(io.close(plateunit::LISTING));
  EXPECT_TRUE(io.close(plateunit::STEPDATA));
  Output out;
  out.listing = quorl::test::readFile(dir / "listing");
  std::istringstream in(quorl::test::readFile(dir / "steps"));
  for (std::string line; std::getline(in, line);) out.stepData.push_back(line);
  return out;
}

// Value f (1..14) of a step-data node row (I5,15E12.4).
double field(const std::string& row, int f) {
  return std::stod(row.substr(static_cast<std::size_t>(5 + 12 * (f - 1)), 12));
}

// A uniform stretch u1 = eps x1 on a 2 x 2 mesh of 8-node elements: plane
// stress sxx = E eps / (1 - nu^2) = 1000 * 0.001 / 0.91 = 1.0989011,
// syy = nu sxx = 0.3296703, no moments, at every point and every node.
// Every point ties, so both extremes name the first element's label and
// point 1; rows carry the deck's labels; the header comes once, before
// step 1.
TEST(PlateStresses, UniformStretchEverywhereWithLabelsAndOneHeader) {
  test::MeshLayout m;
  m.nx = m.ny = 2;
  m.nnode = 8;
  m.ngaus = 2;
  m.E = 1000.0;
  m.nu = 0.3;
  m.corner = [](int i, int j) { return std::pair<double, double>(1.0 * i, 0.5 * j); };
  const PlateControl c = test::controlOf(m);
  test::PlateRun run(m, c);
  for (int e = 1; e <= c.NELEM; ++e) run.deck.ELELAB(e) = 10 + e;
  for (int n = 1; n <= c.NPOIN; ++n) {
    run.deck.NODLAB(n) = 100 + n;
    run.ASDIS(1, n) = 0.001 * run.deck.NODXY(1, n);
  }
  // The centre points of the 8-node mesh lie in no element (the deck
  // checks reject such nodes): their resultants are 0.
  const Output out = stresses(run, {1, 2});

  const double sxx = 1.0 / 0.91, syy = 0.3 / 0.91;
  ASSERT_EQ(out.stepData.size(), 3u + 2u * (1u + static_cast<std::size_t>(c.NPOIN)));
  EXPECT_EQ(out.stepData[0], "STEP_DATA");
  EXPECT_EQ(out.stepData[1], "14");
  EXPECT_EQ(out.stepData[2], "UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
  EXPECT_EQ(out.stepData[3], "STEP       1");
  EXPECT_EQ(out.stepData[4 + static_cast<std::size_t>(c.NPOIN)], "STEP       2");
  std::vector<bool> used(static_cast<std::size_t>(c.NPOIN) + 1, false);
  for (int e = 1; e <= c.NELEM; ++e)
    for (int k = 1; k <= 8; ++k) used[static_cast<std::size_t>(run.deck.ELNODE(k, e))] = true;
  for (int n = 1; n <= c.NPOIN; ++n) {
    const std::string& row = out.stepData[3 + static_cast<std::size_t>(n)];
    ASSERT_EQ(row.size(), 5u + 14u * 12u) << row;
    EXPECT_EQ(std::stoi(row.substr(0, 5)), 100 + n);
    EXPECT_NEAR(field(row, 1), 0.001 * run.deck.NODXY(1, n), 1e-7);
    EXPECT_NEAR(field(row, 7), used[static_cast<std::size_t>(n)] ? sxx : 0.0, 1e-4) << "node " << n;
    EXPECT_NEAR(field(row, 8), used[static_cast<std::size_t>(n)] ? syy : 0.0, 1e-4) << "node " << n;
    for (int f = 9; f <= 14; ++f) EXPECT_NEAR(field(row, f), 0.0, 1e-9);
  }
  EXPECT_NE(out.listing.find("\n     ELEMENT NO.=   11\n"), std::string::npos);
  EXPECT_NE(out.listing.find("\n     ELEMENT NO.=   14\n"), std::string::npos);
  // The moments and shear forces are exactly 0 at every point: of the
  // tied values both extremes keep the first, element label 11, point 1.
  // (The membrane columns differ in their last bits from point to point.)
  for (const char* block : {"MAXIMUM STRESSES", "MINIMUM STRESSES"}) {
    const std::size_t at = out.listing.find(block);
    ASSERT_NE(at, std::string::npos);
    const std::size_t elem = out.listing.find("          ELEM. ", at), ip = out.listing.find("          IP    ", at);
    ASSERT_NE(elem, std::string::npos);
    ASSERT_NE(ip, std::string::npos);
    // (10X,A6,9X,I6,7I12): column i from 31 + 12 (i - 2) on.
    for (int i = 4; i <= 8; ++i) {
      const std::size_t col = 31 + 12 * static_cast<std::size_t>(i - 2);
      EXPECT_EQ(std::stoi(out.listing.substr(elem + col, 12)), 11) << block << " column " << i;
      EXPECT_EQ(std::stoi(out.listing.substr(ip + col, 12)), 1) << block << " column " << i;
    }
    const std::size_t values = out.listing.find("          STRESS ", at);
    ASSERT_NE(values, std::string::npos);
    // (10X,A6,9X,8E13.5): sxx first.
    EXPECT_NEAR(std::stod(out.listing.substr(values + 25, 13)), sxx, 1e-5) << block;
  }
}

// One 9-node element 2 x 2 with 3 x 3 points under u1 = eps x1^2 / 2:
// sxx = E eps x1 / (1 - nu^2), exact at every point.  The centre node
// sits on the centre point (x1 = 1): its value is that point's,
// 1000 * 0.001 * 1 / 0.91 = 1.0989, instead of an infinite weight; every
// other node's value is finite.
TEST(PlateStresses, NodeOnAnIntegrationPointTakesThatPointsValue) {
  test::MeshLayout m = test::rectangle(9, 3, 2.0, 2.0);
  m.E = 1000.0;
  m.nu = 0.3;
  const PlateControl c = test::controlOf(m);
  test::PlateRun run(m, c);
  for (int n = 1; n <= c.NPOIN; ++n) {
    const double x = run.deck.NODXY(1, n);
    run.ASDIS(1, n) = 0.001 * x * x / 2.0;
  }
  const Output out = stresses(run, {1});
  ASSERT_EQ(out.stepData.size(), 4u + static_cast<std::size_t>(c.NPOIN));
  const int centre = test::fineNode(m, 1, 1);
  for (int n = 1; n <= c.NPOIN; ++n) {
    const std::string& row = out.stepData[3 + static_cast<std::size_t>(n)];
    for (int f = 7; f <= 14; ++f) EXPECT_TRUE(std::isfinite(field(row, f))) << row;
    if (n != centre) continue;
    EXPECT_NEAR(field(row, 7), 1.0 / 0.91, 1e-4);
  }
  EXPECT_EQ(out.listing.find("NaN"), std::string::npos);
  EXPECT_EQ(out.listing.find("Infinity"), std::string::npos);
}

}  // namespace
}  // namespace quorl::plate
