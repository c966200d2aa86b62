// A three-dimensional job with a flexible cap run through the built
// library's export: four vertical pinned piles at (Y, Z) = (+-d, +-d),
// d = 1, on the linear axial curve k = 1e5 (TABLE H), under a 3 x 3 x 1
// cap meshed with 4 x 4 elements.  Load case 1 puts P = 1000 on the
// centre, load case 2 the moment M = 400 about Z.
//
// The plate trace ends each analysis with the final pile heads ("DD2", the
// head displacement in global axes, after the record " ITER = n" and the
// pile number).  By symmetry each pile carries P / 4, so its head goes
// down X = P / (4 k) = 2.5e-3 whatever the plate's stiffness; under the
// moment a nearly rigid plate (E x 1e4) gives the rigid cap's heads,
// X = -+M / (4 d k) = -+1e-3 at Y = +-d, which the same job with a rigid cap
// prints in its pile-top tables.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/entry_job.hpp"
#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace {

using quorl::test::Export;
constexpr auto entry = quorl::test::libraryEntry;

// The job with the flexible-cap option iflex (0: a rigid cap) and the
// plate's modulus E.
std::string job(int iflex, const std::string& E = "3.0E7") {
  std::string s =
      "FOUR VERTICAL PILES UNDER A FLEXIBLE CAP\n"
      "SI UNITS - LINEAR AXIAL CURVES\n"
      "OPTIONS\n"
      "2 3 0 " + std::to_string(iflex) + " 0 1 0 0 0 0 0 0 0 0 0 0\n"
      "PILE CAP\n"
      "3.0 3.0 1.0\n";
  if (iflex > 0) s += "0.0 0.0 4 4 " + E + " 0.2\n";
  s += "LOAD CASES\n2 0 0 0 0\n";
  for (const char* load : {"1000.0 0.0 0.0", "0.0 0.0 400.0"})
    s += std::string(
             "1 0 0 1 1 100 100\n"
             "0.000001 0.000001 1.0 0.1\n"
             "A LOAD CASE\n"
             "0 0 0 0 0 0 0 0\n"
             "2 1 1.0 0 0.0 0.0 0 0\n"
             "0\n"
             "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
             "1\n") +
         load + " 0.0 0.0 0.0 0.0 0.0 0.0  FX FY MZ FZ MY MX X Y Z\n0\n0\n";
  s += "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n0\nPILE GROUP\n4\n";
  for (const char* yz : {"-1.0 -1.0", "-1.0 1.0", "1.0 -1.0", "1.0 1.0"})
    s += std::string("1 1 1 0 1 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 ") + yz + " 0.0 90.0 0.0\n";
  s += "PILE PROPERTIES\n1\n1 1\n40 10.0 1\n0.0 10.0 1 200000000.0 0 0\n"
       "CROSS SECTIONS\n1\n1 1 1\n'PIPE 610 X 16'\n0.610 0.578 0.0 0.0 0.0 0.0 0.0 0.0\n"
       "77000000.0 0.029858 0.0013178 0.0013178 0.0 202943.0 2004.6 3179.8 0.0 0\n"
       "SOIL LAYERS\n1\n1 4\n0.0 25.0\n2 9\n"
       "9.5 0.0 32.0 16300.0 0.0 0.0 0.0 0.0 0.0\n9.5 0.0 34.0 16300.0 0.0 0.0 0.0 0.0 0.0\n"
       "AXIAL CURVES\n1\n1 3\n-100000.0 -1.0\n0.0 0.0\n100000.0 1.0\n";
  return s;
}

std::vector<double> numbersOf(const std::string& s) {
  std::vector<double> v;
  std::istringstream in(s);
  for (double x; in >> x;) v.push_back(x);
  return v;
}

using Heads = std::vector<std::array<double, 6>>;  // per pile, in pile order

// The final heads of every analysis from the plate trace.
std::vector<Heads> traceHeads(const std::string& trace) {
  std::vector<Heads> out;
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    // The pile results' record: " ITER = n" (the iteration's own carries
    // the step as well).
    if (line.rfind(" ITER = ", 0) != 0 || numbersOf(line.substr(8)).size() != 1) continue;
    Heads h;
    for (int p = 1; p <= 4; ++p) {
      std::string number, ddd, dd2;
      std::getline(in, number);
      std::getline(in, ddd);
      std::getline(in, dd2);
      EXPECT_EQ(number, " " + std::to_string(p));
      EXPECT_EQ(dd2.substr(0, 5), "DD2  ");
      const std::vector<double> v = numbersOf(dd2.substr(5));
      EXPECT_EQ(v.size(), 6u);
      std::array<double, 6> a{};
      std::copy_n(v.begin(), std::min<std::size_t>(6, v.size()), a.begin());
      h.push_back(a);
    }
    out.push_back(h);
  }
  return out;
}

// The pile-top displacements in global axes of every analysis of a rigid
// cap, from the pile tables of the results file.
std::vector<Heads> reportHeads(const std::string& results) {
  std::vector<Heads> out;
  std::istringstream in(results);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("DISP. X, ") == std::string::npos) continue;
    std::getline(in, line);
    if (out.empty() || out.back().size() == 4) out.emplace_back();
    const std::vector<double> v = numbersOf(line);
    EXPECT_EQ(v.size(), 6u) << line;
    std::array<double, 6> a{};
    std::copy_n(v.begin(), std::min<std::size_t>(6, v.size()), a.begin());
    out.back().push_back(a);
  }
  return out;
}

class FlexibleCap : public quorl::test::EntryJob<::testing::Test> {
 protected:
  bool exists(const std::string& n) { return std::filesystem::exists(dir / n); }
};

TEST_F(FlexibleCap, EachAnalysisRunsItsOwnPlate) {
  ASSERT_EQ(run(job(1)), 0) << file("job.run");
  const std::vector<Heads> heads = traceHeads(file("job.plate.trc"));
  ASSERT_EQ(heads.size(), 2u);
  for (const auto& h : heads[0]) {
    EXPECT_NEAR(h[0], 2.5e-3, 1e-8);  // P / (4 k)
    EXPECT_NEAR(h[1], 0.0, 1e-12);
    EXPECT_NEAR(h[2], 0.0, 1e-12);
  }
  // Under the moment the piles at Y = -d go down, those at +d up.
  for (int p = 0; p < 4; ++p) EXPECT_NEAR(heads[1][static_cast<std::size_t>(p)][0], p < 2 ? 1e-3 : -1e-3, 2e-5) << p;

  // Two analyses, two listings, each with its own decks.
  for (const char* a : {"LC001", "LC002"})
    for (const char* ext : {".dat", ".key", ".lst", ".stp", ".log"})
      EXPECT_TRUE(exists(std::string("job.") + a + ".plate" + ext)) << a << ext;
  EXPECT_NE(file("job.LC001.plate.lst"), file("job.LC002.plate.lst"));
  EXPECT_NE(file("job.LC001.plate.stp").find("END_STEP_DATA"), std::string::npos);
  // The headings of the plate path, no rigid-cap tables.
  const std::string out = file("job.out");
  std::size_t n = 0;
  for (std::size_t at = out.find("* TABLE I *   COMPUTATION ON INDIVIDUAL PILE"); at != std::string::npos;
       at = out.find("* TABLE I *", at + 1))
    ++n;
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(out.find("* TABLE M *"), std::string::npos);
  EXPECT_NE(file("job.plt").find("\n 0\n 4 1 2\n 0\n 4 1 2\n"), std::string::npos);

  // A deck edited by hand is not read back: the second run analyses its
  // own loads again and writes the deck anew.
  const std::string listing = file("job.LC001.plate.lst");
  const std::string deck = file("job.LC001.plate.dat");
  quorl::test::writeFile(dir / "job.LC001.plate.dat", "AN EDITED DECK\n");
  ASSERT_EQ(run(job(1)), 0);
  EXPECT_EQ(file("job.LC001.plate.lst"), listing);
  EXPECT_EQ(file("job.LC001.plate.dat"), deck);
}

TEST_F(FlexibleCap, NearlyRigidPlateGivesTheRigidCapsHeads) {
  ASSERT_EQ(run(job(0)), 0) << file("job.run");
  const std::vector<Heads> rigid = reportHeads(file("job.out"));
  ASSERT_EQ(run(job(1, "3.0E11")), 0) << file("job.run");
  const std::vector<Heads> plate = traceHeads(file("job.plate.trc"));
  ASSERT_EQ(rigid.size(), 2u);
  ASSERT_EQ(plate.size(), 2u);
  const double d = 1.0;
  for (std::size_t a = 0; a < 2; ++a) {
    double scale = 0.0;
    for (const auto& h : rigid[a]) scale = std::max(scale, std::fabs(h[0]));
    for (std::size_t p = 0; p < 4; ++p)
      for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(plate[a][p][k], rigid[a][p][k], 0.01 * (k < 3 ? scale : scale / d))
            << "analysis " << a + 1 << " pile " << p + 1 << " component " << k + 1;
  }
  for (std::size_t p = 0; p < 4; ++p) EXPECT_NEAR(rigid[1][p][0], p < 2 ? 1e-3 : -1e-3, 1e-8);  // M / (4 d k)
}

// The job's files named with their folder, the engine started from another
// folder: every plate file lands in the job folder, none where the engine
// runs.
TEST_F(FlexibleCap, RunFromElsewhereWritesIntoTheJobFolderOnly) {
  quorl::test::TempDir elsewhere;
  auto names = quorl::test::namesFor("job");
  for (std::size_t r = 4; r < names.size(); ++r) names[r] = (dir / names[r]).string();
  quorl::test::writeFile(dir / "job.inp", job(1));
  quorl::test::writeFile(elsewhere / "Names.dat", quorl::test::namesText(names));
  const auto before = quorl::test::snapshot(elsewhere.path());
  {
    quorl::test::WorkingDir cwd{elsewhere.path()};
    ASSERT_EQ(IQUORL(2), 0) << file("job.run");
  }
  EXPECT_EQ(quorl::test::snapshot(elsewhere.path()), before);
  for (const char* f : {"job.LC001.plate.lst", "job.LC002.plate.dat", "job.plate.trc"}) EXPECT_TRUE(exists(f)) << f;
}

// A pile outside the cap has its pile point in no element: the generated
// deck fails its checks, and the first analysis ends the run with the
// plate's status, the diagnosis in the plate listing.
TEST_F(FlexibleCap, PileOutsideTheCapEndsTheRun) {
  std::string input = job(1);
  const std::string last = "0.0 1.0 1.0 0.0 90.0 0.0\n";
  input.replace(input.find(last), last.size(), "0.0 1.0 2.0 0.0 90.0 0.0\n");
  EXPECT_EQ(run(input), 51);
  EXPECT_NE(file("job.run").find("     THE PLATE DATA DECK OF THE FLEXIBLE CAP\n     FAILED ITS CHECKS, SEE THE PLATE LISTING\n"),
            std::string::npos)
      << file("job.run");
  EXPECT_NE(file("job.LC001.plate.lst").find("NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS"), std::string::npos);
  EXPECT_FALSE(exists("job.LC002.plate.dat"));
}

// IFLEXCAP 2 writes the decks of every analysis and analyses nothing: the
// same decks as a plate run writes.
TEST_F(FlexibleCap, OptionTwoWritesTheDecksOnly) {
  ASSERT_EQ(run(job(1)), 0);
  const std::string deck = file("job.LC002.plate.dat"), keywords = file("job.LC002.plate.key");
  std::filesystem::remove_all(dir.path());
  std::filesystem::create_directories(dir.path());
  ASSERT_EQ(run(job(2)), 0) << file("job.run");
  EXPECT_EQ(file("job.LC002.plate.dat"), deck);
  EXPECT_EQ(file("job.LC002.plate.key"), keywords);
  EXPECT_TRUE(exists("job.LC001.plate.dat"));
  for (const char* f : {"job.LC001.plate.lst", "job.LC001.plate.stp", "job.LC001.plate.log", "job.plate.trc"})
    EXPECT_FALSE(exists(f)) << f;
  EXPECT_EQ(file("job.out").find("* TABLE I *"), std::string::npos);
  EXPECT_EQ(file("job.plt").find("\n 4 1 2\n"), std::string::npos);
}

// A stop request during the plate run of a large cap: 30 x 30 meshed with
// 50 x 50 elements (7701 nodes, a front of 636 variables), whose Newton
// iteration takes seconds, most of them in the frontal solution; one load
// case.  The front end writes 1 into the stop-request file a second and a
// half after the plate deck has been written (the plate run then reads and
// checks it and begins its first iteration); the run ends with the status 4
// inside that first iteration: the log holds the step but no iteration's
// norms.  The plate polls the request every 0.1 s; the bound on the time
// from the request to the return is kept coarse (3 s, against about 4 s an
// iteration takes in a plain build and much more under the sanitizers), so
// that a machine loaded by the rest of the suite does not fail it, while
// the log shows where the run stopped whatever the load.
TEST_F(FlexibleCap, StopDuringTheFrontalSolutionOfALargeCapTakesEffectInsideTheFirstIteration) {
  std::string input = job(1);
  const auto replace = [&input](const std::string& from, const std::string& to) {
    ASSERT_NE(input.find(from), std::string::npos) << from;
    input.replace(input.find(from), from.size(), to);
  };
  replace("3.0 3.0 1.0\n0.0 0.0 4 4 ", "30.0 30.0 1.0\n0.0 0.0 50 50 ");
  replace("LOAD CASES\n2 ", "LOAD CASES\n1 ");
  const std::size_t second = input.find("1 0 0 1 1 100 100", input.find("1 0 0 1 1 100 100") + 1);
  ASSERT_NE(second, std::string::npos);
  input.erase(second, input.find("LOAD COMBINATIONS") - second);
  quorl::test::WorkingDir cwd{dir.path()};
  quorl::test::writeJob(dir.path(), "job", input);

  using Clock = std::chrono::steady_clock;
  std::atomic<bool> done{false};
  std::int32_t status = -1;
  Clock::time_point returned{};
  std::thread engine([&] {
    status = IQUORL(2);
    returned = Clock::now();
    done = true;
  });
  const auto patience = Clock::now() + std::chrono::minutes(5);
  while (!done && Clock::now() < patience && !exists("job.LC001.plate.dat"))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const bool running = !done;
  const Clock::time_point asked = Clock::now();
  quorl::test::writeFile(dir / "job.stop", "1\n");
  engine.join();

  ASSERT_TRUE(running) << file("job.run");
  EXPECT_EQ(status, 4) << file("job.run");
  EXPECT_LT(std::chrono::duration<double>(returned - asked).count(), 3.0);
  const std::string log = file("job.LC001.plate.log");
  EXPECT_NE(log.find("STEP     1"), std::string::npos) << log;
  EXPECT_EQ(log.find("ITER ="), std::string::npos) << log;
}

}  // namespace

// A plate run on piles past their capacity and on a plate that nothing
// holds some way, run as the jobs stand in tests/data/inputs/flexcap:
//   - the 8-pile pier near its piles' capacity: the tangent of the piles
//     turns, a pivot turns negative and the step that would pass the
//     capacity does not converge; the increment 0.25 is halved until it
//     falls below the least (0.01), past nine tenths of the load (0.9219
//     in the run that this snapshot was taken from), and the run itself
//     goes on with the status 0 of a run whose analysis failed;
//   - the same pier with a cap iteration limit of 3 (four iterations an
//     attempt): the halved increments fall below the least sooner, past
//     two thirds of the load (0.6719 in that run);
//   - one pinned pile under the cap: the tilts about its head are held by
//     nothing, a step converges only by the floor on the residual, and the
//     run ends with the singular status instead of taking that step;
//   - the example cap stepped by 0.1 (least increment 0.001) in every
//     analysis: the drilling rotations held by positive springs, every
//     analysis reaches the full load without a halved step (with negative
//     shares at the element corners its first load case stalled at 0.30).
struct PlateRunCase {
  const char* name;
  const char* input;
  std::string from, to;  // a change of the job (none when from is empty)
  int status;
  const char* lastLevel;  // the TIME of the last converged step, or "" for none
  bool leastIncrement;
  const char* listingHolds;
};

class PlateRuns : public quorl::test::EntryJob<::testing::TestWithParam<PlateRunCase>> {};

TEST_P(PlateRuns, EndAsTheStepRulesSay) {
  const PlateRunCase& k = GetParam();
  const std::string name = k.input;
  std::string input = quorl::test::readFile(
      name.starts_with("examples/") ? std::filesystem::path(QUORL_EXAMPLES_DIR) / name.substr(9)
                                    : std::filesystem::path(QUORL_TEST_DATA_DIR) / "inputs/flexcap" / name);
  if (!k.from.empty()) {
    ASSERT_NE(input.find(k.from), std::string::npos) << k.from;
    for (std::size_t p = input.find(k.from); p != std::string::npos; p = input.find(k.from, p + k.to.size()))
      input.replace(p, k.from.size(), k.to);
  }
  ASSERT_EQ(run(input), k.status) << file("job.run");
  const std::string listing = file("job.LC001.plate.lst"), log = file("job.LC001.plate.log");
  std::string last;
  for (std::size_t p = listing.find("   STEP = "); p != std::string::npos; p = listing.find("   STEP = ", p + 1))
    last = listing.substr(p + 23, 10);
  EXPECT_EQ(last, k.lastLevel);
  EXPECT_EQ(log.find("error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED") != std::string::npos, k.leastIncrement);
  EXPECT_NE(listing.find(k.listingHolds), std::string::npos) << k.listingHolds;
}

INSTANTIATE_TEST_SUITE_P(
    FlexibleCap, PlateRuns,
    ::testing::Values(PlateRunCase{"overloaded", "overloaded_pier_8.inp", "", "", 0, "    0.9219", true,
                                   "MAXIMUM STRESSES"},
                      PlateRunCase{"iterationLimit3", "overloaded_pier_8.inp", "1 0 0 1 1 100 100\n",
                                   "1 0 0 1 1 3 100\n", 0, "    0.6719", true, "MAXIMUM STRESSES"},
                      PlateRunCase{"exampleSteppedByATenth", "examples/flexible_cap_3d.inp",
                                   "1.0 0.1  tolerances", "0.1 0.001  tolerances", 0, "    1.0000", false,
                                   "   STEP =   10   TIME =    1.0000"},
                      PlateRunCase{"onePinnedPile", "single_pinned_pile.inp", "", "", 52, "", false,
                                   "IN THE CONVERGING ITERATION OF STEP     1: THE PLATE IS NOT HELD THAT WAY"}),
    [](const ::testing::TestParamInfo<PlateRunCase>& i) { return std::string(i.param.name); });
