// The geometry and p-y blocks of the graphics file.
//
// The soil is one elastic subgrade (type 12) from X = -10 to 100 with the
// subgrade modulus k = 100 and no strength limit, English units: the p-y
// line of a section of diameter b = 12 is p = k b y = 1200 y, and its
// default plot schedule runs over 17 deflections y(k) = 0.1 b (k - 1) / 16
// = 1.2 (k - 1) / 16.  Property 1 is 40 long with 4 plot segments (h = 10),
// so a half segment carries p h / 2 = 6000 y and an interior station the
// two halves beside it, Es y h = 1200 y 10 = 12000 y.
// Pile 1: head X = 0, ground 1 above it (soil at every segment middle);
// pile 2: the same property, head 0, ground 15 below the head.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "control/services.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "soil/py_plot.hpp"
#include "soil/soil_test_support.hpp"
#include "support/graphics_reader.hpp"

namespace quorl::soil {
namespace {

using test::GraphicsRecord;

constexpr double kEs = 1200.0;  // k b
constexpr double kH = 10.0;     // plot segment
constexpr int kCode = 6;        // the elastic subgrade's curve-type code

class PyPlot : public test::SoilJob {
 protected:
  std::int32_t status = 0;

  void SetUp() override {
    SoilJob::SetUp();
    ASSERT_TRUE(job->io.open(unit::ECHOFILE, (dir / "job.echo").string()));
    ASSERT_TRUE(job->io.open(unit::PLOTFILE, (dir / "job.plt").string()));
    job->con.TOL14 = 1e-14;
    job->opt.IUNITS = 1;
    job->opt.KANALYS = 2;
    report::UNITLABEL(*job, 1);
    job->ctl.KCYCLIC = 1;

    auto& R = job->props;
    R.PRLEN(1) = 40.0;
    R.PRINC(1) = 8;
    R.PRNSEC(1) = 1;
    R.PRTYPE(1) = 1;
    auto& T = job->SECTAB;
    T.SXTOP(1, 1) = 0.0;
    T.SXBOT(1, 1) = 40.0;
    T.SXTOP(1, 2) = 48.0;
    T.SDTOP(1, 1) = T.SDBOT(1, 1) = 12.0;
    T.SATOP(1, 1) = T.SABOT(1, 1) = 36.9;
    T.SIZTOP(1, 1) = T.SIZBOT(1, 1) = 2549.35;
    T.SIYTOP(1, 1) = T.SIYBOT(1, 1) = 2000.0;
    T.SGJTOP(1, 1) = T.SGJBOT(1, 1) = 5.0e10;
    T.SEMOD(1, 1) = 29.0e6;
    job->nodes.HINC(1) = 5.0;

    auto& S = job->soil;
    job->fdn.NLAYIN = 1;
    S.NLAYWK = 1;
    S.LAYTYPE(1) = 12;
    S.ZLTOP(1) = -10.0;
    S.ZLBOT(1) = 100.0;
    S.ZLTOP(2) = 100.0;
    depths({-10.0, 100.0});
    values(S.SLK, {100.0, 100.0});
    values(S.SLSTR, {0.0, 0.0});

    auto& P = job->piles;
    P.NPILES = 2;
    pile(1, 0.0, -1.0);
    pile(2, 0.0, 15.0);
    job->optin.NGRSTA = 4;
  }

  void pile(int p, double head, double ground) {
    auto& P = job->piles;
    P.PPROP(p) = 1;
    P.XHEAD(p) = P.XPILE(p) = head;
    P.YPILE(p) = 36.0 * p;
    P.PGROUND(p) = ground;
    P.PFAC(p) = P.YFAC(p) = 1.0;
  }

  void graphics(bool unformatted) {
    job->opt.IGRAFBIN = unformatted ? 1 : 0;
    ASSERT_TRUE(job->io.open(unit::GRAFFILE, (dir / "job.gra").string(),
                             unformatted ? platform::Form::Unformatted : platform::Form::Formatted));
  }
  std::string file() {
    job->io.closeAll();
    return test::readFile(dir / "job.gra");
  }
};

// Reads the p-y block of one pile from the start of the file: header, then
// per station its station record, curve header and rows.
struct PyStation {
  double x = 0;
  GraphicsRecord header;
  std::vector<GraphicsRecord> rows;
};
std::vector<PyStation> pyBlock(const std::string& bytes, bool unformatted, GraphicsRecord& head) {
  // A file of one p-y block parses as a one-pile file without the other
  // blocks: read it with a small walk of its own.
  std::vector<PyStation> out;
  std::string prefixed;
  // Unformatted: records framed; formatted: lines.  Walk it by counts.
  struct Walk {
    const std::string& s;
    bool bin;
    std::size_t at = 0;
    GraphicsRecord next(int n) {
      GraphicsRecord r;
      if (bin) {
        std::int32_t len;
        std::memcpy(&len, s.data() + at, 4);
        at += 4;
        const std::size_t end = at + static_cast<std::size_t>(len);
        // Records of this block: iii (12), id (12), idd (20).
        if (len == 12 && n == 3) {
          for (int k = 0; k < 3; ++k) {
            std::int32_t v;
            std::memcpy(&v, s.data() + at, 4);
            at += 4;
            r.push_back(v);
          }
        } else {
          std::int32_t i;
          std::memcpy(&i, s.data() + at, 4);
          at += 4;
          r.push_back(i);
          while (at < end) {
            double v;
            std::memcpy(&v, s.data() + at, 8);
            at += 8;
            r.push_back(v);
          }
        }
        at = end + 4;
      } else {
        const std::size_t end = s.find('\n', at);
        std::istringstream line(s.substr(at, end - at));
        double v;
        while (line >> v) r.push_back(v);
        at = end + 1;
      }
      return r;
    }
  } w{bytes, unformatted};
  head = w.next(3);
  for (int i = 1; i <= static_cast<int>(head[1]); ++i) {
    PyStation st;
    st.x = w.next(2)[1];
    st.header = w.next(3);
    for (int j = 1; j <= static_cast<int>(st.header[1]); ++j) st.rows.push_back(w.next(3));
    out.push_back(st);
  }
  EXPECT_EQ(w.at, bytes.size()) << "the block ends with the file";
  return out;
}

// Rows j and 2n - j mirror each other through the origin, row n is (0, 0).
void expectMirrored(const PyStation& st) {
  const int m = static_cast<int>(st.rows.size());
  ASSERT_EQ(m % 2, 1);
  const int n = (m + 1) / 2;
  for (int j = 1; j <= m; ++j) EXPECT_EQ(st.rows[static_cast<std::size_t>(j - 1)][0], j);
  EXPECT_EQ(st.rows[static_cast<std::size_t>(n - 1)][1], 0.0);
  EXPECT_EQ(st.rows[static_cast<std::size_t>(n - 1)][2], 0.0);
  for (int j = 1; j < n; ++j) {
    EXPECT_EQ(st.rows[static_cast<std::size_t>(j - 1)][1], -st.rows[static_cast<std::size_t>(m - j)][1]);
    EXPECT_EQ(st.rows[static_cast<std::size_t>(j - 1)][2], -st.rows[static_cast<std::size_t>(m - j)][2]);
  }
}

TEST_F(PyPlot, UniformSubgradeGivesEsYhInsideAndHalfAtTheEnds) {
  graphics(true);
  status = PYPLOT(*job, 1);
  EXPECT_EQ(status, 0);
  GraphicsRecord head;
  const auto st = pyBlock(file(), true, head);
  EXPECT_EQ(head, (GraphicsRecord{1, 5, 1}));
  ASSERT_EQ(st.size(), 5u);
  for (int i = 1; i <= 5; ++i) {
    const PyStation& s = st[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(s.x, 10.0 * (i - 1));
    EXPECT_EQ(s.header, (GraphicsRecord{1, 33, kCode}));
    ASSERT_EQ(s.rows.size(), 33u);
    expectMirrored(s);
    // The head and the tip carry one half segment, the others two.
    const double share = (i == 1 || i == 5) ? 0.5 : 1.0;
    for (int k = 1; k <= 17; ++k) {
      const GraphicsRecord& r = s.rows[static_cast<std::size_t>(16 + k - 1)];
      const double y = 1.2 * (k - 1) / 16.0;
      EXPECT_NEAR(r[1], y, 1e-15);
      EXPECT_NEAR(r[2], share * kEs * y * kH, 1e-9) << "station " << i << " point " << k;
    }
  }
}

TEST_F(PyPlot, AGraphicsDeflectionListOfFiveGivesNineRows) {
  graphics(false);
  auto& O = job->optin;
  O.IGRYLST = 1;
  O.NGRY = 5;
  const double y[] = {0.0, 0.05, 0.1, 0.2, 0.4};
  for (int k = 1; k <= 5; ++k) O.GRYVAL(k) = y[k - 1];
  status = PYPLOT(*job, 1);
  EXPECT_EQ(status, 0);
  GraphicsRecord head;
  const auto st = pyBlock(file(), false, head);
  ASSERT_EQ(st.size(), 5u);
  for (const auto& s : st) {
    EXPECT_EQ(s.header, (GraphicsRecord{1, 9, kCode}));
    ASSERT_EQ(s.rows.size(), 9u);
    expectMirrored(s);
  }
  // Interior station, last row: 12000 y at y = 0.4, 4800 (formatted to 8
  // digits).
  EXPECT_EQ(st[2].rows[8][1], 0.4);
  EXPECT_EQ(st[2].rows[8][2], 4800.0);
}

// Pile 2 shares property 1 with pile 1 but has its ground 15 below its
// head: its block follows its own ground, and neither pile's node rows are
// touched by the output.
TEST_F(PyPlot, APileFollowsItsOwnGroundAndLeavesTheNodeTablesAlone) {
  graphics(true);
  for (int p = 1; p <= 2; ++p) {
    auto& s = job->work.pile(p);
    for (int i = 1; i <= 9; ++i) s.NODEDEP(i) = 5.0 * (i - 1) + 0.25 * p;
    s.NDLAYF(1) = 1;
    s.NDLAYL(1) = 9;
    s.LAYEQD(1) = 0.0;
  }
  const model::PileState before1 = job->work.pile(1);
  const model::PileState before2 = job->work.pile(2);

  status = PYPLOT(*job, 2);
  EXPECT_EQ(status, 0);
  GraphicsRecord head;
  const auto st = pyBlock(file(), true, head);
  EXPECT_EQ(head, (GraphicsRecord{2, 5, 1}));
  ASSERT_EQ(st.size(), 5u);
  // Segment middles 5, 15, 25, 35 lie -10, 0, 10, 20 below the ground line:
  // stations 1 and 2 have no soil below them and no soil above.
  EXPECT_EQ(st[0].header, (GraphicsRecord{0, 0, kCode}));
  EXPECT_EQ(st[1].header, (GraphicsRecord{0, 0, kCode}));
  // Station 3 carries the half of segment 3 alone, station 4 both halves,
  // the tip the half of segment 4.
  const double share[] = {0.0, 0.0, 0.5, 1.0, 0.5};
  for (int i = 3; i <= 5; ++i) {
    const PyStation& s = st[static_cast<std::size_t>(i - 1)];
    ASSERT_EQ(s.rows.size(), 33u);
    EXPECT_NEAR(s.rows[32][2], share[i - 1] * kEs * 1.2 * kH, 1e-9) << "station " << i;
  }

  for (int p = 1; p <= 2; ++p) {
    const model::PileState& before = p == 1 ? before1 : before2;
    const auto& now = job->work.pile(p);
    for (int i = 1; i <= model::kNodeSlots; ++i) EXPECT_EQ(now.NODEDEP(i), before.NODEDEP(i)) << p << " " << i;
    for (int l = 1; l <= model::kNodeLayers; ++l) {
      EXPECT_EQ(now.NDLAYF(l), before.NDLAYF(l));
      EXPECT_EQ(now.NDLAYL(l), before.NDLAYL(l));
    }
  }
}

// The tip station carries the half of the last segment only when that
// segment's middle lies in the soil: with the ground line 36 below the head
// (last middle at 35, 1 above it) no station has soil, the tip included,
// although the tip itself lies below the ground line.
TEST_F(PyPlot, TheTipHasSoilOnlyWhenItsSegmentHas) {
  graphics(true);
  job->piles.PGROUND(2) = 36.0;
  status = PYPLOT(*job, 2);
  EXPECT_EQ(status, 0);
  GraphicsRecord head;
  const auto st = pyBlock(file(), true, head);
  ASSERT_EQ(st.size(), 5u);
  for (const auto& s : st) EXPECT_EQ(s.header, (GraphicsRecord{0, 0, kCode}));
}

// A soil profile that ends at X = 22: the strength lookup at the middle of
// segment 3 (X = 25) lies beyond it.  The block stays whole: stations 1 and
// 2 have their curves, station 3 and every later one the header 0, 0, and
// the status is the lookup's.
TEST_F(PyPlot, AFailedLookupEndsTheCurvesButNotTheBlock) {
  graphics(true);
  depths({-10.0, 22.0});
  status = PYPLOT(*job, 1);
  EXPECT_EQ(status, status::BEYOND_STRENGTH);
  GraphicsRecord head;
  const auto st = pyBlock(file(), true, head);
  ASSERT_EQ(st.size(), 5u);
  EXPECT_EQ(st[0].header[1], 33);
  EXPECT_EQ(st[1].header[1], 33);
  for (int i = 3; i <= 5; ++i) EXPECT_EQ(st[static_cast<std::size_t>(i - 1)].header, (GraphicsRecord{0, 0, kCode}));
}

// A status left in the run's status word by an earlier routine neither
// cuts the block short nor is replaced by the block's own, nor is its
// reason in the fault detail.
TEST_F(PyPlot, AnEarlierStatusIsKeptAndTheBlockIsWhole) {
  graphics(true);
  status = status::LS_CURVE_NO_E50;
  job->faultDetail = {"    THE EARLIER FAULT"};
  depths({-10.0, 22.0});
  control::engineServices().PYPLOT(*job, 1, status);
  EXPECT_EQ(status, status::LS_CURVE_NO_E50);
  EXPECT_EQ(job->faultDetail, std::vector<std::string>{"    THE EARLIER FAULT"});
  GraphicsRecord head;
  const auto st = pyBlock(file(), true, head);
  ASSERT_EQ(st.size(), 5u);
  EXPECT_EQ(st[0].rows.size(), 33u);
  EXPECT_EQ(st[1].rows.size(), 33u);
}

// The fields of G15.8 under 1P, written by hand: a fixed-point text right
// in 11 columns and 4 blanks, an exponent text right in 15; a value row is
// 10 blanks and each field after one blank.
std::string F(const std::string& t) { return std::string(11 - t.size(), ' ') + t + "    "; }
std::string E(const std::string& t) { return std::string(15 - t.size(), ' ') + t; }
std::string valueRow(std::initializer_list<std::string> fields) {
  std::string r(10, ' ');
  for (const auto& f : fields) r += " " + f;
  return r + "\n";
}

TEST_F(PyPlot, GeometryOfAVerticalPileInTwoDimensions) {
  graphics(false);
  status = PLTGEOM(*job, 2);
  EXPECT_EQ(status, 0);
  // Length 40, head (0, 72); axis rows cos(pi/2) = 6.123233995736766E-17
  // and 1, then -1 and cos(pi/2); stations at the segment middles 5, 15,
  // 25, 35 with D = 12, A = 36.9, Iz = 2549.35, E = 2.9E7.
  const char* middles[] = {"    5.0000", "   15.0000", "   25.0000", "   35.0000"};
  std::string sections;
  for (int i = 1; i <= 4; ++i) {
    sections += "         " + std::to_string(i) + middles[i - 1] + "\n";
    sections += valueRow({F("12.000000"), F("36.900000"), F("2549.3500"), F("29000000.")});
  }
  EXPECT_EQ(file(), "         2         4         0\n" + valueRow({F("40.000000")}) +
                        valueRow({F("0.0000000"), F("72.000000")}) +
                        valueRow({E("6.12323400E-17"), F("1.0000000")}) +
                        valueRow({F("-1.0000000"), E("6.12323400E-17")}) + sections);
}

// The axis rows of a three-dimensional pile are an orthonormal,
// right-handed frame: r1 . r2 = 0, |ri| = 1, r1 x r2 = r3.
TEST_F(PyPlot, AxisRowsInThreeDimensionsAreARightHandedFrame) {
  job->opt.KANALYS = 3;
  const double pi = std::numbers::pi;
  const double angles[][2] = {{0.0, pi / 2}, {0.3, 1.2}, {-2.0, 0.7}, {pi, pi / 3}};
  graphics(true);
  int p = 0;
  for (const auto& a : angles) {
    ++p;
    job->piles.NPILES = p;
    pile(p, 0.0, -1.0);
    job->piles.PALPHA(p) = a[0];
    job->piles.PBETA(p) = a[1];
    job->piles.ZPILE(p) = 1.0;
    EXPECT_EQ(PLTGEOM(*job, p), 0) << p;
  }
  const std::string bytes = file();
  // Each block: header (12 + 8), length (8 + 8), head (24 + 8), three axis
  // rows (24 + 8 each), four stations (12 + 8) with six values (48 + 8).
  const std::size_t block = 20 + 16 + 32 + 3 * 32 + 4 * (20 + 56);
  ASSERT_EQ(bytes.size(), 4 * block);
  for (int q = 0; q < 4; ++q) {
    double r[3][3];
    for (int row = 0; row < 3; ++row)
      for (int c = 0; c < 3; ++c)
        std::memcpy(&r[row][c], bytes.data() + q * block + 20 + 16 + 32 + row * 32 + 4 + c * 8, 8);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(r[i][0] * r[i][0] + r[i][1] * r[i][1] + r[i][2] * r[i][2], 1.0, 1e-15);
      for (int j = i + 1; j < 3; ++j) EXPECT_NEAR(r[i][0] * r[j][0] + r[i][1] * r[j][1] + r[i][2] * r[j][2], 0.0, 1e-15);
    }
    EXPECT_NEAR(r[0][1] * r[1][2] - r[0][2] * r[1][1], r[2][0], 1e-15);
    EXPECT_NEAR(r[0][2] * r[1][0] - r[0][0] * r[1][2], r[2][1], 1e-15);
    EXPECT_NEAR(r[0][0] * r[1][1] - r[0][1] * r[1][0], r[2][2], 1e-15);
    if (q == 0) {
      // alpha 0, beta pi/2: the identity, cos(pi/2) standing for 0.
      EXPECT_EQ(r[0][0], 1.0);
      EXPECT_EQ(r[0][1], std::cos(pi / 2));
      EXPECT_GT(r[0][1], 6.1e-17);
      EXPECT_EQ(r[1][1], 1.0);
      EXPECT_EQ(r[2][2], 1.0);
    }
  }
}

}  // namespace
}  // namespace quorl::soil
