// The rigid-cap solutions converge at every first load increment a user
// may ask, through the exported entry as the front end calls it: two- and
// three-dimensional jobs (the two examples, a sand group with battered
// rows, a soft-clay group with battered piles, caps embedded in soft clay
// under the load model and on soil springs; English and SI units; pile
// tolerances from 1e-4 to 1e-8 of the job's length unit), each run with
// its first increment FACINC at 1, 0.5, 0.25, 0.1, 0.05, 0.02 and 0.01.
//
// Every analysis completes, and its cap displacements are those of the
// single step at the full load: the static soil curves hold no history,
// so the equilibrium at the full load does not depend on the path to it.
// "The same" is within what the pile solutions resolve, TOLPILE for the
// translations and TOLPILE over the farthest pile head for the rotations,
// plus the rounding of the six printed digits of the cap summary.  The
// Newton iterations per load step stay few.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace {

using Export = std::int32_t (*)(std::int32_t);

Export entry() {
  static void* handle = ::dlopen(QUORL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  return handle ? reinterpret_cast<Export>(::dlsym(handle, "IQUORL")) : nullptr;
}

struct JobCase {
  const char* name;
  const char* path;    // the input file
  double tolpile;      // the pile tolerance of its cases
  double lever;        // the farthest pile head from the origin
  int dofs;            // 3 in two dimensions, 6 in three
};

std::string examples(const char* f) { return std::string(QUORL_EXAMPLES_DIR) + "/" + f; }
std::string inputs(const char* f) { return std::string(QUORL_TEST_DATA_DIR) + "/inputs/convergence/" + f; }

const std::string kTwoPiles = examples("two_piles_2d.inp"), kFourPiles = examples("four_piles_3d.inp"),
                  kSand = inputs("sand_2d_si.inp"), kSoftClay = inputs("softclay_3d_en.inp"),
                  kEmbedded2D = inputs("embedded_2d_en.inp"), kEmbedded3D = inputs("embedded_3d_si.inp");

// The input with the first increment of every case and combination set to
// `facinc` (the least increment kept) and, when threads > 0, that thread
// count requested.
std::string edited(const std::string& text, const std::string& facinc, int threads) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) {
    std::istringstream v(line);
    if (line.find("tolerances - load factors") != std::string::npos) {
      std::string tolcap, tolpile, first, least;
      v >> tolcap >> tolpile >> first >> least;
      line = tolcap + " " + tolpile + " " + facinc + " " + least + "  tolerances - load factors";
    } else if (threads > 0 && line.find("iteration limits") != std::string::npos) {
      int a = 0, b = 0, n = 0, c = 0, d = 0, e = 0, f = 0;
      v >> a >> b >> n >> c >> d >> e >> f;
      std::ostringstream o;
      o << a << " " << b << " " << threads << " " << c << " " << d << " " << e << " " << f << "  iteration limits";
      line = o.str();
    }
    out += line + "\n";
  }
  return out;
}

struct JobRun {
  std::int32_t status = -1;
  std::vector<std::string> statusLines;     // the numbered line of every analysis
  std::vector<std::vector<double>> U;       // cap displacements per analysis
  int steps = 0, iterations = 0;
  std::map<std::string, std::string> files;  // every report, timing lines masked
};

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The lines that differ from run to run: the date and time, the timing
// report and the thread count.
std::string masked(const std::string& text) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line))
    if (line.find("Date:") == std::string::npos && line.find("Execution Time") == std::string::npos &&
        line.find("Number Processors") == std::string::npos && line.find(" processing :") == std::string::npos)
      out += line + "\n";
  return out;
}

JobRun runJob(const JobCase& c, const std::string& facinc, int threads = 0) {
  JobRun r;
  quorl::test::TempDir dir;
  quorl::test::WorkingDir cwd(dir.path());
  quorl::test::writeJob(dir.path(), "job", edited(quorl::test::readFile(c.path), facinc, threads));
  r.status = entry()(2);
  std::istringstream sta(quorl::test::readFile(dir / "job.sta"));
  for (std::string line; std::getline(sta, line);)
    if (line.size() > 5 && line[4] >= '0' && line[4] <= '9' && line.find_first_not_of(' ') == 4)
      r.statusLines.push_back(line.substr(4));
  const std::string summary = quorl::test::readFile(dir / "job.csum");
  const std::string head = "DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN";
  for (auto at = summary.find(head); at != std::string::npos; at = summary.find(head, at + 1)) {
    // The first line of numbers after the heading and its labels.
    std::istringstream block(summary.substr(at));
    std::vector<double> u;
    for (std::string line; u.empty() && std::getline(block, line);) {
      std::istringstream values(line);
      for (double x; values >> x;) u.push_back(x);
    }
    r.U.push_back(u);
  }
  const std::string log = quorl::test::readFile(dir / "job.run");
  r.steps = count(log, "     STEP ");
  r.iterations = count(log, "     ITERATION ");
  for (const auto& [name, text] : quorl::test::snapshot(dir.path()))
    if (name.find(".prog") == std::string::npos && name.find(".inp") == std::string::npos) r.files[name] = masked(text);
  return r;
}

class Convergence : public ::testing::TestWithParam<JobCase> {
 protected:
  void SetUp() override { ASSERT_NE(entry(), nullptr) << ::dlerror(); }
};

TEST_P(Convergence, EveryIncrementCompletesWithTheResultOfOneStep) {
  const JobCase& c = GetParam();
  const JobRun one = runJob(c, "1.0", 1);
  ASSERT_EQ(one.status, 0);
  ASSERT_FALSE(one.U.empty());
  for (const auto& line : one.statusLines) EXPECT_EQ(line, "1 ANALYSIS COMPLETED");
  for (const char* facinc : {"0.5", "0.25", "0.1", "0.05", "0.02", "0.01"}) {
    SCOPED_TRACE(std::string("FACINC ") + facinc);
    const JobRun r = runJob(c, facinc, 1);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.statusLines.size(), one.statusLines.size());
    for (const auto& line : r.statusLines) EXPECT_EQ(line, "1 ANALYSIS COMPLETED");
    ASSERT_EQ(r.U.size(), one.U.size());
    for (std::size_t a = 0; a < r.U.size(); ++a) {
      ASSERT_EQ(r.U[a].size(), static_cast<std::size_t>(c.dofs));
      const int translations = c.dofs == 3 ? 2 : 3;
      for (int k = 0; k < c.dofs; ++k) {
        const double u = r.U[a][k], u1 = one.U[a][k];
        const double reach = (k < translations ? c.tolpile : c.tolpile / c.lever) + 1e-5 * std::fabs(u1);
        EXPECT_NEAR(u, u1, reach) << "analysis " << a + 1 << ", component " << k + 1;
      }
    }
    // The steps the increment asks for, every one accepted at its first
    // attempt, each in no more iterations than the single step takes.  The
    // fractions by the stepping rule: T grows by the increment, and a T
    // beyond 1 while the fraction reached is below 1 is shortened to 1
    // (ten increments of 0.1 reach 0.9999999999999999, and an eleventh step
    // ends at 1).
    const int analyses = static_cast<int>(r.statusLines.size());
    int stepsPerAnalysis = 0;
    for (double T = std::stod(facinc), DT = T, reached = 0.0; T <= 1.0; ++stepsPerAnalysis) {
      reached = T;
      T += DT;
      if (T > 1.0 && reached < 1.0) T = 1.0;
    }
    EXPECT_EQ(r.steps, analyses * stepsPerAnalysis);
    const double perStep = static_cast<double>(r.iterations) / r.steps;
    EXPECT_LE(perStep, static_cast<double>(one.iterations) / one.steps + 1.0)
        << r.iterations << " iterations in " << r.steps << " steps";
  }
}

// Where the damping of the increments works (small increments of a cap on
// soil springs in soft clay), the reports are the same at 1 and at 8
// threads.
TEST(ConvergenceThreads, SameReportsAtOneAndEightThreads) {
  ASSERT_NE(entry(), nullptr) << ::dlerror();
  const JobCase c{"embedded_3d_si", kEmbedded3D.c_str(), 1e-8, 2.078, 6};
  const JobRun a = runJob(c, "0.05", 1), b = runJob(c, "0.05", 8);
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(a.files.size(), b.files.size());
  for (const auto& [name, text] : a.files) {
    const auto other = b.files.find(name);
    ASSERT_NE(other, b.files.end()) << name;
    EXPECT_TRUE(text == other->second) << name << " differs between 1 and 8 threads";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, Convergence,
    ::testing::Values(JobCase{"two_piles_2d", kTwoPiles.c_str(), 1e-5, 36.0, 3},
                      JobCase{"four_piles_3d", kFourPiles.c_str(), 1e-6, 1.697, 6},
                      JobCase{"sand_2d_si", kSand.c_str(), 1e-4, 1.2, 3},
                      JobCase{"softclay_3d_en", kSoftClay.c_str(), 1e-7, 59.39, 6},
                      JobCase{"embedded_2d_en", kEmbedded2D.c_str(), 1e-6, 50.91, 3},
                      JobCase{"embedded_3d_si", kEmbedded3D.c_str(), 1e-8, 2.078, 6}),
    [](const ::testing::TestParamInfo<JobCase>& i) { return std::string(i.param.name); });

}  // namespace
