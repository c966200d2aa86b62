// Fixture of the tests of the three-dimensional group: the piles of the
// two-dimensional group fixture solved in three dimensions (EI = 1e10 in
// both bending planes, a linear torque curve through the origin), and the
// analysis of load case 1 ready to run.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "group/group2d_test_support.hpp"
#include "group/embedded_cap.hpp"
#include "group/solve3d.hpp"

namespace quorl::group {

class Group3DJob : public Group2DJob {
 protected:
  Analysis3D a3;

  void SetUp() override {
    Group2DJob::SetUp();
    job->opt.KANALYS = 3;
    auto& S = job->SECTAB;
    S.SIYTOP(1, 1) = S.SIYBOT(1, 1) = sec.Iz;
    S.SEIYTOP(1, 1) = S.SEIYBOT(1, 1) = sec.EI;
    // Torque curve 1 through the origin.
    auto& C = job->curves;
    C.NTQPT(1) = 2;
    C.TQROT(1, 1) = -1.0;
    C.TQROT(1, 2) = 1.0;
    C.TQTOR(1, 1) = -5.0e4;
    C.TQTOR(1, 2) = 5.0e4;
    noLoads();
  }

  // An analysis without loads and without a point of definition.
  void noLoads() {
    a3 = Analysis3D{};
    a3.Papp.fill(0.0);
    a3.Ppt.fill(0.0);
    a3.Upt.fill(0.0);
    a3.Xpt.fill(0.0);
    a3.flags.fill(1);
  }

  // Pile p with its head at (0, y, z), inclination beta above the
  // horizontal (pi/2 vertical), azimuth alpha, connection con in both
  // planes.
  void add3(int p, double y, double z, std::int32_t con, double beta = std::numbers::pi / 2, double alpha = 0.0) {
    addPile(p, y, 0.0, con);
    auto& P = job->piles;
    P.ZPILE(p) = z;
    P.PBETA(p) = beta;
    P.PALPHA(p) = alpha;
    P.PCONZ(p) = con;
    P.PSPRZ(p) = 0.0;
    P.PFACY(p) = P.YFACY(p) = P.PFACZ(p) = P.YFACZ(p) = 1.0;
    P.KTQCURV(p) = 1;
  }

  // The four vertical pinned piles at (Y, Z) = (+-1, +-1).
  void fourPinned() {
    add3(1, 1.0, 1.0, 1);
    add3(2, 1.0, -1.0, 1);
    add3(3, -1.0, 1.0, 1);
    add3(4, -1.0, -1.0, 1);
  }

  void solve3(std::int32_t kind = 0) {
    job->results.resetEnvelopes(job->piles.NPILES);
    job->loop.NENVC = 1;
    status = 0;
    // A cap on soil springs has the rows of its virtual pile set first,
    // as the run does.
    status = prepareCapSprings(*job);
    if (status != 0) return;
    take(SOLVE3D(Solution(*job), kind, resultStageOf(*job), a3));
  }

  double U(int k) const { return job->results.CAPMAX(6 + k); }
  const model::PileTopRow& top(int p) const { return job->results.pile(p).PILRES; }

  // The numbers of a text line.
  static std::vector<double> numbers(const std::string& line) {
    std::vector<double> v;
    std::istringstream in(line);
    for (double x; in >> x;) v.push_back(x);
    return v;
  }
};

}  // namespace quorl::group
