// The result writer on small hand-set result stores: the fixed columns of
// the results data file, the scratch records and their number forms, the
// summary extremes over the piles (ties, negative minima, the rounding of
// the scratch records), the envelope headings and status lines, the print
// options, the envelope reset, a scratch file that cannot be opened, and
// the same bytes at any thread count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/status_codes.hpp"
#include "pile/result_store.hpp"
#include "results/pile_output.hpp"
#include "results/pile_summary.hpp"
#include "results/result_writer.hpp"
#include "results/results_test_support.hpp"

namespace quorl::results {
namespace {

using test::ResultsJob;

// The flagged node columns of a two-dimensional load case with the axial
// distribution: every column the solver fills but the demand/capacity
// ratios.
constexpr int k2DCaseColumns[] = {1, 2, 5, 6, 9, 12, 15, 18, 19, 20, 22};

class WriterJob : public ResultsJob {
 protected:
  // Two piles of 4 segments with values of both signs.  Pile 1: pile-top
  // row (-1.5, 0.25, 0.001 | 1000, -200, 5000 | 1234.6 | 0.5, -0.75, 0.002
  // | 900, -150, 4000); deflections along the pile 0, -0.125, 0.3, -0.125,
  // 0.3 (slots 4 to 8).  Pile 2: the negatives of pile 1 and deflections
  // ending at -0.5.
  void fixture2D() {
    make(2, 2, 4);
    const double top[] = {-1.5, 0.25, 0.001, 1000, -200, 5000, 1234.6};
    const double local[] = {0.5, -0.75, 0.002, 900, -150, 4000};
    for (int p = 1; p <= 2; ++p) {
      auto& r = job->results.pile(p);
      const double s = p == 1 ? 1.0 : -1.0;
      for (int c = 1; c <= 7; ++c) r.PILRES(c) = s * top[c - 1];
      for (int c = 14; c <= 19; ++c) r.PILRES(c) = s * local[c - 14];
      const double defl[] = {0.0, -0.125, 0.3, -0.125, p == 1 ? 0.3 : -0.5};
      for (int slot = 4; slot <= 8; ++slot) {
        r.NODRES(slot, 2) = defl[slot - 4];
        r.NODRES(slot, 18) = 100.0 * p;  // constant along the pile
      }
    }
  }
};

TEST_F(WriterJob, ResultsDataBlockKeepsItsColumns) {
  fixture2D();
  ENVEWR2D(*job, job->io, 0, 0, status);
  ASSERT_EQ(status, 0);
  const auto d = lines(file(".rdat"));
  ASSERT_GE(d.size(), 9u);
  // With kind 0 the banner is all that precedes the pile blocks.
  EXPECT_EQ(d[0], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(d[1], "* PILE GROUP *     1");
  EXPECT_EQ(d[2], "       * PILE TOP DISP. AND REACT. GLOBAL");
  // Displacement k in columns 6 + 17(k-1) to 20 + 17(k-1); in two
  // dimensions force k from column 62 and the stress in 113 to 127.
  // -1.5 in the real rule with 8 digits: k = 0, F15.8.
  const std::string& g = d[3];
  EXPECT_EQ(cols(g, 1, 5), "     ");
  EXPECT_EQ(cols(g, 6, 20), "    -1.50000000");
  EXPECT_EQ(cols(g, 23, 37), "     0.25000000");
  EXPECT_EQ(cols(g, 62, 76), "     1000.00000");  // k = 3: F15.5
  EXPECT_EQ(cols(g, 113, 127), "     1234.60000");
  EXPECT_EQ(g.size(), 128u);  // and one blank
  EXPECT_EQ(d[4], "       * PILE TOP DISP. AND REACT. LOCAL");
  EXPECT_EQ(cols(d[5], 6, 20), "     0.50000000");
  EXPECT_EQ(d[6], "        * EFFECTS FOR LATERALLY LOADED PILE *   ");
  // The flag record: 25 in columns 1 to 10, flag j in 11 + 5(j-1) to
  // 15 + 5(j-1); 0 for the columns two dimensions do not fill and for the
  // demand/capacity ratios of a load case.
  std::string flags = "        25";
  for (int j = 1; j <= 25; ++j) {
    bool on = false;
    for (int c : k2DCaseColumns) on = on || c == j;
    flags += on ? "    1" : "    0";
  }
  EXPECT_EQ(d[7], flags);
  // Node lines head to tip: 6 blanks, the position unconverted (12 inches
  // a segment) and the 11 flagged values, no trailing blank.
  for (int s = 0; s <= 4; ++s) EXPECT_EQ(d[8 + s].size(), 6u + 16u * 12u) << s;
  EXPECT_EQ(cols(d[9], 7, 22), "      12.0000000");
  EXPECT_EQ(cols(d[9], 39, 54), "     -0.12500000");  // column 2, the second flagged
  EXPECT_NE(d[9].back(), ' ');
  EXPECT_EQ(d[13], "* PILE GROUP *     2");
  // Nothing for the status file after an analysis.
  EXPECT_EQ(file(".sta"), "");
}

TEST_F(WriterJob, ScratchRecordsOfTwoDimensions) {
  fixture2D();
  ENVEWR2D(*job, job->io, 0, 0, status);
  ASSERT_EQ(status, 0);
  const auto s = lines(file(".pscr"));
  ASSERT_EQ(s.size(), 16u);  // 8 records a pile
  // 5X,I6,6X then E11.4 fields two blanks apart; the record ends after the
  // third value; a negative value fills its 11 columns.
  EXPECT_EQ(s[0], "          1      -0.1500E+01   0.2500E+00   0.1000E-02");
  EXPECT_EQ(s[1], "          1       0.1000E+04  -0.2000E+03   0.5000E+04   0.1235E+04");
  EXPECT_EQ(s[3], "          1       0.9000E+03  -0.1500E+03   0.4000E+04   0.1235E+04");
  EXPECT_EQ(s[8], "          2       0.1500E+01  -0.2500E+00  -0.1000E-02");
  // Record 5: index in columns 2 to 9, value k in 14 + 14(k-1) to
  // 25 + 14(k-1).  Column 2 along pile 1: minimum -0.125 (slots 5 and 7,
  // the upper kept, 1 ft), maximum 0.3 (slots 6 and 8, 2 ft).
  EXPECT_EQ(cols(s[4], 1, 9), "        1");
  EXPECT_EQ(s[4].size(), 11u + 25u * 14u);
  EXPECT_EQ(cols(s[4], 28, 39), "-0.12500E+00");
  EXPECT_EQ(cols(s[6], 28, 39), " 0.30000E+00");
  EXPECT_EQ(cols(s[6], 14 + 14 * 17, 25 + 14 * 17), " 0.10000E+03");  // column 18, constant
  // Records 6 and 8: "x(FT)" in columns 6 to 10, position k in columns
  // 15 + 14(k-1) to 25 + 14(k-1), in feet.
  EXPECT_EQ(cols(s[5], 1, 10), "     x(FT)");
  EXPECT_EQ(cols(s[5], 29, 39), "     1.0000");
  EXPECT_EQ(cols(s[7], 29, 39), "     2.0000");
  EXPECT_EQ(cols(s[7], 15 + 14 * 17, 25 + 14 * 17), "     0.0000");  // constant: the head
  // Pile 2's deflection minimum is at its tip, 4 ft.
  EXPECT_EQ(cols(s[12], 28, 39), "-0.50000E+00");
  EXPECT_EQ(cols(s[13], 29, 39), "     4.0000");
}

TEST_F(WriterJob, ScratchRecordsOfThreeDimensions) {
  make(3, 1, 2);
  auto& r = job->results.pile(1);
  // G12.5 after 1P: 0.1 to below 1E5 in fixed point with five significant
  // digits and four trailing blanks, 0 as 0.0000, others with one digit
  // before the point.
  const double ug[] = {1.5, 0.0, 123456.0, -0.05, 0.1, 2.0};
  for (int c = 1; c <= 6; ++c) r.PILRES(c) = ug[c - 1];
  r.PILRES(13) = -7.0;
  ENVEWR(*job, job->io, 0, 0, status);
  ASSERT_EQ(status, 0);
  const auto s = lines(file(".pscr"));
  ASSERT_EQ(s.size(), 8u);
  // Index ending in column 11, value k in 18 + 14(k-1) to 29 + 14(k-1).
  EXPECT_EQ(cols(s[0], 1, 17), "          1      ");
  EXPECT_EQ(cols(s[0], 18, 29), "  1.5000    ");
  EXPECT_EQ(cols(s[0], 32, 43), "  0.0000    ");
  EXPECT_EQ(cols(s[0], 46, 57), " 1.23456E+05");
  EXPECT_EQ(cols(s[0], 60, 71), "-5.00000E-02");
  EXPECT_EQ(cols(s[0], 74, 85), " 0.10000    ");
  EXPECT_EQ(cols(s[1], 102, 113), " -7.0000    ");  // the seventh, the stress
  EXPECT_EQ(s[1].size(), 113u);
  // The pile-stress table of the pile axes holds one value a row.
  const auto sum = lines(file(".sum"));
  const int h = find(sum, "STRESS,");
  ASSERT_GE(h, 0);
  EXPECT_EQ(sum[static_cast<std::size_t>(h + 2)], std::string(10, ' ') + "1" + std::string(5, ' ') + "      -7.0000 ");
}

TEST_F(WriterJob, ThreeDimensionalResultsDataColumns) {
  make(3, 1, 1);
  auto& r = job->results.pile(1);
  for (int c = 1; c <= 25; ++c) r.PILRES(c) = c;
  ENVEWR(*job, job->io, 0, 0, status);
  const auto d = lines(file(".rdat"));
  // Force k in columns 113 + 17(k-1) to 127 + 17(k-1), the stress in 215
  // to 229.
  EXPECT_EQ(cols(d[3], 6, 20), "     1.00000000");
  EXPECT_EQ(cols(d[3], 113, 127), "     7.00000000");
  EXPECT_EQ(cols(d[3], 215, 229), "     13.0000000");
  EXPECT_EQ(cols(d[5], 113, 127), "     20.0000000");
}

// The three-dimensional cap envelope prints wider on the report than on the
// summary; the pile-top summary rows start their values in column 17.
TEST_F(WriterJob, ThreeDimensionalCapTableAndSummaryRows) {
  make(3, 2, 1);
  job->results.CAPMIN(1) = -10.0;
  job->results.pile(1).PILMIN(2) = 4.0;
  job->results.pile(2).PILMIN(2) = -4.0;
  ENVEWR(*job, job->io, 1, 1, status);
  ASSERT_EQ(status, 0);
  // Report: PRTBLANK(8), PRTREAL(18, 5): -10 has k = 1, F18.4.
  const auto r = lines(file(".out"));
  const int hr = find(r, "VERT. LOAD,");
  ASSERT_GE(hr, 0);
  EXPECT_EQ(cols(r[static_cast<std::size_t>(hr + 1)], 1, 26), std::string(8, ' ') + "          -10.0000");
  // Summary: PRTBLANK(5), PRTREAL(19, 4): F19.3.
  const auto s = lines(file(".sum"));
  const int hs = find(s, "VERT. LOAD,");
  ASSERT_GE(hs, 0);
  EXPECT_EQ(cols(s[static_cast<std::size_t>(hs + 1)], 1, 24), std::string(5, ' ') + "            -10.000");
  // Pile rows and extreme rows: value k in columns 17 + 13(k-1) to
  // 29 + 13(k-1); the piles of the extremes end 4 columns earlier.
  const int mn = find(s, "  MINIMUM  ");
  ASSERT_GE(mn, 0);
  const std::string values = std::string("       0.0000") + "      -4.0000";
  EXPECT_EQ(cols(s[static_cast<std::size_t>(mn - 2)], 1, 42), std::string(10, ' ') + "2" + std::string(5, ' ') + values);
  EXPECT_EQ(cols(s[static_cast<std::size_t>(mn)], 1, 42), "       MINIMUM  " + values);
  const std::string label = "       Pile N.     ";
  EXPECT_EQ(cols(s[static_cast<std::size_t>(mn + 1)], 1, 38), label + "     1" + std::string(7, ' ') + "     2");
  EXPECT_EQ(cols(s[static_cast<std::size_t>(mn + 3)], 1, 38), label + "     1" + std::string(7, ' ') + "     1");
}

// The summary's extremes come from the rounded scratch values; a tie names
// the lower pile; a minimum is the most negative value.
TEST_F(WriterJob, SummaryExtremesOverThePiles) {
  make(2, 2, 1);
  auto& a = job->results.pile(1);
  auto& b = job->results.pile(2);
  // 1.23456E-3 and 1.23463E-3 both print as 0.1235E-02: a tie on the
  // scratch values, though pile 2's is larger.
  a.PILRES(1) = 1.23456e-3;
  b.PILRES(1) = 1.23463e-3;
  a.PILRES(2) = 1.0;
  b.PILRES(2) = -2.0;
  ENVEWR2D(*job, job->io, 0, 0, status);
  ASSERT_EQ(status, 0);
  const auto s = lines(file(".sum"));
  const int mn = find(s, "  MINIMUM ");
  ASSERT_GE(mn, 0);
  // Value k from column 20 + 13(k-1); 0.001235 is below 10**(3-4): 1P,E11.4.
  const auto& lo = s[static_cast<std::size_t>(mn)];
  EXPECT_EQ(cols(lo, 1, 19), "         MINIMUM   ");
  EXPECT_EQ(cols(lo, 20, 30), " 1.2350E-03");
  EXPECT_EQ(cols(lo, 33, 43), "    -2.0000");
  EXPECT_EQ(cols(lo, 46, 56), "     0.0000");
  // Pile numbers end 5 columns before the end of their value field.
  const auto& loPile = s[static_cast<std::size_t>(mn + 1)];
  EXPECT_EQ(cols(loPile, 1, 19), "         Pile G.   ");
  EXPECT_EQ(cols(loPile, 20, 25), "     1");
  EXPECT_EQ(cols(loPile, 33, 38), "     2");
  EXPECT_EQ(cols(loPile, 46, 51), "     1");
  const auto& hi = s[static_cast<std::size_t>(mn + 2)];
  EXPECT_EQ(cols(hi, 1, 19), "         MAXIMUM   ");
  EXPECT_EQ(cols(hi, 33, 43), "     1.0000");
  const auto& hiPile = s[static_cast<std::size_t>(mn + 3)];
  EXPECT_EQ(cols(hiPile, 20, 25), "     1");  // the tie keeps pile 1
  EXPECT_EQ(cols(hiPile, 33, 38), "     1");
}

TEST_F(WriterJob, SummaryMinimaAlongThePiles) {
  fixture2D();
  ENVEWR2D(*job, job->io, 0, 0, status);
  const auto s = lines(file(".sum"));
  const int t = find(s, "* MINIMUM VALUES AND LOCATIONS *");
  ASSERT_GE(t, 0);
  const int m = find(s, "      Min.", t);
  ASSERT_GE(m, 0);
  // Column 2, the second flagged: pile 1 -0.125, pile 2 -0.5.
  EXPECT_EQ(cols(s[static_cast<std::size_t>(m)], 23, 34), "     -0.5000");
  EXPECT_EQ(cols(s[static_cast<std::size_t>(m + 1)], 1, 12), "   Pile N.  ");
  EXPECT_EQ(cols(s[static_cast<std::size_t>(m + 1)], 25, 30), "     2");
  // Column 18 is 100 on pile 1 and 200 on pile 2: the minimum 100, pile 1.
  EXPECT_EQ(cols(s[static_cast<std::size_t>(m)], 11 + 12 * 7, 22 + 12 * 7), "      100.00");  // k = 2: F12.2
  EXPECT_EQ(cols(s[static_cast<std::size_t>(m + 1)], 13 + 12 * 7, 18 + 12 * 7), "     1");
  // Value row and location row of pile 1: depths in feet.
  EXPECT_EQ(cols(s[static_cast<std::size_t>(t + 6)], 1, 10), "        1 ");  // the index ends in column 9
  EXPECT_EQ(cols(s[static_cast<std::size_t>(t + 7)], 1, 10), "     x(FT)");
  EXPECT_EQ(cols(s[static_cast<std::size_t>(t + 7)], 23, 34), "      1.0000");
}

TEST_F(WriterJob, KindThreeTablesWithNoFlaggedColumn) {
  fixture2D();
  for (int c = 26; c <= 50; ++c) job->loads.LCINT(1, c) = 0;
  ENVEWR2D(*job, job->io, 0, 0, status);
  const auto s = lines(file(".sum"));
  const int t = find(s, "* MAXIMUM VALUES AND LOCATIONS *");
  ASSERT_GE(t, 0);
  // The heading rows hold the left cells alone; each value row the pile
  // number, each location row the label, the extreme rows their labels.
  EXPECT_EQ(s[static_cast<std::size_t>(t + 1)], " ");
  EXPECT_EQ(s[static_cast<std::size_t>(t + 2)], "     PILE   ");
  EXPECT_EQ(s[static_cast<std::size_t>(t + 6)], "        1  ");
  EXPECT_EQ(s[static_cast<std::size_t>(t + 7)], "     x(FT) ");
  EXPECT_EQ(s[static_cast<std::size_t>(t + 8)], "        2  ");
  EXPECT_EQ(s[static_cast<std::size_t>(t + 10)], "");
  EXPECT_EQ(s[static_cast<std::size_t>(t + 11)], "      Max. ");
  EXPECT_EQ(s[static_cast<std::size_t>(t + 12)], "   Pile N.   ");
}

// Envelope headings and status lines by kind and env.
TEST_F(WriterJob, EnvelopeHeadingsAndStatusLines) {
  struct Case {
    std::int32_t kind, env;
    const char* status;
    const char* data;
  };
  const Case cases[] = {
      {1, 1, "LOAD CASE ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n", "LOAD CASE ENV : 1"},
      {1, 2, "LOAD CASE ENV : 2\n      MAXIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n", "LOAD CASE ENV : 2"},
      {2, 1, "LOAD COMB. ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n", "LOAD COMB. ENV : 1"},
      {2, 2, "LOAD COMB. ENV : 2\n      MAXIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n", "LOAD COMB. ENV : 2"},
  };
  int n = 0;
  for (const Case& c : cases) {
    job = std::make_unique<model::Job>(clock);
    make(2, 1, 1, "case" + std::to_string(++n));
    if (c.kind == 2) job->loop.ICOMB = 1;
    job->results.CAPMIN(1) = -10.0;
    job->results.CAPMAX(1) = 10.0;
    ENVEWR2D(*job, job->io, c.kind, c.env, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(file(".sta"), c.status);
    const auto d = lines(file(".rdat"));
    EXPECT_EQ(d[0], c.data);
    EXPECT_EQ(d[1], "     * TABLE L *   COMPUTATION ON PILE CAP");
    // The cap load chosen by env: value k in columns 1 + 23(k-1) to 18 + 23(k-1).
    EXPECT_EQ(cols(d[3], 1, 18), c.env == 1 ? "       -10.0000000" : "        10.0000000");
    EXPECT_EQ(d[6], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
    const auto r = lines(file(".out"));
    EXPECT_EQ(r[3], std::string("     ") + (c.kind == 1 ? "LOAD CASE ENV : " : "LOAD COMB. ENV : ") + (c.env == 1 ? "1" : "2"));
    EXPECT_EQ(r[4], std::string("     ") + (c.kind == 1 ? "CASE NAME     : " : "COMB. NAME     : ") +
                        (c.env == 1 ? "MINIMUM ENVELOPE" : "MAXIMUM ENVELOPE"));
  }
}

// Three analyses folded into the envelopes: each bound lies on the right
// side of every analysis and equals one of them; the writer takes minima
// for env 1 and maxima for env 2.
TEST_F(WriterJob, EnvelopesOfThreeAnalyses) {
  make(2, 1, 2);
  ENVCLR2D(*job);
  job->loop.NENVC = 1;
  auto& r = job->results.pile(1);
  const double a[3][13] = {{1.0, -2.0, 0.5, 0, 0, 0, 10, 20, -30, 0, 0, 0, 5},
                           {-1.0, 3.0, 0.5, 0, 0, 0, 40, -20, 30, 0, 0, 0, -5},
                           {2.0, -4.0, 0.25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  for (int k = 0; k < 3; ++k) {
    std::array<double, 13> v{};
    for (int i = 0; i < 13; ++i) v[static_cast<std::size_t>(i)] = a[k][i];
    model::NodeRecord rec;
    rec.fill(0.0);
    for (int slot = 4; slot <= 6; ++slot) rec(slot, 2) = (k - 1) * (slot - 3);
    const bool first = pile::firstFold(*job, r);
    pile::PILENV2D(r, first, v);
    pile::NODENV(r, first, 6, rec);
    pile::recorded(r);
    ++job->loop.NENVC;
  }
  // Columns 1, 2, 3 of the row: X displacement, Y displacement, slope.
  for (int c = 1; c <= 3; ++c) {
    bool lowSeen = false, highSeen = false;
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(r.PILMIN(c), a[k][c - 1]);
      EXPECT_GE(r.PILMAX(c), a[k][c - 1]);
      lowSeen = lowSeen || r.PILMIN(c) == a[k][c - 1];
      highSeen = highSeen || r.PILMAX(c) == a[k][c - 1];
    }
    EXPECT_TRUE(lowSeen && highSeen) << c;
  }
  ENVEWR2D(*job, job->io, 1, 1, status);
  ASSERT_EQ(status, 0);
  auto s = lines(file(".pscr"));
  ASSERT_EQ(s.size(), 8u);
  EXPECT_EQ(s[0], "          1      -0.1000E+01  -0.4000E+01   0.2500E+00");
  // Node deflections: (k-1)(slot-3), minimum -3 at the tip (2 ft).
  EXPECT_EQ(cols(s[4], 28, 39), "-0.30000E+01");
  EXPECT_EQ(cols(s[5], 29, 39), "     2.0000");
  reopen();
  ENVEWR2D(*job, job->io, 1, 2, status);
  ASSERT_EQ(status, 0);
  s = lines(file(".pscr"));
  EXPECT_EQ(s[0], "          1       0.2000E+01   0.3000E+01   0.5000E+00");
  EXPECT_EQ(cols(s[6], 28, 39), " 0.30000E+01");
}

// Print options: 0 nothing; above 0 the pile-top tables and, after an
// analysis (kind 0) and for the load-case envelopes (kind 1), the node
// table; for the combination envelopes (kind 2) the node table from option
// 2 on.  The table shows the head and every n-th node below it (n of 0 or
// less: the head alone), whatever the option.
TEST_F(WriterJob, PrintOptionsForEveryKind) {
  struct Interval {
    std::int32_t n;
    std::vector<int> nodes;  // printed at option 2, 10 segments
  };
  const Interval intervals[] = {{0, {0}}, {3, {0, 3, 6, 9}}, {5, {0, 5, 10}}, {12, {0, 10}}};
  int n = 0;
  for (std::int32_t kind = 0; kind <= 2; ++kind)
    for (std::int32_t option = 0; option <= 3; ++option)
      for (const Interval& iv : intervals) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " option " + std::to_string(option) + " interval " +
                     std::to_string(iv.n));
        job = std::make_unique<model::Job>(clock);
        make(2, 1, 10, "print" + std::to_string(++n));
        if (kind == 0) {
          job->ctl.KPRINT = option;
          job->ctl.NPRNODE = iv.n;
        } else {
          job->loads.ENVOPT(kind, 2) = option;
          job->loads.ENVOPT(kind, 3) = iv.n;
          if (kind == 2) job->loop.ICOMB = 1;
        }
        ENVEWR2D(*job, job->io, kind, kind == 0 ? 0 : 1, status);
        ASSERT_EQ(status, 0);
        const auto r = lines(file(".out"));
        EXPECT_EQ(find(r, "* PILE TOP DISPLACEMENTS AND REACTIONS *") >= 0, option > 0);
        const int table = find(r, "* EFFECTS FOR LATERALLY LOADED PILE *");
        const bool nodeTable = kind == 2 ? option > 1 : option > 0;
        EXPECT_EQ(table >= 0, nodeTable);
        std::vector<int> printed;
        if (table >= 0) {
          // After the empty line, the line of one blank and four heading rows.
          for (std::size_t i = static_cast<std::size_t>(table) + 7; i < r.size(); ++i)
            printed.push_back(static_cast<int>(std::lround(std::atof(cols(r[i], 2, 13).c_str()))));
        }
        EXPECT_EQ(printed, nodeTable ? iv.nodes : std::vector<int>{});
        // The scratch records are written whatever the options.
        EXPECT_EQ(lines(file(".pscr")).size(), 8u);
      }
}

// The reset clears every column of every envelope; a pile recorded in no
// analysis afterwards shows zeros.
TEST_F(WriterJob, ResetClearsEveryEnvelopeColumn) {
  make(2, 2, 4);
  for (int p = 1; p <= 2; ++p) {
    auto& r = job->results.pile(p);
    r.NODMIN.fill(-7.0);
    r.NODMAX.fill(7.0);
    r.PILMIN.fill(-7.0);
    r.PILMAX.fill(7.0);
  }
  job->results.CAPMIN.fill(-7.0);
  job->results.CAPMAX.fill(7.0);
  ENVCLR2D(*job);
  const auto& r2 = job->results.pile(2);
  for (int slot = 1; slot <= model::kNodeSlots; ++slot)
    for (int c = 1; c <= model::kNodeCols; ++c) {
      ASSERT_EQ(r2.NODMIN(slot, c), 0.0) << slot << " " << c;
      ASSERT_EQ(r2.NODMAX(slot, c), 0.0) << slot << " " << c;
    }
  for (int c = 1; c <= model::kPileCols; ++c) {
    EXPECT_EQ(r2.PILMIN(c), 0.0);
    EXPECT_EQ(r2.PILMAX(c), 0.0);
  }
  for (int c = 1; c <= model::kCapEnvCols; ++c) EXPECT_EQ(job->results.CAPMAX(c), 0.0);
  // Pile 1 recorded once; pile 2 never.
  job->loop.NENVC = 1;
  auto& r1 = job->results.pile(1);
  std::array<double, 13> v{};
  v.fill(3.0);
  pile::PILENV2D(r1, true, v);
  pile::recorded(r1);
  ENVEWR2D(*job, job->io, 1, 2, status);
  ASSERT_EQ(status, 0);
  const auto s = lines(file(".pscr"));
  ASSERT_EQ(s.size(), 16u);
  EXPECT_EQ(s[0], "          1       0.3000E+01   0.3000E+01   0.3000E+01");
  EXPECT_EQ(s[8], "          2       0.0000E+00   0.0000E+00   0.0000E+00");
  EXPECT_EQ(cols(s[14], 14, 25), " 0.00000E+00");  // node column 1 of pile 2
  EXPECT_EQ(cols(s[14], 14 + 14 * 8, 25 + 14 * 8), " 0.00000E+00");  // column 9, once left by the reset
}

TEST_F(WriterJob, UnopenableScratchFileEndsTheRun) {
  fixture2D();
  job->names.record(rec::PILESCR) = (dir / "no such folder" / "job.pscr").string();
  ENVEWR2D(*job, job->io, 0, 0, status);
  EXPECT_EQ(status, status::FILE_NOT_OPENED);
  EXPECT_EQ(file(".sum"), "");
  // A later call does nothing while the status is set.
  ENVEWR2D(*job, job->io, 1, 1, status);
  EXPECT_EQ(file(".sta"), "");
}

TEST_F(WriterJob, NoPiles) {
  make(2, 0, 0);
  test::writeFile(base / "job.pscr", "left from an earlier call\n");
  ENVEWR2D(*job, job->io, 1, 1, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(file(".pscr"), "");
  const auto s = lines(file(".sum"));
  const int m = find(s, "  MINIMUM ");
  ASSERT_GE(m, 0);
  EXPECT_EQ(s[static_cast<std::size_t>(m)], "         MINIMUM    ");
  EXPECT_EQ(s[static_cast<std::size_t>(m + 1)], "         Pile G. ");
  const int k = find(s, "      Min.");
  ASSERT_GE(k, 0);
  EXPECT_EQ(s[static_cast<std::size_t>(k)], "      Min. ");
  EXPECT_EQ(s[static_cast<std::size_t>(k + 1)], "   Pile N.   ");
}

TEST_F(WriterJob, PrintTimeAndThreadCounts) {
  test::FakeClock timed({10.0, 12.5}, {2026, 3, 5, 9, 7, 45});
  job = std::make_unique<model::Job>(timed);
  fixture2D();
  job->ctl.NTHREQ = 8;
  ENVEWR2D(*job, job->io, 0, 0, status);
  EXPECT_DOUBLE_EQ(job->timing.TPRINT, 2.5);
  EXPECT_EQ(job->timing.NTHUSED, 2);  // two sections at most
  EXPECT_EQ(job->timing.NTHMAX, 2);
}

// The fixed-column reader of the scratch records.
TEST(ReadFields, TakesFieldsByColumns) {
  std::int32_t p = 0;
  double a = 0, b = 0;
  std::string label;
  const ReadTarget t[] = {&p, &a, &b};
  EXPECT_TRUE(readFields("          7      -0.1500E+01   0.2500E+00", "(5X,I6,6X,3(E11.4,2X))", t));
  EXPECT_EQ(p, 7);
  EXPECT_EQ(a, -1.5);
  EXPECT_EQ(b, 0.25);
  const ReadTarget u[] = {&label, &a};
  EXPECT_TRUE(readFields("     x(FT)        2.5000", "(1X,4X,A5,1X,25(3X,F11.4))", u));
  EXPECT_EQ(label, "x(FT)");
  EXPECT_EQ(a, 2.5);
  // A field without a number is refused.
  EXPECT_FALSE(readFields("     ABCDEF", "(5X,I6)", std::span<const ReadTarget>(t, 1)));
}

}  // namespace
}  // namespace quorl::results
