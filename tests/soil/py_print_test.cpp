// The listing of requested p-y curves: the check code of every request
// (ground line, pile tip, cap top, pile head, the cap level), the messages
// for the soil top, the soil bottom and layers of user curves, the curve
// headers and the plot-file records, the curves of the elastic subgrade
// and of weak rock generated with the requested pile's own rows, rows of
// the job that stay as they were, and a failed soil lookup.
//
// Expected records are written from the layouts by hand; depths print as
// UNLEN (feet: X / 12) in F10.2 followed by " FT".
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "soil/py_print.hpp"
#include "soil/soil_test_support.hpp"

namespace quorl::soil {
namespace {

using unit::ECHOFILE;
using unit::PLOTFILE;

std::string blanks(std::size_t n) { return std::string(n, ' '); }
std::string right(const std::string& s, std::size_t w) { return blanks(w - s.size()) + s; }
std::string I5(int v) { return right(std::to_string(v), 5); }
// d(v): the depth in feet, F10.2, then 1X and the label.
std::string d(const std::string& feet) { return right(feet, 10) + " FT"; }

const std::string b9 = blanks(9);

std::string listingHeader(int n) {
  return "\n\n     * GENERATED P-Y CURVES *\n\n     NUMBER OF CURVES  :" + I5(n) + "\n";
}
std::string plotHeader(int n) { return "     * GENERATED P-Y CURVES *\n     " + I5(n) + "\n"; }
std::string plotRecord(int i, int p, int n) { return I5(i) + I5(p) + I5(n) + "\n"; }

std::string curveNumber(int i) { return "\n\n" + b9 + "CURVE NUMBER              =" + I5(i) + "\n\n"; }
std::string pileHeader(int i, int p, const std::string& depth, int n) {
  return curveNumber(i) + b9 + "PILE GROUP NUMBER         =" + I5(p) + "\n\n" + b9 + "DEPTH                     =" +
         d(depth) + "\n\n" + b9 + "NUMBER OF POINTS ON CURVE =" + I5(n) + "\n";
}
std::string capHeader(int i, const std::string& depth, int n) {
  return curveNumber(i) + b9 + "AT PILE CAP LEVEL, DEPTH  =" + d(depth) + "\n\n" + b9 + "NUMBER OF POINTS ON CURVE =" +
         I5(n) + "\n";
}
// Head H (two blanks after the comma) or H5 (five), then the reason.
std::string notGenerated(int i, int p, const std::string& depth, bool five, const std::string& reason) {
  return curveNumber(i) + b9 + "PILE GROUP NUMBER         =" + I5(p) + "\n\n" + b9 +
         "CURVE NOT GENERATED SINCE REQUIRED DEPTH," + blanks(five ? 5 : 2) + d(depth) + ",\n" + b9 + reason + "\n";
}

// The header of an elastic-subgrade node (English units) and its points.
std::string elasticHeader(const std::string& depthFt, const std::string& diam) {
  return "\n" + blanks(10) + "DEPTH BELOW GS" + blanks(5) + "DIAM" + blanks(8) + "C\n" + blanks(16) + "FT" +
         blanks(12) + "IN" + blanks(5) + "LBS/IN**2\n" + blanks(10) + right(depthFt, 10) + blanks(5) +
         right(diam, 10) + "   0.0E+00\n" + blanks(38) + "Y" + blanks(19) + "P\n" + blanks(38) + "IN" + blanks(15) +
         "LBS/IN\n";
}
std::string echoPoint(const std::string& y, const std::string& p) {
  return blanks(21) + right(y, 20) + right(p, 20) + " \n";
}
std::string elasticPlotPoint(const std::string& y, const std::string& p) { return " " + y + "  " + p + "\n"; }

// Soil, English units, four layers with their tops and bottoms:
//   1 elastic subgrade  10 ..  60  (k = 100, no cut-off: p = 100 b y)
//   2 weak rock         60 .. 120  (qu 1000, Er 10000, krm 0.0005, RQD 0)
//   3 user p-y curves  120 .. 200
//   4 elastic subgrade 200 .. 250
// and the unit weight 0.04 throughout.  Property 1: 300 long, diameter 12;
// property 2: 50 long, diameter 30; nodes every 10.  Piles:
//   1 property 1, head X = 0, ground line at the head;
//   2 property 2, head 20, ground 10 below it (X = 30), tip at X = 70;
//   3 property 1, head 30, ground 5 below it (X = 35), PFAC 0.5, YFAC 2.
class PyPrint : public test::SoilJob {
 protected:
  std::int32_t status = 0;

  void SetUp() override {
    SoilJob::SetUp();
    ASSERT_TRUE(job->io.open(ECHOFILE, (dir / "job.echo").string()));
    ASSERT_TRUE(job->io.open(PLOTFILE, (dir / "job.plt").string()));
    job->con.TOL14 = 1e-14;
    job->opt.IUNITS = 1;
    job->opt.KANALYS = 2;
    job->opt.KPYPRINT = 1;
    report::UNITLABEL(*job, 1);
    job->ctl.KCYCLIC = 1;

    property(1, 300.0, 30, 12.0);
    property(2, 50.0, 5, 30.0);

    auto& S = job->soil;
    job->fdn.NLAYIN = 4;
    S.NLAYWK = 4;
    const int types[] = {12, 9, 5, 12};
    const double tops[] = {10.0, 60.0, 120.0, 200.0, 250.0};
    for (int l = 1; l <= 4; ++l) {
      S.LAYTYPE(l) = types[l - 1];
      S.ZLTOP(l) = tops[l - 1];
      S.ZLBOT(l) = tops[l];
    }
    S.ZLTOP(5) = 250.0;
    depths({10.0, 60.0, 60.0, 120.0, 120.0, 200.0, 200.0, 250.0});
    values(S.SLK, {100.0, 100.0, 0.0, 0.0, 0.0, 0.0, 100.0, 100.0});
    values(S.SLSTR, {0.0, 0.0, 1000.0, 1000.0, 0.0, 0.0, 0.0, 0.0});
    values(S.SLGAM, {0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04});
    values(S.SLER, {0.0, 0.0, 10000.0, 10000.0, 0.0, 0.0, 0.0, 0.0});
    values(S.SLE50, {0.0, 0.0, 0.0005, 0.0005, 0.0, 0.0, 0.0, 0.0});

    auto& P = job->piles;
    P.NPILES = 3;
    pile(1, 1, 0.0, 0.0);
    pile(2, 2, 20.0, 10.0);
    pile(3, 1, 30.0, 5.0);
    P.PFAC(3) = 0.5;
    P.YFAC(3) = 2.0;
  }

  void property(int prop, double length, int segments, double diam) {
    auto& R = job->props;
    R.PRLEN(prop) = length;
    R.PRINC(prop) = segments;
    R.PRNSEC(prop) = 1;
    R.PRTYPE(prop) = 1;
    auto& T = job->SECTAB;
    T.SXTOP(prop, 1) = 0.0;
    T.SXBOT(prop, 1) = length;
    T.SXTOP(prop, 2) = 1.2 * length;
    T.SDTOP(prop, 1) = T.SDBOT(prop, 1) = diam;
    job->nodes.HINC(prop) = length / segments;
  }
  void pile(int p, int prop, double xhead, double pground) {
    auto& P = job->piles;
    P.PPROP(p) = prop;
    P.XHEAD(p) = xhead;
    P.XPILE(p) = xhead;
    P.PGROUND(p) = pground;
    P.PFAC(p) = 1.0;
    P.YFAC(p) = 1.0;
  }

  struct Request {
    int pile;
    double X;
    std::initializer_list<double> y;  // none: the default schedule
  };
  void requests(std::initializer_list<Request> list) {
    auto& O = job->optin;
    O.NPYPRT = 0;
    for (const Request& r : list) {
      const int i = ++O.NPYPRT;
      O.PPGRP(i) = r.pile;
      O.PPDEP(i) = r.X;
      O.PPNY(i) = static_cast<std::int32_t>(r.y.size());
      int k = 0;
      for (double v : r.y) O.PPY(i, ++k) = v;
    }
  }

  std::string echo() {
    job->io.closeAll();
    return test::readFile(dir / "job.echo");
  }
  std::string plot() {
    job->io.closeAll();
    return test::readFile(dir / "job.plt");
  }
};

// Every check of a request without an embedded cap, in the order of the
// listing, and two generated curves.
TEST_F(PyPrint, ChecksEveryRequestAndListsTheCurves) {
  requests({
      {3, 50.0, {0.1, 0.25}},  // 1: elastic subgrade, pile 3's own head, ground and multipliers
      {1, 0.0, {}},            // 2: at the head of pile 1, on its ground line: the head wins (code 6)
      {2, 80.0, {}},           // 3: below the tip of pile 2, X = 70 (code 4)
      {3, 20.0, {}},           // 4: above the head of pile 3 and its ground: the head wins (code 6)
      {3, 32.0, {}},           // 5: between the head and the ground line of pile 3 (code 3)
      {1, 5.0, {}},            // 6: above the top of the soil
      {1, 10.0, {}},           // 7: at the top of the soil
      {1, 250.0, {}},          // 8: at the bottom of the soil
      {1, 150.0, {}},          // 9: in layer 3 of user curves
      {1, 120.0, {}},          // 10: on the top of layer 3, where a node takes its curve
      {1, 80.0, {0.2}},        // 11: weak rock
  });
  // A pile state the analyses left: the listing writes none of its rows.
  auto& s1 = job->work.pile(1);
  for (int k = 1; k <= 31; ++k) s1.NODEDEP(k) = 10.0 * (k - 1);
  s1.NDLAYF(1) = 2;
  s1.NDLAYL(1) = 6;
  s1.LAYEQD(2) = 7.5;
  s1.LAYPUSUM(1) = 3.0;
  s1.CAPPDAT(1) = 0.0;
  s1.CAPPDAT(2) = 9.0;
  const model::PileState before = s1;

  status = PYPRINT(*job);
  EXPECT_EQ(status, 0);

  // Request 1: pile 3, z = 50 - 5 - 30 = 15 (1.25 FT), b = 12; points
  // (YFAC y, PFAC 1200 y) = (0.2, 60), (0.5, 150).
  // Request 11: pile 1, X = 80: xr = 20.00000001, sbar = 500 (the mean of
  // the layer top's and the node's), pur = 1000 (12 + 1.4 * 20.00000001) =
  // 39999.9995, s 500, mean unit weight 0.04 = 69.12 per cubic foot; at
  // 0.2 (33.3 yrm) p = pur.
  const std::string rockHeader =
      "\n\n" + blanks(14) + "DEPTH" + blanks(5) + "DIAM" + blanks(7) + "C" + blanks(8) + " PU " + blanks(3) +
      "GAMMA AVG" + blanks(6) + "E50\n" + blanks(16) + "FT" + blanks(7) + "IN" + blanks(4) +
      "LBS/IN**2 LBS/IN**3 LBS/FT**3\n" + blanks(10) + "      6.67    12.000  0.50E+03  0.40E+05  0.69E+02   0.500E-03\n" +
      blanks(37) + "Y" + blanks(19) + "P\n" + blanks(37) + "IN" + blanks(16) + "LBS/IN\n";
  const std::string ground = "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE, ";
  EXPECT_EQ(echo(),
            listingHeader(11) + pileHeader(1, 3, "4.17", 2) + elasticHeader("1.25", "12.000") +
                echoPoint("0.20000", "60.0000") + echoPoint("0.50000", "150.000") +
                notGenerated(2, 1, "0.00", false, "IS ABOVE TOP OF REQUIRED PILE, " + d("0.00")) +
                notGenerated(3, 2, "6.67", false, "IS BELOW TIP OF REQUIRED PILE, " + d("5.83")) +
                notGenerated(4, 3, "1.67", false, "IS ABOVE TOP OF REQUIRED PILE, " + d("2.50")) +
                notGenerated(5, 3, "2.67", false, ground + d("2.92")) +
                notGenerated(6, 1, "0.42", false, "IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP, " + d("0.83")) +
                notGenerated(7, 1, "0.83", false, "IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP, " + d("0.83")) +
                notGenerated(8, 1, "20.83", true, "IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM, " + d("20.83")) +
                notGenerated(9, 1, "12.50", true, "IS WITHIN LAYER   3, WHICH IS SET AS USER DEFINED P-Y CURVES") +
                notGenerated(10, 1, "10.00", true, "IS WITHIN LAYER   3, WHICH IS SET AS USER DEFINED P-Y CURVES") +
                pileHeader(11, 1, "6.67", 1) + rockHeader + blanks(21) + right("0.200E+00", 20) +
                right("0.400E+05", 20) + "\n");
  EXPECT_EQ(plot(), plotHeader(11) + plotRecord(1, 3, 2) + " 15\n" +
                        elasticPlotPoint(" 0.20000000    ", "  60.000000    ") +
                        elasticPlotPoint(" 0.50000000    ", "  150.00000    ") + plotRecord(2, 1, 0) +
                        plotRecord(3, 2, 0) + plotRecord(4, 3, 0) + plotRecord(5, 3, 0) + plotRecord(6, 1, 0) +
                        plotRecord(7, 1, 0) + plotRecord(8, 1, 0) + plotRecord(9, 1, 0) + plotRecord(10, 1, 0) +
                        plotRecord(11, 1, 1) + " 80\n  " + " 0.20000000    " + "  " + "  40000.000    \n");

  // Pile 1's rows are as the analyses left them; no other pile's rows were
  // written either.
  const model::PileState& after = job->work.pile(1);
  for (int k = 1; k <= model::kNodeSlots; ++k) EXPECT_EQ(after.NODEDEP(k), before.NODEDEP(k)) << k;
  for (int l = 1; l <= model::kNodeLayers; ++l) {
    EXPECT_EQ(after.NDLAYF(l), before.NDLAYF(l)) << l;
    EXPECT_EQ(after.NDLAYL(l), before.NDLAYL(l)) << l;
    EXPECT_EQ(after.LAYEQD(l), before.LAYEQD(l)) << l;
    EXPECT_EQ(after.LAYPUSUM(l), before.LAYPUSUM(l)) << l;
  }
  EXPECT_EQ(after.CAPPDAT(2), 9.0);
  for (int p : {2, 3}) {
    EXPECT_EQ(job->work.pile(p).NODEDEP(1), 0.0) << p;
    EXPECT_EQ(job->work.pile(p).NDLAYF(1), 0) << p;
  }
  EXPECT_EQ(results(), "");
}

// A request without deflections takes the model's 17 points: weak rock at
// X = 80, yrm = 0.006, the last point 12 yrm = 0.072 with
// p = (pur / 2) 12^0.25 = 19999.9998 * 1.8612097 = 37224.19.
TEST_F(PyPrint, RequestWithoutDeflectionsListsTheDefaultSchedule) {
  requests({{1, 80.0, {}}});
  status = PYPRINT(*job);
  EXPECT_EQ(status, 0);
  const std::string e = echo();
  EXPECT_NE(e.find(pileHeader(1, 1, "6.67", 17)), std::string::npos);
  const std::string last = blanks(21) + right("0.720E-01", 20) + right("0.372E+05", 20) + "\n";
  ASSERT_GE(e.size(), last.size());
  EXPECT_EQ(e.substr(e.size() - last.size()), last);
  const std::string p = plot();
  EXPECT_EQ(p.substr(0, p.find(" 80\n")), plotHeader(1) + plotRecord(1, 1, 17));
}

// After the analyses of a three-dimensional job that recombined the
// multipliers of closely spaced piles, the listing applies the latest
// recombination (the solver's tables), not the job's rows: pile 3 with
// PFAC 0.25 and YFAC 4 lists (YFAC y, PFAC 1200 y) = (0.4, 30), (1, 75)
// where its rows 0.5 and 2 give (0.2, 60), (0.5, 150).
TEST_F(PyPrint, ListingAfterTheAnalysesAppliesTheLatestRecombination) {
  requests({{3, 50.0, {0.1, 0.25}}});
  auto& F = job->grp.factors;
  F.PFAC = job->piles.PFAC;
  F.YFAC = job->piles.YFAC;
  F.PFAC(3) = 0.25;
  F.YFAC(3) = 4.0;
  job->grp.factorsSet = true;
  status = PYPRINT(*job);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(job->piles.PFAC(3), 0.5);
  EXPECT_EQ(job->piles.YFAC(3), 2.0);
  EXPECT_EQ(echo(), listingHeader(1) + pileHeader(1, 3, "4.17", 2) + elasticHeader("1.25", "12.000") +
                        echoPoint("0.40000", "30.0000") + echoPoint("1.00000", "75.0000"));
}

// With an embedded cap 20 thick on pile 2 (head X = 20, the cap from X = 0,
// the ground line 15 above the head at X = 5): above the cap top the
// cap message (code 5); within the cap above the ground the ground
// message (3); below the ground the first request within the cap gives the
// cap curve (1) and the later ones the message of code 2.  The cap curve
// at X = 12 (z = 7, 0.58 FT) of the elastic subgrade, which has no curve of
// its own at the cap: width 30, p = 3000 y.
TEST_F(PyPrint, EmbeddedCapGivesOneCurveAtCapLevel) {
  job->opt.ICAPOPT = 1;
  job->capin.CAPTHK = 20.0;
  job->capin.CAPWID = 100.0;
  job->piles.PGROUND(2) = -15.0;
  requests({{2, -5.0, {}}, {2, 3.0, {}}, {2, 12.0, {0.1}}, {2, 15.0, {}}, {2, 20.0, {0.1}}});
  status = PYPRINT(*job);
  EXPECT_EQ(status, 0);
  const auto onlyOne = [](int i, const std::string& depth) {
    return curveNumber(i) + b9 + "AT PILE CAP LEVEL, DEPTH  =" + d(depth) + "\n\n" + b9 +
           "CURVE NOT GENERATED SINCE ONLY ONE CURVE \n" + b9 + "AT PILE CAP LEVEL CAN BE PRINTED \n";
  };
  EXPECT_EQ(echo(), listingHeader(5) +
                        notGenerated(1, 2, "-0.42", false, "IS ABOVE TOP OF PILE CAP, " + d("0.00")) +
                        notGenerated(2, 2, "0.25", false, "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE, " +
                                                              d("0.42")) +
                        capHeader(3, "1.00", 1) + elasticHeader("0.58", "30.000") +
                        echoPoint("0.1000000", "300.000") + onlyOne(4, "1.25") + onlyOne(5, "1.67"));
  EXPECT_EQ(plot(), plotHeader(5) + plotRecord(1, 2, 0) + plotRecord(2, 2, 0) + plotRecord(3, 2, 1) + " 7\n" +
                        elasticPlotPoint(" 0.10000000    ", "  300.00000    ") + plotRecord(4, 2, 0) +
                        plotRecord(5, 2, 0));
}

// Without requests only the two listing headers, with the count 0.
TEST_F(PyPrint, NoRequestsWritesTheHeadersOnly) {
  requests({});
  status = PYPRINT(*job);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(echo(), listingHeader(0));
  EXPECT_EQ(plot(), plotHeader(0));
}

// A job without soil layers: a request below the (empty) top of the soil
// lies below its bottom.
TEST_F(PyPrint, JobWithoutLayersHasNoSoilBelowItsTop) {
  job->fdn.NLAYIN = 0;
  requests({{1, 50.0, {0.1}}});
  status = PYPRINT(*job);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(job->soil.NLAYWK, 0);
  EXPECT_EQ(echo(), listingHeader(1) + notGenerated(1, 1, "4.17", true,
                                                    "IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM, " + d("0.83")));
}

// The profile ends at X = 230, above the bottom of the last layer: the
// curve at X = 240 stops at its strength lookup with the warning and status
// 23.  The status is not tested by the listing: the next request prints its
// header and plot record, and its model returns at its first lookup
// without points; the last one still gets its message.
TEST_F(PyPrint, FailedLookupStopsTheLaterCurvesButNotTheListing) {
  job->soil.SLDEP(8) = job->soil.SLDEP2(8) = 230.0;
  requests({{1, 240.0, {0.1}}, {3, 50.0, {0.1}}, {1, 0.0, {}}});
  status = PYPRINT(*job);
  EXPECT_EQ(status, quorl::status::BEYOND_STRENGTH);
  EXPECT_EQ(echo(), listingHeader(3) + pileHeader(1, 1, "20.00", 1) + pileHeader(2, 3, "4.17", 1) +
                        notGenerated(3, 1, "0.00", false, "IS ABOVE TOP OF REQUIRED PILE, " + d("0.00")));
  EXPECT_EQ(plot(), plotHeader(3) + plotRecord(1, 1, 1) + plotRecord(2, 3, 1) + plotRecord(3, 1, 0));
  const std::string warning =
      "\n                             **** WARNING ****\n"
      "     THE VALUE OF X =  0.2E+03 IS BEYOND THE EXTENT OF\n"
      "     THE INPUT STRENGTH CURVE\n";
  EXPECT_EQ(results(), warning);
}

}  // namespace
}  // namespace quorl::soil
