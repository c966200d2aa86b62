// The plate data deck: its reading, its echo on the plate listing, its
// checks and the listing of the rest of a deck that fails them.
//
// Echo lines are written out by hand from the layouts of the echo (Iw
// right-aligned; Fw.4 with four decimals; Ew.d as 0.ddddE+xx, a blank or a
// minus sign before the zero); the same layouts written by gfortran give
// the same lines.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "model/status_codes.hpp"
#include "plate/checks.hpp"
#include "plate/feinput.hpp"
#include "plate/plate_context.hpp"
#include "platform/units.hpp"
#include "support/temp_dir.hpp"

namespace quorl::plate {
namespace {

std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// The deck read with the listing (and optionally the log) on files of a
// temporary folder.
struct DeckRun {
  DeckRead r;
  std::string listing;
  std::string log;
};

DeckRun readDeck(const std::string& text, std::int32_t npiles = -1, bool withLog = false) {
  quorl::test::TempDir dir;
  platform::FileUnits io;
  EXPECT_TRUE(io.open(plateunit::LISTING, (dir / "listing").string()));
  if (withLog) {
    EXPECT_TRUE(io.open(plateunit::LOG, (dir / "log").string()));
  }
  DeckRun run;
  run.r = npiles < 0 ? readPlateDeck(io, text) : readPlateDeck(io, text, npiles);
  io.closeAll();
  run.listing = quorl::test::readFile(dir / "listing");
  if (withLog) run.log = quorl::test::readFile(dir / "log");
  return run;
}

std::set<int> errorsOf(const DeckRead& r) {
  std::set<int> s;
  for (int n = 1; n <= deckerr::COUNT; ++n)
    if (r.errors.ERRCNT(n) != 0) s.insert(n);
  return s;
}

// One element of 2 x 2 with every block of the deck, one record each.
const std::vector<std::string> kDeckA = {
    "ONE SQUARE PLATE",                            // 1
    "4 1 1 4 2 2 1 1 1 1 1 1 1 1 1 0",             // 2 control values
    "0.5 0.0 1.0 0.1 10 1.0E-4",                   // 3 time stepping
    "1 11 1 1 2 3 4",                              // 4 element
    "1 101 0.0 0.0",                               // 5 nodes
    "2 102 2.0 0.0",                               // 6
    "3 103 2.0 2.0",                               // 7
    "4 104 0.0 2.0",                               // 8
    "1 1 1 1 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0",       // 9 restraints
    "4 0 0 1 1 1 0 0.0 0.0 -0.002 0.0 0.0 0.0",    // 10
    "1 3.0E6 0.3 0.25",                            // 11 material
    "3 0.0 0.0 -10.0 0.0 2.5 0.0",                 // 12 nodal load
    "2 0.0 0.0 500.0 0.0 0.0 0.0",                 // 13 nodal spring
    "1 0.0 0.0 -1.5 0.0 0.0 0.0",                  // 14 distributed load
    "1 0.0 0.0 20.0 0.0 0.0 0.0",                  // 15 distributed spring
    "1.0 1.0 0.0 0.0 -100.0 0.0 0.0 0.0",          // 16 concentrated load
    "0.5 1.5 0.0 0.0 1000.0 0.0 0.0 0.0",          // 17 concentrated spring
    "1 2 3 -1.0 -1.0 -1.0",                        // 18 edge load
    "1 4 3 10.0 10.0 10.0",                        // 19 edge spring
    "1.0 0.5",                                     // 20 pile point
    "END OF THE DECK",                             // 21 not read
};

const std::string z = "  0.00000E+00";  // E13.5 of 0

// The echo of deck A, by hand.
std::string echoOfDeckA() {
  return join({
      "ONE SQUARE PLATE" + std::string(56, ' '),  // 12A6: 72 columns
      "",
      "",
      // I4, then 4X and the blank that opens the next name: five blanks.
      " NPOIN =   4     NELEM =   1     NVFIX =   2     NCASE =   1     NTYPE =   0     NNODE =   4     NDOFN =   6",
      "",
      " NMATS =   1     NPROP =   3     NGAUS =   2     NDIME =   2     NSTRE =   8     NEVAB =  24",
      "",
      " NNLOD =   1     NNSTI =   1     NDLOD =   1     NDSTI =   1     NCLOD =   1     NCSTI =   1 NCTSTI =   1",
      "",
      // F10.4: 0.5 -> "    0.5000"; I5 of 10 -> "   10".
      "    DT =    0.5000      TINI =    0.0000     TEND  =    1.0000     DTMIN =    0.1000     MAXITER =   10",
      "",
      "",
      " ELEMENT   PROPERTY      NODE NUMBERS",
      "      11       1       1       2       3       4",  // 12I8: label, material, nodes
      "",
      "",
      "   NODAL POINT COORDINATES",
      "     NODE          X            Y",
      "      101       0.0000       0.0000",  // 1X,I8,2F13.4 with the labels
      "      102       2.0000       0.0000",
      "      103       2.0000       2.0000",
      "      104       0.0000       2.0000",
      "",
      "",
      " RESTRAINED NODES",
      "    NODF  CODF       FIXED VALUES",
      "     101  111000" + z + z + z + z + z + z,  // 1X,I7,2X,6I1,6E13.5
      "     104  001110" + z + z + " -0.20000E-02" + z + z + z,
      "",
      "",
      "  MATERIAL PROPERTIES",
      "  NUMBER       YOUNG MODULUS POISSON RATIO   THICKNESS   ",
      "     1         0.300000E+07  0.300000E+00  0.250000E+00",  // 1X,I5,7X,3E14.6
      "",
      "",
      " NODAL LOADS",
      "    NODE,           VALUES",
      "     103  " + z + z + " -0.10000E+02" + z + "  0.25000E+01" + z,  // label of node 3
      "",
      "",
      " NODAL STIFFNESSES",
      "    NODE,           VALUES",
      "     102  " + z + z + "  0.50000E+03" + z + z + z,
      "",
      "",
      " DISTRIBUTED LOADS",
      "  ELEMENT           VALUES",
      "      11  " + z + z + " -0.15000E+01" + z + z + z,  // label of element 1
      "",
      "",
      " DISTRIBUTED STIFFNESSES",
      "  ELEMENT           VALUES",
      "      11  " + z + z + "  0.20000E+02" + z + z + z,
      "",
      "",
      " CONCENTRATED LOADS",
      "     X        Y            VALUES",
      "     1.0000    1.0000  " + z + z + " -0.10000E+03" + z + z + z,  // 1X,2F10.4,2X,6E13.5
      "",
      "",
      " CONCENTRATED STIFFNESSES",
      "     X        Y            VALUES",
      "     0.5000    1.5000  " + z + z + "  0.10000E+04" + z + z + z,
      "",
      "",
      " EDGE LOADS",
      "   ELEM    SIDE    DOF             VALUES",  // the heading's two blanks, 6X, five more
      "       1       2       3   -0.10000E+01 -0.10000E+01 -0.10000E+01",  // 3I8,2X,3E13.5
      "",
      "",
      " EDGE STIFFNESS",
      "   ELEM    SIDE    DOF             VALUES",
      "       1       4       3    0.10000E+02  0.10000E+02  0.10000E+02",
      "",
      "",
      " CONCENTRATED TOTAL STIFFNESSES",
      "       X          Y ",
      "     1.0000    0.5000",
      "",
      "",
      // Four nodes of six variables, all in the front after the only element.
      " MAXIMUM FRONTWIDTH ENCOUNTERED =   24",
  });
}

TEST(PlateDeck, OneElementDeckIsReadEchoedAndLocated) {
  const DeckRun run = readDeck(join(kDeckA));
  ASSERT_EQ(run.r.status, 0);
  EXPECT_EQ(run.listing, echoOfDeckA());
  EXPECT_TRUE(run.r.listingWritten);
  EXPECT_EQ(run.r.title, "ONE SQUARE PLATE");
  EXPECT_TRUE(errorsOf(run.r).empty());
  EXPECT_EQ(run.r.frontwidth, 24);
  EXPECT_EQ(run.r.maxfront, 60);  // a front of at most 60 keeps the limit at 60
  ASSERT_TRUE(run.r.deck.has_value());
  const PlateDeck& d = *run.r.deck;

  const PlateControl& c = d.c;
  EXPECT_EQ(c.NPOIN, 4);
  EXPECT_EQ(c.NCTSTI, 1);
  EXPECT_EQ(c.KPILRES, 0);
  EXPECT_EQ(c.DT, 0.5);
  EXPECT_EQ(c.DTMIN, 0.1);
  EXPECT_EQ(c.MAXITER, 10);
  EXPECT_EQ(c.TOL, 1.0e-4);
  EXPECT_EQ(d.ELELAB(1), 11);
  EXPECT_EQ(d.ELMAT(1), 1);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(d.ELNODE(k, 1), k);
  EXPECT_EQ(d.NODLAB(3), 103);
  EXPECT_EQ(d.NODXY(1, 3), 2.0);
  EXPECT_EQ(d.NODXY(2, 4), 2.0);
  EXPECT_EQ(d.NODF(2), 4);
  EXPECT_EQ(d.CODF(3, 2), 1);
  EXPECT_EQ(d.CODF(6, 2), 0);
  EXPECT_EQ(d.FIXVAL(3, 2), -0.002);
  EXPECT_EQ(d.MATPRP(1, 1), 3.0e6);
  EXPECT_EQ(d.MATPRP(3, 1), 0.25);
  EXPECT_EQ(d.NLODN(1), 3);
  EXPECT_EQ(d.NLODV(5, 1), 2.5);
  EXPECT_EQ(d.NSTIN(1), 2);
  EXPECT_EQ(d.DLODE(1), 1);
  EXPECT_EQ(d.DSTIV(3, 1), 20.0);
  EXPECT_EQ(d.ELODI(2, 1), 2);
  EXPECT_EQ(d.ELODI(3, 1), 3);
  EXPECT_EQ(d.ESTIV(1, 1), 10.0);

  // The square (0, 0)-(2, 2) maps x = 1 + xi, y = 1 + eta: the points hold
  // their element and natural coordinates.
  EXPECT_EQ(d.CLODE(1), 1);
  EXPECT_NEAR(d.CLODXY(1, 1), 0.0, 1e-14);
  EXPECT_NEAR(d.CLODXY(2, 1), 0.0, 1e-14);
  EXPECT_EQ(d.CLODV(3, 1), -100.0);
  EXPECT_EQ(d.CSTIE(1), 1);
  EXPECT_NEAR(d.CSTIXY(1, 1), -0.5, 1e-14);
  EXPECT_NEAR(d.CSTIXY(2, 1), 0.5, 1e-14);
  EXPECT_EQ(d.CSTIV(3, 1), 1000.0);
  EXPECT_EQ(d.PILEL(1), 1);
  EXPECT_NEAR(d.PILXY(1, 1), 0.0, 1e-14);
  EXPECT_NEAR(d.PILXY(2, 1), -0.5, 1e-14);
}

// Records split over several lines, commas, a repeat count and values left
// over on a record's last line: the same deck and the same echo.
TEST(PlateDeck, SplitRecordsAndTrailingValuesReadAsOneRecordEach) {
  std::vector<std::string> lines = {
      "ONE SQUARE PLATE",
      "4 1 1 4 2 2 1 1",  // the control record over two lines
      "1 1 1 1 1 1 1 0",
      "0.5, 0.0, 1.0, 0.1, 10, 1.0E-4  99 98",  // commas; the rest is not read
      "1 11 1",
      "1 2 3 4 5 6",  // the element's nodes on the next line, two values too many
      "1 101 0.0 0.0 7.5",  // a third coordinate: the rest of the line
      "3 103 2.0 2.0",      // nodes in any order, up to the record of node 4
      "2 102 2.0 0.0",
      "4 104",
      "0.0 2.0",
      "1 3*1 3*0",  // r*v: three codes 1, three codes 0
      "6*0.0",
      "4 0 0 1 1 1 0 0.0 0.0 -0.002 0.0 0.0 0.0",
      "1 3.0E6 0.3 0.25 THE REST OF A LINE IS NOT READ",
      "3 0.0 0.0 -10.0 0.0 2.5 0.0",
      "2 0.0 0.0 500.0 0.0 0.0 0.0",
      "1 0.0 0.0 -1.5 0.0 0.0 0.0",
      "1 0.0 0.0 20.0 0.0 0.0 0.0",
      "1.0 1.0",
      "0.0 0.0 -100.0 0.0 0.0 0.0",
      "0.5 1.5 0.0 0.0 1000.0 0.0 0.0 0.0",
      "1 2 3 -1.0 -1.0 -1.0",
      "1 4 3 10.0 10.0 10.0",
      "1.0 0.5 1.0 0.0 0.0 1.0 1.0 1.0",  // a pile point is read for x and y only
  };
  const DeckRun run = readDeck(join(lines));
  ASSERT_EQ(run.r.status, 0) << run.listing;
  EXPECT_EQ(run.listing, echoOfDeckA());
  const PlateDeck& d = *run.r.deck;
  EXPECT_EQ(d.NODXY(1, 1), 0.0);  // the third coordinate 7.5 is not read
  EXPECT_EQ(d.ELNODE(4, 1), 4);
  EXPECT_EQ(d.CODF(3, 1), 1);
  EXPECT_EQ(d.CODF(4, 1), 0);
}

// A node without a record keeps x = y = 0 and the label 0; with two of
// them at one place the deck fails (identical coordinates).
TEST(PlateDeck, NodeWithoutRecordKeepsTheOriginAndLabelZero) {
  std::vector<std::string> lines = kDeckA;
  lines[4] = "2 102 2.0 0.0";  // node 1's record replaced: node 2 given twice
  const DeckRun run = readDeck(join(lines));
  // Node 1 sits at (0, 0) without a record: the mesh is as before.
  ASSERT_EQ(run.r.status, 0) << run.listing;
  EXPECT_EQ(run.r.deck->NODLAB(1), 0);
  EXPECT_NE(run.listing.find("\n        0       0.0000       0.0000\n"), std::string::npos);
}

// One 9-node element over (0, 0)-(2, 2) with a pile at (1.5, 0.5): the
// element row carries its label, material and nine nodes in one 12I8
// record, and the pile point lies at (xi, eta) = (0.5, -0.5) (x = 1 + xi,
// y = 1 + eta).  Nine nodes of six variables: a front of 54, limit 60.
TEST(PlateDeck, NineNodeElementWithAPilePoint) {
  const std::vector<std::string> lines = {
      "NINE NODES",
      "9 1 1 9 3 1 0 0 0 0 0 0 0 0 1 1",
      "1.0 0.0 1.0 1.0 3 0.0",
      "1 7 1 1 2 3 4 5 6 7 8 9",
      "1 1 0.0 0.0", "2 2 2.0 0.0", "3 3 2.0 2.0", "4 4 0.0 2.0",
      "5 5 1.0 0.0", "6 6 2.0 1.0", "7 7 1.0 2.0", "8 8 0.0 1.0", "9 9 1.0 1.0",
      "1 1 1 1 1 1 1 0.0 0.0 0.0 0.0 0.0 0.0",
      "1 2.0E7 0.2 0.5",
      "1.5 0.5",
  };
  const DeckRun run = readDeck(join(lines));
  ASSERT_EQ(run.r.status, 0) << run.listing;
  EXPECT_NE(run.listing.find("\n       7       1       1       2       3       4       5       6       7       8       9\n"),
            std::string::npos);
  EXPECT_NE(run.listing.find("\n CONCENTRATED TOTAL STIFFNESSES\n       X          Y \n     1.5000    0.5000\n"),
            std::string::npos);
  const PlateDeck& d = *run.r.deck;
  EXPECT_EQ(d.c.KPILRES, 1);
  EXPECT_EQ(d.ELNODE(9, 1), 9);
  EXPECT_EQ(d.PILEL(1), 1);
  EXPECT_NEAR(d.PILXY(1, 1), 0.5, 1e-12);
  EXPECT_NEAR(d.PILXY(2, 1), -0.5, 1e-12);
  EXPECT_EQ(run.r.frontwidth, 54);
  EXPECT_EQ(run.r.maxfront, 60);
}

// A deck made of parts: the two-element strip (1, 0)-(3, 1), two 4-node
// elements, nodes 1-3 along y = 0 and 4-6 along y = 1, one restraint, one
// material and no loads; then a line after the last block.
//
//   4 --- 5 --- 6
//   |  1  |  2  |
//   1 --- 2 --- 3
std::vector<std::string> stripDeck() {
  return {
      "TWO ELEMENT STRIP",                          // 1
      "6 2 1 4 2 1 0 0 0 0 0 0 0 0 0 0",            // 2
      "0.25 0.0 1.0 0.05 5 0.0",                    // 3
      "1 1 1 1 2 5 4",                              // 4
      "2 2 1 2 3 6 5",                              // 5
      "1 1 1.0 0.0",                                // 6
      "2 2 2.0 0.0",                                // 7
      "3 3 3.0 0.0",                                // 8
      "4 4 1.0 1.0",                                // 9
      "5 5 2.0 1.0",                                // 10
      "6 6 3.0 1.0",                                // 11
      "1 1 1 1 1 1 1 0.0 0.0 0.0 0.0 0.0 0.0",      // 12
      "1 1000.0 0.25 0.1",                          // 13
      "THE LINE AFTER THE LAST BLOCK",              // 14
  };
}

TEST(PlateDeck, StripDeckPassesWithItsFrontWidth) {
  const DeckRun run = readDeck(join(stripDeck()));
  ASSERT_EQ(run.r.status, 0) << run.listing;
  // Element 1 brings nodes 1, 2, 5, 4 (24 variables); element 2 brings 3
  // and 6 while 1 and 4 have left after element 1: 24 + 12 - 12 = 24.
  EXPECT_EQ(run.r.frontwidth, 24);
  EXPECT_NE(run.listing.find("\n\n MAXIMUM FRONTWIDTH ENCOUNTERED =   24\n"), std::string::npos);
}

// Labels, coordinates, codes and stepping values at the ends of what the
// output shows, the stepping at its 10000 steps: the deck passes.
TEST(PlateDeck, ValuesAtTheirBoundsPass) {
  auto deck = stripDeck();
  deck[2] = "1.0E-4 0.0 1.0 1.0E-4 10000 0.0";
  deck[5] = "1 -9999 -9999.9999 0.0";
  deck[6] = "2 99999 2.0 0.0";
  deck[8] = "4 4 -9999.9999 9999.9999";
  deck[11] = "1 9 9 9 9 9 9 0.0 0.0 0.0 0.0 0.0 0.0";
  deck[3] = "1 -9999 1 1 2 5 4";
  deck[4] = "2 99999 1 2 3 6 5";
  const DeckRun run = readDeck(join(deck));
  EXPECT_EQ(run.r.status, 0) << run.listing;
  EXPECT_EQ(errorsOf(run.r), std::set<int>{});
  EXPECT_NE(run.listing.find("\n    -9999   -9999.9999       0.0000\n"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("\n    DT =    0.0001      TINI =    0.0000     TEND  =    1.0000     DTMIN =    0.0001"
                             "     MAXITER =10000\n"),
            std::string::npos)
      << run.listing;
}

// A bad deck: how it is made from a good one, the errors it must give
// (exactly these), their diagnosis lines in the listing, and the first
// line of the deck that the post-disaster listing shows.
struct BadDeck {
  const char* name;
  std::vector<std::string> deck;
  std::set<int> errors;
  std::vector<std::string> diagnoses;  // each follows two empty records
  std::size_t restFrom;                // 1-based line of the deck where the listing of the rest starts
  std::int32_t npiles = -1;
};

std::vector<std::string> edit(std::vector<std::string> deck, std::size_t line, const std::string& text) {
  deck[line - 1] = text;
  return deck;
}
std::vector<std::string> insertAt(std::vector<std::string> deck, std::size_t line, const std::string& text) {
  deck.insert(deck.begin() + static_cast<long>(line - 1), text);
  return deck;
}
std::vector<std::string> firstLines(std::vector<std::string> deck, std::size_t n) {
  deck.resize(n);
  return deck;
}

std::string c1(int n) { return " *** DIAGNOSIS BY CHECK1, ERROR" + std::string(n < 10 ? "  " : " ") + std::to_string(n); }

std::vector<BadDeck> badDecks() {
  const auto S = stripDeck();
  const auto A = kDeckA;
  std::vector<BadDeck> cases = {
      // CHECK1: the listing of the rest starts at the first element record.
      {"no nodes", edit(S, 2, "0 2 1 4 2 0 0 0 0 0 0 0 0 0 0 0"), {1}, {c1(1)}, 4},
      {"more nodes than element places", edit(S, 2, "9 2 1 4 2 1 0 0 0 0 0 0 0 0 0 0"), {2}, {c1(2)}, 4},
      {"more restraints than nodes", edit(S, 2, "6 2 1 4 2 7 0 0 0 0 0 0 0 0 0 0"), {3}, {c1(3)}, 4},
      {"negative restraint count", edit(S, 2, "6 2 1 4 2 -1 0 0 0 0 0 0 0 0 0 0"), {3}, {c1(3)}, 4},
      {"3-node elements", edit(S, 2, "6 2 1 3 2 1 0 0 0 0 0 0 0 0 0 0"), {6}, {c1(6)}, 4},
      {"5-node elements", edit(S, 2, "6 2 1 5 2 1 0 0 0 0 0 0 0 0 0 0"), {6}, {c1(6)}, 4},
      {"6-node elements", edit(S, 2, "6 2 1 6 2 1 0 0 0 0 0 0 0 0 0 0"), {6}, {c1(6)}, 4},
      {"7-node elements", edit(S, 2, "6 2 1 7 2 1 0 0 0 0 0 0 0 0 0 0"), {6}, {c1(6)}, 4},
      {"10-node elements", edit(S, 2, "6 2 1 10 2 1 0 0 0 0 0 0 0 0 0 0"), {6}, {c1(6)}, 4},
      // 6 nodes > 2 elements x 2 places as well.
      {"2-node elements", edit(S, 2, "6 2 1 2 2 1 0 0 0 0 0 0 0 0 0 0"), {2, 6}, {c1(2), c1(6)}, 4},
      {"more materials than elements", edit(S, 2, "6 2 3 4 2 1 0 0 0 0 0 0 0 0 0 0"), {8}, {c1(8)}, 4},
      {"no material", edit(S, 2, "6 2 0 4 2 1 0 0 0 0 0 0 0 0 0 0"), {8}, {c1(8)}, 4},
      {"no Gauss points", edit(S, 2, "6 2 1 4 0 1 0 0 0 0 0 0 0 0 0 0"), {10}, {c1(10)}, 4},
      {"four Gauss points", edit(S, 2, "6 2 1 4 4 1 0 0 0 0 0 0 0 0 0 0"), {10}, {c1(10)}, 4},
      {"zero increment", edit(S, 3, "0.0 0.0 1.0 0.05 5 0.0"), {25}, {c1(25)}, 4},
      {"negative increment", edit(S, 3, "-0.25 0.0 1.0 0.05 5 0.0"), {25}, {c1(25)}, 4},
      {"zero least increment", edit(S, 3, "0.25 0.0 1.0 0.0 5 0.0"), {26}, {c1(26)}, 4},
      {"negative load count", edit(S, 2, "6 2 1 4 2 1 -1 0 0 0 0 0 0 0 0 0"), {27}, {c1(27)}, 4},
      {"negative pile-point count", edit(S, 2, "6 2 1 4 2 1 0 0 0 0 0 0 0 0 -2 0"), {27}, {c1(27)}, 4},
      // NPOIN 6 > -4 element places; NMATS 1 > NELEM -1.
      {"negative element count", edit(S, 2, "6 -1 1 4 2 1 0 0 0 0 0 0 0 0 0 0"), {2, 8, 27}, {c1(2), c1(8), c1(27)}, 4},
      {"count beyond four digits", edit(S, 2, "6 2 1 4 2 1 0 0 10000 0 0 0 0 0 0 0"), {28}, {c1(28)}, 4},
      {"huge node count", edit(S, 2, "2000000000 2 1 4 2 1 0 0 0 0 0 0 0 0 0 0"), {2, 28}, {c1(2), c1(28)}, 4},
      {"more pile points than piles", edit(S, 2, "6 2 1 4 2 1 0 0 0 0 0 0 0 0 3 1"), {29}, {c1(29)}, 4, 2},
      {"more pile points than the pile table", edit(S, 2, "6 2 1 4 2 1 0 0 0 0 0 0 0 0 2001 1"), {29}, {c1(29)}, 4},
      // Stepping that no run could want or that the listing cannot show:
      // the diagnosis names the value and the bound.
      {"increment of 5E-7", edit(S, 3, "5.0E-7 0.0 1.0 0.05 5 0.0"), {44},
       {c1(44) + "\n     (TEND - TINI) / MIN(DT, DTMIN) = 2.00000E+06 LOAD STEPS, AT MOST 99999"}, 4},
      {"least increment of 1E-6", edit(S, 3, "0.25 0.0 1.0 1.0E-6 5 0.0"), {44},
       {c1(44) + "\n     (TEND - TINI) / MIN(DT, DTMIN) = 1.00000E+06 LOAD STEPS, AT MOST 99999"}, 4},
      {"a long span of load levels", edit(S, 3, "0.125 -9000.0 9000.0 0.125 5 0.0"), {44},
       {c1(44) + "\n     (TEND - TINI) / MIN(DT, DTMIN) = 1.44000E+05 LOAD STEPS, AT MOST 99999"}, 4},
      {"iteration limit of the largest integer", edit(S, 3, "0.25 0.0 1.0 0.05 2147483647 0.0"), {45},
       {c1(45) + "\n     MAXITER =  2147483647, THE ITERATION LIMIT LIES FROM 0 TO 10000"}, 4},
      {"negative iteration limit", edit(S, 3, "0.25 0.0 1.0 0.05 -1 0.0"), {45},
       {c1(45) + "\n     MAXITER =          -1, THE ITERATION LIMIT LIES FROM 0 TO 10000"}, 4},
      {"final load factor of 1E+30", edit(S, 3, "0.25 0.0 1.0E30 0.05 5 0.0"), {46},
       {c1(46) + "\n     STEPPING VALUE  1.00000E+30 OUTSIDE -9999.9999 TO 9999.9999, THE F10.4 FIELDS OF THE LISTING"},
       4},
      {"increment beyond its field", edit(S, 3, "1.0E5 0.0 1.0 0.05 5 0.0"), {46},
       {c1(46) + "\n     STEPPING VALUE  1.00000E+05 OUTSIDE -9999.9999 TO 9999.9999, THE F10.4 FIELDS OF THE LISTING"},
       4},

      // The reader: a deck that ends, a value that cannot be read.  The
      // listing of the rest starts after the line of the fault.
      {"deck ends in the restraints", firstLines(S, 11), {30},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 30       ASSOCIATED NUMBER    1       FIRST AT LINE    11"}, 12},
      {"deck ends in the control record", {"TITLE ONLY", "6 2 1 4"}, {30},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 30       ASSOCIATED NUMBER    1       FIRST AT LINE     2"}, 3},
      {"empty deck", {}, {30},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 30       ASSOCIATED NUMBER    1       FIRST AT LINE     0"}, 1},
      {"letter in a coordinate", edit(S, 8, "3 3 3.0 O.0"), {31},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 31       ASSOCIATED NUMBER    1       FIRST AT LINE     8"}, 9},
      {"real for an element's node", edit(S, 5, "2 2 1 2 3 6 5.5"), {31},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 31       ASSOCIATED NUMBER    1       FIRST AT LINE     5"}, 6},
      {"unreadable control value", edit(S, 2, "6 2 1 4 2 1 0 0 0 0 0 0 0 0 0 X"), {31},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 31       ASSOCIATED NUMBER    1       FIRST AT LINE     2"}, 3},

      // Numbers outside their tables, found where they are read; reported
      // with CHECK2's after the whole deck.  The listing of the rest shows
      // the line after the last block.
      // Element 2 has no record: its nodes are 0, its material 0, and
      // nodes 3 and 6 (both away from the origin) belong to no element.
      {"element number beyond NELEM", edit(S, 5, "3 2 1 2 3 6 5"), {14, 15, 18, 19, 32},
       {" *** DIAGNOSIS BY CHECK2, ERROR 14       ASSOCIATED NUMBER    1",
        " *** DIAGNOSIS BY CHECK2, ERROR 15       ASSOCIATED NUMBER    4",
        " *** DIAGNOSIS BY CHECK2, ERROR 18       ASSOCIATED NUMBER    2",
        " *** DIAGNOSIS BY CHECK2, ERROR 19       ASSOCIATED NUMBER    2",
        " *** DIAGNOSIS BY FEINPUT, ERROR 32       ASSOCIATED NUMBER    1       FIRST AT LINE     5"},
       14},
      {"node number beyond NPOIN", insertAt(S, 8, "9 9 5.0 5.0"), {33},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 33       ASSOCIATED NUMBER    1       FIRST AT LINE     8"}, 15},
      {"node number 0", insertAt(S, 7, "0 0 5.0 5.0"), {33},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 33       ASSOCIATED NUMBER    1       FIRST AT LINE     7"}, 15},
      // Material 1 has no record: modulus and thickness 0.
      {"material number beyond NMATS", edit(S, 13, "2 1000.0 0.25 0.1"), {34, 40, 42},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 34       ASSOCIATED NUMBER    1       FIRST AT LINE    13",
        " *** DIAGNOSIS BY CHECK2, ERROR 40       ASSOCIATED NUMBER    1",
        " *** DIAGNOSIS BY CHECK2, ERROR 42       ASSOCIATED NUMBER    1"},
       14},
      {"nodal load on node 9", edit(A, 12, "9 0.0 0.0 -10.0 0.0 2.5 0.0"), {35},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 35       ASSOCIATED NUMBER    1       FIRST AT LINE    12"}, 21},
      {"nodal spring on node 0", edit(A, 13, "0 0.0 0.0 500.0 0.0 0.0 0.0"), {35},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 35       ASSOCIATED NUMBER    1       FIRST AT LINE    13"}, 21},
      {"distributed load on element 2", edit(A, 14, "2 0.0 0.0 -1.5 0.0 0.0 0.0"), {36},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 36       ASSOCIATED NUMBER    1       FIRST AT LINE    14"}, 21},
      {"distributed spring on element -1", edit(A, 15, "-1 0.0 0.0 20.0 0.0 0.0 0.0"), {36},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 36       ASSOCIATED NUMBER    1       FIRST AT LINE    15"}, 21},
      {"edge load on element 0", edit(A, 18, "0 2 3 -1.0 -1.0 -1.0"), {36},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 36       ASSOCIATED NUMBER    1       FIRST AT LINE    18"}, 21},
      {"edge load on side 5", edit(A, 18, "1 5 3 -1.0 -1.0 -1.0"), {37},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 37       ASSOCIATED NUMBER    1       FIRST AT LINE    18"}, 21},
      {"edge spring on side 0", edit(A, 19, "1 0 3 10.0 10.0 10.0"), {37},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 37       ASSOCIATED NUMBER    1       FIRST AT LINE    19"}, 21},
      {"edge load on component 7", edit(A, 18, "1 2 7 -1.0 -1.0 -1.0"), {38},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 38       ASSOCIATED NUMBER    1       FIRST AT LINE    18"}, 21},
      {"edge spring on component 0", edit(A, 19, "1 4 0 10.0 10.0 10.0"), {38},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 38       ASSOCIATED NUMBER    1       FIRST AT LINE    19"}, 21},
      // A load or spring in no element is error 51, a pile point error 39.
      {"concentrated load off the plate", edit(A, 16, "3.0 1.0 0.0 0.0 -100.0 0.0 0.0 0.0"), {51},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 51       ASSOCIATED NUMBER    1       FIRST AT LINE    16"}, 21},
      {"concentrated spring off the plate", edit(A, 17, "0.5 -0.5 0.0 0.0 1000.0 0.0 0.0 0.0"), {51},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 51       ASSOCIATED NUMBER    1       FIRST AT LINE    17"}, 21},
      {"pile point off the plate", edit(A, 20, "-1.0 0.5"), {39},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 39       ASSOCIATED NUMBER    1       FIRST AT LINE    20"}, 21},

      // CHECK2: the mesh, the restraints and the materials.
      {"two nodes at one place", edit(S, 10, "5 5 1.0 0.0"), {13},
       {" *** DIAGNOSIS BY CHECK2, ERROR 13       ASSOCIATED NUMBER    1"}, 14},
      // Nodes 1, 2 and 5 at (1, 0): three pairs.
      {"three nodes at one place", edit(edit(S, 7, "2 2 1.0 0.0"), 10, "5 5 1.0 0.0"), {13},
       {" *** DIAGNOSIS BY CHECK2, ERROR 13       ASSOCIATED NUMBER    3"}, 14},
      // -0 is the position 0.
      {"two nodes at one place, one at -0", edit(S, 10, "5 5 1.0 -0.0"), {13},
       {" *** DIAGNOSIS BY CHECK2, ERROR 13       ASSOCIATED NUMBER    1"}, 14},
      // Nodes 5 and 1 at (1, 0), 6 and 3 at (3, 0), beside nodes that share
      // only one coordinate with them: two pairs.
      {"two places of two nodes", edit(edit(S, 10, "5 5 1.0 0.0"), 11, "6 6 3.0 0.0"), {13},
       {" *** DIAGNOSIS BY CHECK2, ERROR 13       ASSOCIATED NUMBER    2"}, 14},
      {"element of material 2", edit(S, 5, "2 2 2 2 3 6 5"), {14},
       {" *** DIAGNOSIS BY CHECK2, ERROR 14       ASSOCIATED NUMBER    1"}, 14},
      // Node 6 then belongs to no element (and is away from the origin).
      {"element node 0", edit(S, 5, "2 2 1 2 3 0 5"), {15, 18, 19},
       {" *** DIAGNOSIS BY CHECK2, ERROR 15       ASSOCIATED NUMBER    1",
        " *** DIAGNOSIS BY CHECK2, ERROR 18       ASSOCIATED NUMBER    1",
        " *** DIAGNOSIS BY CHECK2, ERROR 19       ASSOCIATED NUMBER    1"},
       14},
      {"element node beyond NPOIN", edit(S, 5, "2 2 1 2 3 9 5"), {16, 18, 19},
       {" *** DIAGNOSIS BY CHECK2, ERROR 16       ASSOCIATED NUMBER    1",
        " *** DIAGNOSIS BY CHECK2, ERROR 18       ASSOCIATED NUMBER    1",
        " *** DIAGNOSIS BY CHECK2, ERROR 19       ASSOCIATED NUMBER    1"},
       14},
      {"element node negative", edit(S, 5, "2 2 1 2 3 -6 5"), {16, 18, 19},
       {" *** DIAGNOSIS BY CHECK2, ERROR 16       ASSOCIATED NUMBER    1",
        " *** DIAGNOSIS BY CHECK2, ERROR 18       ASSOCIATED NUMBER    1",
        " *** DIAGNOSIS BY CHECK2, ERROR 19       ASSOCIATED NUMBER    1"},
       14},
      {"node twice in an element", edit(S, 5, "2 2 1 2 3 3 5"), {17, 18, 19},
       {" *** DIAGNOSIS BY CHECK2, ERROR 17       ASSOCIATED NUMBER    1",
        " *** DIAGNOSIS BY CHECK2, ERROR 18       ASSOCIATED NUMBER    1",
        " *** DIAGNOSIS BY CHECK2, ERROR 19       ASSOCIATED NUMBER    1"},
       14},
      // NPOIN 7: node 7 at the origin in no element.
      {"node in no element at the origin", insertAt(edit(S, 2, "7 2 1 4 2 1 0 0 0 0 0 0 0 0 0 0"), 12, "7 7 0.0 0.0"),
       {18}, {" *** DIAGNOSIS BY CHECK2, ERROR 18       ASSOCIATED NUMBER    1"}, 15},
      {"node in no element off the origin",
       insertAt(edit(S, 2, "7 2 1 4 2 1 0 0 0 0 0 0 0 0 0 0"), 12, "7 7 0.5 0.5"), {18, 19},
       {" *** DIAGNOSIS BY CHECK2, ERROR 18       ASSOCIATED NUMBER    1",
        " *** DIAGNOSIS BY CHECK2, ERROR 19       ASSOCIATED NUMBER    1"},
       15},
      {"restraint on a node in no element",
       insertAt(insertAt(edit(S, 2, "7 2 1 4 2 2 0 0 0 0 0 0 0 0 0 0"), 12, "7 7 0.0 0.0"), 14,
                "7 1 1 1 1 1 1 0.0 0.0 0.0 0.0 0.0 0.0"),
       {18, 20},
       {" *** DIAGNOSIS BY CHECK2, ERROR 18       ASSOCIATED NUMBER    1",
        " *** DIAGNOSIS BY CHECK2, ERROR 20       ASSOCIATED NUMBER    1"},
       16},
      {"restraint on node 8", edit(S, 12, "8 1 1 1 1 1 1 0.0 0.0 0.0 0.0 0.0 0.0"), {22},
       {" *** DIAGNOSIS BY CHECK2, ERROR 22       ASSOCIATED NUMBER    1"}, 14},
      {"restraint on node 0", edit(S, 12, "0 1 1 1 1 1 1 0.0 0.0 0.0 0.0 0.0 0.0"), {22},
       {" *** DIAGNOSIS BY CHECK2, ERROR 22       ASSOCIATED NUMBER    1"}, 14},
      {"restraint without a code", edit(S, 12, "1 0 0 0 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0"), {23},
       {" *** DIAGNOSIS BY CHECK2, ERROR 23       ASSOCIATED NUMBER    1"}, 14},
      // Three records on node 1: the second repeats one, the third two.
      {"restraints repeating a node",
       insertAt(insertAt(edit(S, 2, "6 2 1 4 2 3 0 0 0 0 0 0 0 0 0 0"), 13, "1 0 0 1 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0"),
                14, "1 0 0 0 1 0 0 0.0 0.0 0.0 0.0 0.0 0.0"),
       {24}, {" *** DIAGNOSIS BY CHECK2, ERROR 24       ASSOCIATED NUMBER    3"}, 16},
      // Labels, coordinates and codes that the listing or the step data
      // could not show, with the first value and the bound.
      {"node label of 100000", edit(S, 7, "2 100000 2.0 0.0"), {47},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 47       ASSOCIATED NUMBER    1       FIRST AT LINE     7\n"
        "     FIRST NODE LABEL      100000 OUTSIDE -9999 TO 99999, THE I5 FIELDS OF THE STEP DATA"},
       14},
      {"node labels below -9999", edit(edit(S, 9, "4 -10000 1.0 1.0"), 10, "5 -2147483648 2.0 1.0"), {47},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 47       ASSOCIATED NUMBER    2       FIRST AT LINE     9\n"
        "     FIRST NODE LABEL      -10000 OUTSIDE -9999 TO 99999, THE I5 FIELDS OF THE STEP DATA"},
       14},
      {"element label of 100000", edit(S, 5, "2 100000 1 2 3 6 5"), {48},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 48       ASSOCIATED NUMBER    1       FIRST AT LINE     5\n"
        "     FIRST ELEMENT LABEL      100000 OUTSIDE -9999 TO 99999, THE I5 FIELDS OF THE STRESS LISTING"},
       14},
      {"node coordinate of 1E+30", edit(S, 8, "3 3 1.0E30 0.0"), {49},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 49       ASSOCIATED NUMBER    1       FIRST AT LINE     8\n"
        "     FIRST COORDINATE  1.00000E+30 OUTSIDE -9999.9999 TO 9999.9999, THE F10.4 FIELDS OF THE LISTING"},
       14},
      {"node coordinate of -10000", edit(S, 11, "6 6 3.0 -10000.0"), {49},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 49       ASSOCIATED NUMBER    1       FIRST AT LINE    11\n"
        "     FIRST COORDINATE -1.00000E+04 OUTSIDE -9999.9999 TO 9999.9999, THE F10.4 FIELDS OF THE LISTING"},
       14},
      // The point of the concentrated load lies in no element as well.
      {"concentrated load at 1E+30", edit(A, 16, "1.0E30 1.0 0.0 0.0 -100.0 0.0 0.0 0.0"), {49, 51},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 49       ASSOCIATED NUMBER    1       FIRST AT LINE    16\n"
        "     FIRST COORDINATE  1.00000E+30 OUTSIDE -9999.9999 TO 9999.9999, THE F10.4 FIELDS OF THE LISTING",
        " *** DIAGNOSIS BY FEINPUT, ERROR 51       ASSOCIATED NUMBER    1       FIRST AT LINE    16"},
       21},
      {"restraint code of 10", edit(S, 12, "1 1 1 10 1 1 1 0.0 0.0 0.0 0.0 0.0 0.0"), {50},
       {" *** DIAGNOSIS BY FEINPUT, ERROR 50       ASSOCIATED NUMBER    1       FIRST AT LINE    12\n"
        "     FIRST RESTRAINT CODE          10 OUTSIDE 0 TO 9, THE I1 FIELDS OF THE ECHO"},
       14},
      {"zero modulus", edit(S, 13, "1 0.0 0.25 0.1"), {40},
       {" *** DIAGNOSIS BY CHECK2, ERROR 40       ASSOCIATED NUMBER    1"}, 14},
      {"negative modulus", edit(S, 13, "1 -1000.0 0.25 0.1"), {40},
       {" *** DIAGNOSIS BY CHECK2, ERROR 40       ASSOCIATED NUMBER    1"}, 14},
      {"Poisson's ratio 1", edit(S, 13, "1 1000.0 1.0 0.1"), {41},
       {" *** DIAGNOSIS BY CHECK2, ERROR 41       ASSOCIATED NUMBER    1"}, 14},
      {"Poisson's ratio -1", edit(S, 13, "1 1000.0 -1.0 0.1"), {41},
       {" *** DIAGNOSIS BY CHECK2, ERROR 41       ASSOCIATED NUMBER    1"}, 14},
      {"zero thickness", edit(S, 13, "1 1000.0 0.25 0.0"), {42},
       {" *** DIAGNOSIS BY CHECK2, ERROR 42       ASSOCIATED NUMBER    1"}, 14},
  };
  return cases;
}

class BadPlateDeck : public ::testing::TestWithParam<BadDeck> {};

TEST_P(BadPlateDeck, IsDiagnosedListedAndRefused) {
  const BadDeck& b = GetParam();
  const DeckRun run = readDeck(join(b.deck), b.npiles);
  EXPECT_EQ(run.r.status, status::PLATE_DECK_ERROR);
  EXPECT_FALSE(run.r.deck.has_value());
  EXPECT_EQ(errorsOf(run.r), b.errors);

  // The diagnoses, then the post-disaster listing of the rest of the deck
  // in 5X,80A1: five blanks and the line's first 80 columns, blank-padded.
  std::string tail;
  for (const auto& d : b.diagnoses) tail += "\n\n" + d + "\n";
  tail += "\n\n NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS\n\n";
  for (std::size_t i = b.restFrom; i <= b.deck.size(); ++i) {
    std::string card = b.deck[i - 1];
    card.resize(80, ' ');
    tail += "     " + card + "\n";
  }
  ASSERT_GE(run.listing.size(), tail.size()) << run.listing;
  EXPECT_EQ(run.listing.substr(run.listing.size() - tail.size()), tail) << run.listing;
}

INSTANTIATE_TEST_SUITE_P(OnePerError, BadPlateDeck, ::testing::ValuesIn(badDecks()),
                         [](const ::testing::TestParamInfo<BadDeck>& p) {
                           std::string n;
                           for (const char ch : std::string(p.param.name))
                             n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

// CHECK1's diagnoses go to the log as well, each once, before the listing's.
TEST(PlateDeck, ControlErrorsAreDiagnosedInTheLogToo) {
  const DeckRun run = readDeck(join(edit(stripDeck(), 2, "6 2 0 4 0 1 0 0 0 0 0 0 0 0 0 0")), -1, true);
  EXPECT_EQ(run.r.status, status::PLATE_DECK_ERROR);
  EXPECT_EQ(run.log, "\n\n" + c1(8) + "\n\n\n" + c1(10) + "\n");
  // The echo of the control values stands before the diagnoses, and no
  // block is read: the element heading is not written.
  EXPECT_NE(run.listing.find(" NMATS =   0     NPROP =   3     NGAUS =   0"), std::string::npos);
  EXPECT_EQ(run.listing.find("ELEMENT   PROPERTY"), std::string::npos);
}

// A node that belongs to no element is named in the listing before the
// front width.
TEST(PlateDeck, NodeInNoElementIsNamed) {
  const DeckRun run = readDeck(join(insertAt(edit(stripDeck(), 2, "7 2 1 4 2 1 0 0 0 0 0 0 0 0 0 0"), 12, "7 7 0.0 0.0")));
  EXPECT_NE(run.listing.find("\n CHECK WHY NODE   7 NEVER APPEARS\n\n\n MAXIMUM FRONTWIDTH ENCOUNTERED =   24\n"),
            std::string::npos)
      << run.listing;
}

// A strip of 502 4-node cells whose elements take the odd cells first and
// then the even ones: every node shared by two cells stays in the front
// from the first pass to the second.  Cell c spans node columns c - 1 and
// c (two nodes each); after the odd cells 1, 3, ..., 501 (element 251)
// columns 0..501 have entered (1004 nodes) and only column 0, in cell 1
// alone, has left: 1002 nodes of 6 variables, a front of 6012 > 6000.
TEST(PlateDeck, FrontBeyondItsCapacityIsADeckError) {
  const int cells = 502, columns = cells + 1;
  std::vector<std::string> deck = {"WIDE FRONT", std::to_string(2 * columns) + " " + std::to_string(cells) +
                                                    " 1 4 2 0 0 0 0 0 0 0 0 0 0 0",
                                   "0.5 0.0 1.0 0.1 10 0.0"};
  // Node of column i: bottom 2i + 1, top 2i + 2.
  std::vector<int> order;
  for (int c = 1; c <= cells; c += 2) order.push_back(c);
  for (int c = 2; c <= cells; c += 2) order.push_back(c);
  for (int e = 1; e <= cells; ++e) {
    const int c = order[static_cast<std::size_t>(e - 1)], a = c - 1, b = c;
    deck.push_back(std::to_string(e) + " " + std::to_string(e) + " 1 " + std::to_string(2 * a + 1) + " " +
                   std::to_string(2 * b + 1) + " " + std::to_string(2 * b + 2) + " " + std::to_string(2 * a + 2));
  }
  for (int i = 0; i < columns; ++i) {
    deck.push_back(std::to_string(2 * i + 1) + " 1 " + std::to_string(i) + ".0 0.0");
    deck.push_back(std::to_string(2 * i + 2) + " 1 " + std::to_string(i) + ".0 1.0");
  }
  deck.push_back("1 1000.0 0.25 0.1");
  const DeckRun run = readDeck(join(deck));
  EXPECT_EQ(run.r.status, status::PLATE_DECK_ERROR);
  EXPECT_EQ(errorsOf(run.r), std::set<int>{43});
  EXPECT_NE(run.listing.find("\n\n MAXIMUM FRONTWIDTH ENCOUNTERED = 6012\n"
                             "\n\n *** DIAGNOSIS BY CHECK2, ERROR 43       ASSOCIATED NUMBER    1\n"),
            std::string::npos);
}

// A front above 60 variables raises the front limit to the width plus one.
// A strip of 7 4-node cells whose elements take the cells in the order 1,
// 3, 5, 7, 2, 4, 6: after the four odd cells, node columns 0..7 have
// entered (16 nodes) and column 0, in cell 1 alone, has left: 14 nodes,
// 84 variables.  No later element brings a new node, so the maximum is 84
// and MAXFRONT 85.
TEST(PlateDeck, WideFrontRaisesTheFrontLimit) {
  const int cells = 7, columns = cells + 1;
  std::vector<std::string> deck = {"FRONT LIMIT", std::to_string(2 * columns) + " " + std::to_string(cells) +
                                                     " 1 4 2 0 0 0 0 0 0 0 0 0 0 0",
                                   "0.5 0.0 1.0 0.1 10 0.0"};
  const int order[] = {1, 3, 5, 7, 2, 4, 6};
  for (int e = 1; e <= cells; ++e) {
    const int c = order[e - 1], a = c - 1, b = c;
    deck.push_back(std::to_string(e) + " " + std::to_string(e) + " 1 " + std::to_string(2 * a + 1) + " " +
                   std::to_string(2 * b + 1) + " " + std::to_string(2 * b + 2) + " " + std::to_string(2 * a + 2));
  }
  for (int i = 0; i < columns; ++i) {
    deck.push_back(std::to_string(2 * i + 1) + " 1 " + std::to_string(i) + ".0 0.0");
    deck.push_back(std::to_string(2 * i + 2) + " 1 " + std::to_string(i) + ".0 1.0");
  }
  deck.push_back("1 1000.0 0.25 0.1");
  const DeckRun run = readDeck(join(deck));
  ASSERT_EQ(run.r.status, 0) << run.listing;
  EXPECT_EQ(run.r.frontwidth, 84);
  EXPECT_EQ(run.r.maxfront, 85);
}

// A deck that fails leaves nothing behind: the next deck on the same files
// is read as if it came first.
TEST(PlateDeck, ARefusedDeckDoesNotAffectTheNext) {
  quorl::test::TempDir dir;
  platform::FileUnits io;
  ASSERT_TRUE(io.open(plateunit::LISTING, (dir / "bad").string()));
  const DeckRead bad = readPlateDeck(io, join(edit(kDeckA, 12, "9 0.0 0.0 -10.0 0.0 2.5 0.0")));
  EXPECT_EQ(bad.status, status::PLATE_DECK_ERROR);
  io.close(plateunit::LISTING);
  ASSERT_TRUE(io.open(plateunit::LISTING, (dir / "good").string()));
  const DeckRead good = readPlateDeck(io, join(kDeckA));
  io.close(plateunit::LISTING);
  EXPECT_EQ(good.status, 0);
  EXPECT_TRUE(errorsOf(good).empty());
  EXPECT_EQ(quorl::test::readFile(dir / "good"), echoOfDeckA());
}

// With the piles off, pile points beyond the pile count are only points.
TEST(PlateDeck, PilePointsBeyondThePilesWithoutPilesAreAccepted) {
  const DeckRun run = readDeck(join(kDeckA), 0);
  EXPECT_EQ(run.r.status, 0) << run.listing;
}

// A listing that cannot be written is reported.
TEST(PlateDeck, UnconnectedListingIsReported) {
  platform::FileUnits io;
  const DeckRead r = readPlateDeck(io, join(kDeckA));
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.listingWritten);
}

}  // namespace
}  // namespace quorl::plate
