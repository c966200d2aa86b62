// The lookups called from several threads at once on one job, as the
// parallel loops over piles call them: the same values as a serial pass,
// warnings that stay whole, and the first status code kept.
#include <gtest/gtest.h>

#include <omp.h>

#include <array>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "soil/lookups.hpp"
#include "soil/soil_test_support.hpp"

namespace quorl::soil {
namespace {

constexpr int kThreads = 8;
constexpr int kValues = 17;

class SoilLookupsThreads : public test::SoilJob {
 protected:
  void SetUp() override {
    SoilJob::SetUp();
    job->opt.IUNITS = 1;
    depths({0.0, 10.0, 10.0, 25.0, 25.0, 40.0});
    auto& S = job->soil;
    values(S.SLGAM, {0.06, 0.065, 0.04, 0.045, 0.05, 0.05});
    values(S.SLSTR, {5.0, 8.0, 0.0, 0.0, 20.0, 30.0});
    values(S.SLPHI, {0.0, 0.0, 0.55, 0.6, 0.0, 0.0});
    values(S.SLK, {0.0, 0.0, 90.0, 120.0, 500.0, 700.0});
    values(S.SLER, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    values(S.SLE50, {0.02, 0.01, 0.0, 0.0, 0.005, 0.004});
    values(S.SLJ, {0.5, 0.5, 0.0, 0.0, 0.25, 0.25});
    values(S.SLFMAX, {1.0, 1.5, 2.0, 3.0, 4.0, 6.0});
    values(S.SLQMAX, {10.0, 15.0, 20.0, 30.0, 40.0, 60.0});

    job->piles.NPILES = 3;
    for (int p = 1; p <= 3; ++p) job->piles.XHEAD(p) = -2.0 * p;
    job->props.PRLEN(1) = 38.0;
    job->props.PRNSEC(1) = 2;
    auto& T = job->SECTAB;
    T.SXTOP(1, 1) = 0.0;
    T.SXBOT(1, 1) = 15.0;
    T.SXTOP(1, 2) = 15.0;
    T.SXBOT(1, 2) = 38.0;
    T.SXTOP(1, 3) = static_cast<double>(1.2f) * 38.0;
    T.SDTOP(1, 1) = 1.2;
    T.SDBOT(1, 1) = 1.0;
    T.SDTOP(1, 2) = 1.0;
    T.SDBOT(1, 2) = 0.8;
    T.SIZTOP(1, 1) = 0.1;
    T.SIZBOT(1, 1) = 0.08;
    T.SIZTOP(1, 2) = 0.05;
    T.SIZBOT(1, 2) = 0.04;
    T.SEIZTOP(1, 1) = 3e6;
    T.SEIZBOT(1, 1) = 2e6;
    T.SEIZTOP(1, 2) = 1.5e6;
    T.SEIZBOT(1, 2) = 1e6;
    T.SEMOD(1, 1) = 29e6;
    T.SEMOD(1, 2) = 4e6;
    T.SMPHIY(1, 1) = 1;
    T.SMPHIY(1, 2) = 2;
  }

  // Every lookup at x on pile p, within the profile.
  std::array<double, kValues> all(int p, double x) {
    std::int32_t status = 0;
    std::array<double, kValues> r{
        SOILVAL(*job, x, PointCurve::K),
        SOILVAL(*job, x, PointCurve::Er),
        SOILVAL(*job, x, PointCurve::E50),
        SOILVAL(*job, x, PointCurve::J),
        SOILKDEF(*job, x),
        SOILPHI(*job, x, status),
        SOILSTR(*job, x, status),
        AVGGAMMA(*job, x, status),
        AVGSTR(*job, x, status),
        SOILFMAX(*job, x, status),
        SOILAXV(*job, x, status, AxialCurve::TipResistance),
        SOILBPHI(*job, x, status),
        SECDIAM(*job, p, 1, x),
        SECPROP(*job, p, 1, x, SectionQuantity::Iz),
        SECEI(*job, p, 1, x, BendingAxis::Z),
        SECEMOD(*job, p, 1, x),
        static_cast<double>(SECMCSET(*job, p, 1, x, BendingAxis::Y)) + 1000.0 * status,
    };
    return r;
  }
};

TEST_F(SoilLookupsThreads, ParallelLookupsGiveTheSerialValues) {
  constexpr int n = 4000;
  const auto xOf = [](int i) { return 40.0 * (i % 401) / 400.0; };  // 0 to 40, the boundaries included
  const auto pileOf = [](int i) { return 1 + i % 3; };
  std::vector<std::array<double, kValues>> serial(n), parallel(n);
  for (int i = 0; i < n; ++i) serial[static_cast<std::size_t>(i)] = all(pileOf(i), xOf(i));
#pragma omp parallel for schedule(static) num_threads(kThreads)
  for (int i = 0; i < n; ++i) parallel[static_cast<std::size_t>(i)] = all(pileOf(i), xOf(i));
  for (int i = 0; i < n; ++i)
    for (int v = 0; v < kValues; ++v)
      ASSERT_EQ(parallel[static_cast<std::size_t>(i)][static_cast<std::size_t>(v)],
                serial[static_cast<std::size_t>(i)][static_cast<std::size_t>(v)])
          << "call " << i << ", value " << v;
  EXPECT_EQ(results(), "");
}

// Many lookups beyond the profile at once, two kinds of warning: every
// warning arrives whole on both files, and the status holds one code.
TEST_F(SoilLookupsThreads, ParallelWarningsStayWholeAndOneCodeIsKept) {
  constexpr int n = 400;
  std::int32_t status = 0;
#pragma omp parallel for schedule(static, 1) num_threads(kThreads)
  for (int i = 0; i < n; ++i) {
    if (i % 2 == 0)
      SOILPHI(*job, 50.0, status);
    else
      SOILSTR(*job, 60.0, status);
  }
  EXPECT_TRUE(status == 24 || status == 23) << status;
  const std::string blank = "", title = "                             **** WARNING ****";
  const std::string phiValue = "     THE VALUE OF X =  0.5E+02 IS BEYOND THE EXTENT OF",
                    phiCurve = "     THE INPUT PHI CURVE";
  const std::string strValue = "     THE VALUE OF X =  0.6E+02 IS BEYOND THE EXTENT OF",
                    strCurve = "     THE INPUT STRENGTH CURVE";
  for (const std::string& text : {results(), runLog()}) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 4u * n);
    int phi = 0, str = 0;
    for (std::size_t b = 0; b < lines.size(); b += 4) {
      ASSERT_EQ(lines[b], blank) << "record " << b;
      ASSERT_EQ(lines[b + 1], title) << "record " << b + 1;
      if (lines[b + 2] == phiValue) {
        ASSERT_EQ(lines[b + 3], phiCurve) << "record " << b + 3;
        ++phi;
      } else {
        ASSERT_EQ(lines[b + 2], strValue) << "record " << b + 2;
        ASSERT_EQ(lines[b + 3], strCurve) << "record " << b + 3;
        ++str;
      }
    }
    EXPECT_EQ(phi, n / 2);
    EXPECT_EQ(str, n / 2);
  }
}

}  // namespace
}  // namespace quorl::soil
