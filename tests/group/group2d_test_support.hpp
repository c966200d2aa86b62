// Fixture of the tests of the two-dimensional group solution: the piles of
// the lateral fixture (long piles, EI = 1e10, in an elastic subgrade with
// Es = 400 per unit length, beta = 0.01; English units) on a linear axial
// spring, every file of an analysis open on a temporary file, and the
// analysis of load case 1 ready to run.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "control/services.hpp"
#include "group/solve2d.hpp"
#include "model/named_files.hpp"
#include "pile/lateral_test_support.hpp"

namespace quorl::group {

// The lateral head stiffness of a pile in its own axes: (H, Mh) per unit
// lateral displacement (kyy, kty) and per unit rotation (kyt, ktt).
struct LateralStiffness {
  double kyy = 0, kyt = 0, kty = 0, ktt = 0;
};

class Group2DJob : public pile::LateralJob {
 protected:
  double ka = 2.0e5;  // axial spring, force per unit axial displacement
  Analysis2D a;
  int tables = 0;  // analyses whose piles recorded their results for the pile tables

  void SetUp() override {
    LateralJob::SetUp();
    auto& io = job->io;
    for (auto [u, ext] : {std::pair{unit::SUMFILE, ".sum"}, {unit::STATFILE, ".stat"}, {unit::RESDATA, ".dat"},
                          {unit::CAPSUMF, ".caps"}, {unit::ITERDUMP, ".dump"}, {unit::EQSTFFILE, ".eqs"},
                          {unit::FLEXSCR, ".flex"}, {unit::DOFSCR, ".dof"}})
      ASSERT_TRUE(io.open(u, (dir / (std::string("job") + ext)).string()));
    for (auto [r, ext] : {std::pair{rec::PROGFILE, ".prog"}, {rec::STOPFILE, ".stop"}, {rec::WARNSCR, ".wscr"},
                          {rec::PILESCR, ".pscr"}})
      job->names.record(r) = (dir / (std::string("job") + ext)).string();
    linearAxial(ka);
    auto& c = job->ctl;
    c.FACINC = 1.0;
    c.FACMIN = 0.1;
    c.MAXITCAP = 20;
    c.TOLCAP = 1e-6;
    c.KPRINT = 0;
    c.NTHREQ = 1;
    job->loads.NLCASE = 1;
    auto& l = job->loop;
    l.ICASE = 1;
    l.NPOINTS = 1;
    l.IPOINT = 1;
    l.ISUBSTEP = 1;
    l.KDOFMODE = 0;
    job->timing.NPROCS = 4;
    job->timing.NTHUSED = 1;
    job->piles.NPILES = 0;
    a = Analysis2D{};
    a.Papp.fill(0.0);
    a.Ppt.fill(0.0);
    a.Upt.fill(0.0);
    a.Xpt.fill(0.0);
    a.flags.fill(1);
  }

  // User axial curve 1: a straight line of slope k through the origin.
  void linearAxial(double k) {
    auto& C = job->curves;
    C.AXDISP(1, 1) = -100.0;
    C.AXLOAD(1, 1) = -100.0 * k;
    C.AXDISP(1, 2) = 100.0;
    C.AXLOAD(1, 2) = 100.0 * k;
    C.NAXPT(1) = 2;
  }
  // User axial curve 1 with a kink: slope k up to the displacement d, k / 2
  // beyond it.
  void kinkedAxial(double k, double d) {
    auto& C = job->curves;
    C.AXDISP(1, 1) = -100.0;
    C.AXLOAD(1, 1) = -100.0 * k;
    C.AXDISP(1, 2) = d;
    C.AXLOAD(1, 2) = d * k;
    C.AXDISP(1, 3) = 100.0;
    C.AXLOAD(1, 3) = d * k + (100.0 - d) * k / 2.0;
    C.NAXPT(1) = 3;
  }

  // Pile row p with its head at (X, Y) = (0, y), axis angle `angle`,
  // head connection `con` (1 pinned, 2 fixed), n identical piles.
  void addPile(int p, double y, double angle, std::int32_t con, double n = 1.0) {
    pile(p, 0.0);
    auto& P = job->piles;
    P.YHEAD(p) = P.YPILE(p) = y;
    P.PANGLE(p) = P.PALPHA(p) = angle;
    P.PCONY(p) = con;
    P.KAXCURV(p) = 1;
    P.PNPILE(p) = n;
    if (P.NPILES < p) P.NPILES = p;
  }

  void solve(std::int32_t kind = 0) {
    job->results.resetEnvelopes(job->piles.NPILES);
    job->loop.NENVC = 1;
    status = 0;
    take(SOLVE2D(Solution(*job), kind, resultStageOf(*job), a));
  }

  // What an analysis came to: its status, and a table counted when its
  // piles recorded their results.
  void take(const AnalysisEnd& end) {
    status = end.status;
    if (end.recorded) ++tables;
  }

  // One analysis of the loads P at the origin as the run makes it: through
  // the engine's services, which also write the pile tables and count the
  // analysis in the envelopes (the count starts at 1).
  void solveAsTheRun(bool threeD, const Vec6& P, std::int32_t kind = 0) {
    job->results.resetEnvelopes(job->piles.NPILES);
    job->loop.NENVC = 1;
    status = 0;
    control::AnalysisVectors v;
    for (Vec6* w : {&v.PORIG, &v.UORIG, &v.PPT, &v.UPT}) w->fill(0.0);
    v.PAPP = P;
    v.XPT.fill(0.0);
    v.KPTFLG.fill(1);
    std::int32_t second = 0;
    auto& services = control::engineServices();
    if (threeD) services.SOLVE3D(*job, kind, second, status, v);
    else services.SOLVE2D(*job, kind, second, status, v);
  }

  // The lateral stiffness of a vertical pile with connection con, from the
  // lateral solution of one pile (linear soil: one solve per column).
  LateralStiffness lateral(std::int32_t con) {
    const auto saved = job->piles;
    const int n = job->piles.NPILES;
    job->piles.NPILES = 1;
    pile(1, 0.0);
    job->piles.PCONY(1) = con;
    LateralStiffness k;
    EXPECT_TRUE(run(1.0e-3, 0.0));
    k.kyy = H / 1.0e-3;
    k.kty = Mh / 1.0e-3;
    EXPECT_TRUE(run(0.0, 1.0e-5));
    k.kyt = H / 1.0e-5;
    k.ktt = Mh / 1.0e-5;
    job->piles = saved;
    job->piles.NPILES = n;
    return k;
  }

  // The cap displacement of the linear group by hand: K = sum of n A Kp A'
  // with the pile stiffness Kp = diag(ka, [kyy kyt; kty ktt]) in pile axes
  // and A the pile's transfer matrix, then U = K^-1 P by Cramer's rule.
  std::array<double, 3> handSolution(const std::array<double, 3>& P) {
    double K[3][3] = {};
    const auto& piles = job->piles;
    for (int p = 1; p <= piles.NPILES; ++p) {
      const LateralStiffness l = lateral(piles.PCONY(p));
      const double s = std::sin(piles.PANGLE(p)), c = std::cos(piles.PANGLE(p));
      const double X = piles.XHEAD(p), Y = piles.YHEAD(p);
      const double A[3][3] = {{c, -s, 0.0}, {s, c, 0.0}, {X * s - Y * c, X * c + Y * s, 1.0}};
      const double Kp[3][3] = {{ka, 0.0, 0.0}, {0.0, l.kyy, l.kyt}, {0.0, l.kty, l.ktt}};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          for (int m = 0; m < 3; ++m)
            for (int q = 0; q < 3; ++q) K[i][j] += piles.PNPILE(p) * A[i][m] * Kp[m][q] * A[j][q];
    }
    auto det = [](const double M[3][3]) {
      return M[0][0] * (M[1][1] * M[2][2] - M[2][1] * M[1][2]) - M[0][1] * (M[1][0] * M[2][2] - M[2][0] * M[1][2]) +
             M[0][2] * (M[1][0] * M[2][1] - M[2][0] * M[1][1]);
    };
    const double d = det(K);
    std::array<double, 3> U{};
    for (int j = 0; j < 3; ++j) {
      double M[3][3];
      for (int r = 0; r < 3; ++r)
        for (int q = 0; q < 3; ++q) M[r][q] = q == j ? P[static_cast<std::size_t>(r)] : K[r][q];
      U[static_cast<std::size_t>(j)] = det(M) / d;
    }
    return U;
  }

  // The cap displacement and load at the origin of the first analysis, from
  // the cap envelopes, which it sets.
  double Ucap(int k) const { return job->results.CAPMAX(6 + k); }
  double Pcap(int k) const { return job->results.CAPMAX(k); }

  std::string file(const std::string& ext) {
    job->io.closeAll();
    return test::readFile(dir / ("job" + ext));
  }

  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // The lines of a text.
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
};

}  // namespace quorl::group
