// The head stiffness of one pile from its secant springs: the one-segment
// pile worked by hand (the element condensed onto its head), the head
// connections, the plane form as the first plane of the three-dimensional
// one, the bending stiffness along the pile, and a long pile on a uniform
// subgrade against the closed form of a beam on an elastic foundation
// (beta = (m / 4 EI)^(1/4)), converging with the square of the spacing.
#include "stiffness/pile_head.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "stiffness/stiffness_test_support.hpp"

namespace quorl::stiffness {
namespace {

double at6(const Mat6& K, int i, int j) { return K(6 * (j - 1) + i); }
double at3(const Mat3& K, int i, int j) { return K(3 * (j - 1) + i); }

class PileHead : public test::StiffnessJob {
 protected:
  // One segment of length 1, EI 1 in both planes, springs 12 at the head
  // and at the tip, both planes fixed, axial and torsional secants 7 and 3.
  void oneSegment() {
    property(1, 1, 1.0, 1.0, 1.0);
    pile(1, 1);
    job->springs.SPNODE(1, 0) = job->springs.SPNODE(1, 1) = 12.0;
    job->springs.SPKAX(1) = 7.0;
    job->springs.SPKTOR(1) = 3.0;
  }
  Mat6 head3D(std::int32_t axialLoad = 0) {
    Mat6 K;
    PILSTF3D(*job, 1, axialLoad, K);
    return K;
  }
  Mat3 head2D(std::int32_t axialLoad = 0) {
    Mat3 K;
    PILSTF2D(*job, 1, axialLoad, K);
    return K;
  }
};

// The element with springs 12 + 12, a = 12, b = 6, c = 4, d = 2: its lower
// node condensed out leaves K(v,v) = 24 - 9.6, K(v,t) = 6 - 3.6 and K(t,t)
// = 4 - 1.6 at the head.
struct Connection {
  const char* name;
  std::int32_t code;
  double spring;
  double vv, vt, tt;  // of the first plane
};

void PrintTo(const Connection& c, std::ostream* os) { *os << c.name; }

class PileHeadConnection : public PileHead, public ::testing::WithParamInterface<Connection> {};

TEST_P(PileHeadConnection, OneSegmentAtTheHead) {
  const Connection& c = GetParam();
  oneSegment();
  job->piles.PCONY(1) = c.code;
  job->piles.PSPRY(1) = c.spring;
  const Mat6 K = head3D();
  EXPECT_NEAR(at6(K, 2, 2), c.vv, 1e-12);
  EXPECT_NEAR(at6(K, 2, 6), c.vt, 1e-12);
  EXPECT_NEAR(at6(K, 6, 2), c.vt, 1e-12);
  EXPECT_NEAR(at6(K, 6, 6), c.tt, 1e-12);
  // The second plane stays fixed; its coupling has the other sign.
  EXPECT_NEAR(at6(K, 3, 3), 14.4, 1e-12);
  EXPECT_NEAR(at6(K, 3, 5), -2.4, 1e-12);
  EXPECT_NEAR(at6(K, 5, 3), -2.4, 1e-12);
  EXPECT_NEAR(at6(K, 5, 5), 2.4, 1e-12);
  EXPECT_EQ(at6(K, 1, 1), 7.0);
  EXPECT_EQ(at6(K, 4, 4), 3.0);
  // Nothing else: the planes, the axial and the twist places do not meet.
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) {
      const bool plane1 = (i == 2 || i == 6) && (j == 2 || j == 6);
      const bool plane2 = (i == 3 || i == 5) && (j == 3 || j == 5);
      if (!plane1 && !plane2 && !(i == j && (i == 1 || i == 4))) {
        EXPECT_EQ(at6(K, i, j), 0.0) << i << "," << j;
      }
    }
  // The plane form is the first plane of the three-dimensional one.
  const Mat3 K2 = head2D();
  const int place[] = {0, 1, 2, 6};
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(at3(K2, i, j), at6(K, place[i], place[j])) << i << "," << j;
}

INSTANTIATE_TEST_SUITE_P(Codes, PileHeadConnection,
                         ::testing::Values(Connection{"Fixed", 2, 0.0, 14.4, 2.4, 2.4},
                                           // A = 2.4 / 2.4 + 1 = 2: 14.4 - 2.4 * 2.4 / (2 * 2.4), the rest halved.
                                           Connection{"Elastic", 3, 2.4, 13.2, 1.2, 1.2},
                                           Connection{"Pinned", 1, 0.0, 12.0, 0.0, 0.0},
                                           Connection{"ElasticWithoutSpring", 3, 0.0, 12.0, 0.0, 0.0},
                                           Connection{"UnknownCodeActsAsFixed", 7, 0.0, 14.4, 2.4, 2.4}),
                         [](const ::testing::TestParamInfo<Connection>& p) { return std::string(p.param.name); });

// The axial-load terms vanish with the axial force, and a compressive force
// lowers the lateral stiffness.
TEST_F(PileHead, AxialForceTermsNeedAForce) {
  oneSegment();
  const Mat6 plain = head3D(0);
  const Mat6 zero = head3D(1);
  for (int i = 1; i <= 36; ++i) EXPECT_EQ(zero(i), plain(i)) << i;
  job->springs.SPFAX(1) = 2.0;
  const Mat6 pushed = head3D(1);
  EXPECT_LT(at6(pushed, 2, 2), at6(plain, 2, 2));
  EXPECT_LT(at6(pushed, 3, 3), at6(plain, 3, 3));
  // Any switch but 1 adds nothing.
  const Mat6 other = head3D(2);
  for (int i = 1; i <= 36; ++i) EXPECT_EQ(other(i), plain(i)) << i;
}

// A pile without lateral springs moves as a rigid body: only the axial and
// the torsional secants remain.
TEST_F(PileHead, WithoutSpringsOnlyTheSecantsRemain) {
  oneSegment();
  job->springs.SPNODE(1, 0) = job->springs.SPNODE(1, 1) = 0.0;
  const Mat6 K = head3D();
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i)
      EXPECT_NEAR(at6(K, i, j), i == j && i == 1 ? 7.0 : (i == j && i == 4 ? 3.0 : 0.0), 1e-12) << i << "," << j;
}

// A plane with no rotational stiffness left (a pile of zero bending
// stiffness on springs) keeps its deflection stiffness under a pinned or
// an elastic head instead of dividing by zero; so does an elastic head
// whose A = K(t,t) / k + 1 is 0.
TEST_F(PileHead, ZeroRotationalStiffnessLeavesThePlane) {
  property(1, 1, 1.0, 0.0, 0.0);
  pile(1, 1);
  job->springs.SPNODE(1, 0) = job->springs.SPNODE(1, 1) = 12.0;
  for (std::int32_t code : {1, 3}) {
    job->piles.PCONY(1) = code;
    job->piles.PSPRY(1) = 5.0;
    const Mat3 K = head2D();
    EXPECT_TRUE(std::isfinite(at3(K, 2, 2))) << code;
    EXPECT_EQ(at3(K, 3, 3), 0.0) << code;
  }
  oneSegment();
  job->piles.PCONY(1) = 3;
  job->piles.PSPRY(1) = -2.4;  // A = 2.4 / -2.4 + 1 = 0
  const Mat3 K = head2D();
  EXPECT_NEAR(at3(K, 2, 2), 14.4, 1e-12);
  EXPECT_NEAR(at3(K, 2, 3), 2.4, 1e-12);
  EXPECT_NEAR(at3(K, 3, 3), 2.4, 1e-12);
}

// The bending stiffness along the pile: node k takes the section at the
// node position max(k, 1), so the head and node 1 both take the head's and
// every deeper node the one a spacing above it.  A section whose EI runs
// linearly from 1 at the head to 3 at the tip; the expected head terms are
// the chain of elements worked in exact fractions (a transcription of the
// elements, their condensation from the tip up and the head connection):
//   one segment: both nodes EI 1, the element EI 1, as the uniform pile;
//   two segments of 1: nodes EI 1, 1, 2, elements 1.5 (lower) and 1
//   (upper), springs 6, 12, 6: fixed K(v,v) = 888/95, K(v,t) = K(t,t) =
//   12/5; pinned K(v,v) = 132/19.
// (Each node at its own depth, EI 1, 2, 3, would give 10.0645, 3.0968,
// 3.3118 fixed and 7.1688 pinned.)  Both planes of the three-dimensional
// pile alike, the second plane's coupling with the other sign.
struct VaryingEI {
  const char* name;
  int n;
  double L;
  std::vector<double> springs;
  std::int32_t code;
  double vv, vt, tt;
};

void PrintTo(const VaryingEI& c, std::ostream* os) { *os << c.name; }

class PileHeadVaryingEI : public PileHead, public ::testing::WithParamInterface<VaryingEI> {};

TEST_P(PileHeadVaryingEI, NodesTakeTheSectionAtPositionMaxK1) {
  const VaryingEI& c = GetParam();
  property(1, c.n, c.L, 1.0, 3.0);
  pile(1, 1);
  for (int k = 0; k <= c.n; ++k) job->springs.SPNODE(1, k) = c.springs[static_cast<std::size_t>(k)];
  job->piles.PCONY(1) = job->piles.PCONZ(1) = c.code;
  const Mat3 K2 = head2D();
  EXPECT_NEAR(at3(K2, 2, 2), c.vv, 1e-12);
  EXPECT_NEAR(at3(K2, 2, 3), c.vt, 1e-12);
  EXPECT_NEAR(at3(K2, 3, 2), c.vt, 1e-12);
  EXPECT_NEAR(at3(K2, 3, 3), c.tt, 1e-12);
  const Mat6 K = head3D();
  EXPECT_NEAR(at6(K, 2, 2), c.vv, 1e-12);
  EXPECT_NEAR(at6(K, 2, 6), c.vt, 1e-12);
  EXPECT_NEAR(at6(K, 6, 6), c.tt, 1e-12);
  EXPECT_NEAR(at6(K, 3, 3), c.vv, 1e-12);
  EXPECT_NEAR(at6(K, 3, 5), -c.vt, 1e-12);
  EXPECT_NEAR(at6(K, 5, 5), c.tt, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Sections, PileHeadVaryingEI,
                         ::testing::Values(VaryingEI{"OneSegment", 1, 1.0, {12.0, 12.0}, 2, 14.4, 2.4, 2.4},
                                           VaryingEI{"TwoSegmentsFixed", 2, 2.0, {6.0, 12.0, 6.0}, 2, 888.0 / 95.0,
                                                     12.0 / 5.0, 12.0 / 5.0},
                                           VaryingEI{"TwoSegmentsPinned", 2, 2.0, {6.0, 12.0, 6.0}, 1, 132.0 / 19.0,
                                                     0.0, 0.0}),
                         [](const ::testing::TestParamInfo<VaryingEI>& p) { return std::string(p.param.name); });

// The condensation on its own.
TEST(Condense, EliminatesTheLeadingPlaces) {
  std::vector<double> K{4.0, 2.0, 2.0, 3.0}, C{-1.0};
  std::int32_t ierr = -1;
  CONDENSE(K, C, 2, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(C[0], 2.0);  // 3 - 2 * 2 / 4
  K = {0.0, 2.0, 2.0, 3.0};
  C = {-1.0};
  CONDENSE(K, C, 2, 1, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(C[0], 0.0);
}

// A long pile (EI 1e5, m 5000, L 30, beta L = 10, 100 segments) against the
// semi-infinite beam on an elastic foundation: fixed head K(v,v) = 4 EI
// beta^3, K(v,t) = 2 EI beta^2, K(t,t) = 2 EI beta; pinned 2 EI beta^3.
// The springs lumped at the nodes err by the square of the spacing: halving
// it (50 segments against 100) quarters the error of the coupling and of
// the pinned head; the fixed head's diagonal converges faster still.
class LongPile : public PileHead {
 protected:
  static constexpr double EI = 1e5, m = 5000.0, L = 30.0;
  const double beta = std::pow(m / (4.0 * EI), 0.25);

  // The error of head term (i, j) with n segments and the connection con.
  double error(int n, std::int32_t con, int i, int j, double exact) {
    property(1, n, L, EI, EI);
    pile(1, 1);
    uniformSprings(1, m);
    job->piles.PCONY(1) = con;
    return at3(head2D(), i, j) - exact;
  }
};

TEST_F(LongPile, MatchesTheBeamOnAnElasticFoundation) {
  struct Term {
    std::int32_t con;
    int i, j;
    double exact, handValue;
    bool quadratic;  // the error falls with the square of the spacing
  };
  const double b3 = std::pow(beta, 3);
  for (const Term t :
       {Term{2, 2, 2, 4.0 * EI * b3, 14953.0, false}, Term{2, 2, 3, 2.0 * EI * beta * beta, 22361.0, true},
        Term{2, 3, 3, 2.0 * EI * beta, 66874.0, false}, Term{1, 2, 2, 2.0 * EI * b3, 7477.0, true}}) {
    EXPECT_NEAR(t.exact, t.handValue, 1.0);
    const double coarse = error(50, t.con, t.i, t.j, t.exact), fine = error(100, t.con, t.i, t.j, t.exact);
    EXPECT_LT(std::fabs(fine), 4e-3 * t.exact) << t.con << ": " << t.i << "," << t.j;
    if (t.quadratic) {
      EXPECT_NEAR(coarse / fine, 4.0, 0.1) << t.con << ": " << t.i << "," << t.j;
    } else {
      EXPECT_GT(coarse / fine, 4.0) << t.con << ": " << t.i << "," << t.j;
    }
  }
  // The same pile in three dimensions: both planes alike, the second
  // plane's coupling with the other sign.
  error(100, 2, 2, 2, 0.0);
  const Mat6 K = head3D();
  const Mat3 K2 = head2D();
  EXPECT_DOUBLE_EQ(at6(K, 3, 3), at3(K2, 2, 2));
  EXPECT_DOUBLE_EQ(at6(K, 3, 5), -at3(K2, 2, 3));
  EXPECT_DOUBLE_EQ(at6(K, 5, 5), at3(K2, 3, 3));
}

}  // namespace
}  // namespace quorl::stiffness
