// Whole reports of the reference jobs (tests/data/reports/jobs.txt) through
// the exported entry as the front end calls it, at 1 and at 8 threads:
// every file a job writes is compared byte for byte with the one stored
// under tests/data/reports/JOB/, the lines of the date, the time and the
// timing report masked.  The stored reports are regression snapshots, the
// engine's own output after a reviewed change, not proofs: each job's
// values that hand work or physics give (equilibrium of the pile-top forces
// with the cap load, closed forms of linear springs and of the long beam on
// an elastic foundation, prescribed movements, symmetry) are asserted on
// their own on the fresh run.
//
// QUORL_UPDATE_REFERENCE=1 in the environment writes the snapshots of the
// jobs run instead of comparing them (tests/data/reports/regenerate.sh).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/job_folder.hpp"
#include "support/report_tables.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using quorl::test::Analysis;
using quorl::test::Row;
using quorl::test::analyses;
using quorl::test::expectEquilibrium;
using quorl::test::linesOf;
using quorl::test::numbersOf;
using quorl::test::pileRows;
using Export = std::int32_t (*)(std::int32_t);
using Files = std::map<std::string, std::string>;

Export entry() {
  static void* handle = ::dlopen(QUORL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  return handle ? reinterpret_cast<Export>(::dlsym(handle, "IQUORL")) : nullptr;
}

const fs::path kSource = QUORL_SOURCE_DIR;
const fs::path kReports = kSource / "tests" / "data" / "reports";

struct Job {
  std::string name;
  fs::path input;
};

std::vector<Job> jobs() {
  std::vector<Job> v;
  std::istringstream in(quorl::test::readFile(kReports / "jobs.txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream w(line);
    Job j;
    std::string path;
    w >> j.name >> path;
    j.input = kSource / path;
    v.push_back(j);
  }
  return v;
}

bool updating() {
  const char* u = std::getenv("QUORL_UPDATE_REFERENCE");
  return u != nullptr && std::string(u) == "1";
}

// The input with the thread count of every case and combination (the
// third integer of the control line that ends with "iteration limits") set
// to `threads`; `edits` counts the lines changed.
std::string withThreads(const std::string& text, int threads, int& edits) {
  std::istringstream in(text);
  std::string out, line;
  edits = 0;
  while (std::getline(in, line)) {
    const auto at = line.find("iteration limits");
    if (at != std::string::npos) {
      std::istringstream v(line);
      std::array<int, 7> c{};
      for (int& x : c) v >> x;
      std::ostringstream o;
      o << c[0] << " " << c[1] << " " << threads;
      for (int k = 3; k < 7; ++k) o << " " << c[k];
      line = o.str() + "  " + line.substr(at);
      ++edits;
    }
    out += line + "\n";
  }
  return out;
}

bool isBinary(const std::string& content) { return content.find('\0') != std::string::npos; }

// The lines that differ from run to run and from machine to machine: the
// date and time of the analysis, and the timing report (times, the thread
// and processor counts).  The label stays, the value is masked.
std::string masked(const std::string& text) {
  if (isBinary(text)) return text;
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool lastHasNewline = end != std::string::npos;
    if (!lastHasNewline) end = text.size();
    std::string line = text.substr(start, end - start);
    for (const char* label : {"Date:", "Execution Time", "Number Processors", "Serial processing",
                              "Paral. processing", "Print. processing"}) {
      const auto at = line.find(label);
      if (at == std::string::npos) continue;
      const auto colon = line.find(':', at);
      line = line.substr(0, colon == std::string::npos ? at + std::string(label).size() : colon + 1) + " <masked>";
      break;
    }
    out += line;
    if (lastHasNewline) out += '\n';
    start = end + 1;
  }
  return out;
}

// Runs the job in a fresh folder; every file it leaves there but the
// run-control file and the input, text files masked.
Files run(const Job& job, int threads, std::int32_t& status) {
  quorl::test::TempDir dir;
  quorl::test::WorkingDir cwd(dir.path());
  int edits = 0;
  const std::string input = withThreads(quorl::test::readFile(job.input), threads, edits);
  EXPECT_GT(edits, 0) << job.input << " has no control line ending with \"iteration limits\"";
  quorl::test::writeJob(dir.path(), "job", input);
  status = entry()(2);
  Files files;
  for (auto& [name, text] : quorl::test::snapshot(dir.path()))
    if (name != "Names.dat" && name != "job.inp") files[name] = masked(text);
  return files;
}

// Where two texts first differ: the line and the column (from 1), with
// both lines.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int n = 1;; ++n) {
    const bool he = static_cast<bool>(std::getline(e, le)), ha = static_cast<bool>(std::getline(a, la));
    if (!he && !ha) return "the same lines, different line ends";
    if (!he) return "line " + std::to_string(n) + ": the reference has ended, the run has \"" + la + "\"";
    if (!ha) return "line " + std::to_string(n) + ": the run has ended, the reference has \"" + le + "\"";
    if (le != la) {
      std::size_t c = 0;
      while (c < le.size() && c < la.size() && le[c] == la[c]) ++c;
      return "line " + std::to_string(n) + ", column " + std::to_string(c + 1) + ":\n  reference: \"" + le +
             "\"\n  run:       \"" + la + "\"";
    }
  }
}

std::string firstByteDifference(const std::string& expected, const std::string& actual) {
  std::size_t c = 0;
  while (c < expected.size() && c < actual.size() && expected[c] == actual[c]) ++c;
  return "byte " + std::to_string(c + 1) + " (reference " + std::to_string(expected.size()) + " bytes, run " +
         std::to_string(actual.size()) + ")";
}

Files stored(const std::string& name) {
  Files f;
  const fs::path dir = kReports / name;
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) f[e.path().filename().string()] = quorl::test::readFile(e.path());
  return f;
}

void store(const std::string& name, const Files& files) {
  const fs::path dir = kReports / name;
  fs::create_directories(dir);
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && !files.count(e.path().filename().string())) fs::remove(e.path());
  for (const auto& [file, text] : files) quorl::test::writeFile(dir / file, text);
}

// Every file of the run against its reference, and no file missing on
// either side.
void compare(const Files& reference, const Files& files, const std::string& what) {
  for (const auto& [name, text] : files) {
    const auto r = reference.find(name);
    if (r == reference.end()) {
      ADD_FAILURE() << what << ": " << name << " has no reference";
      continue;
    }
    if (r->second == text) continue;
    ADD_FAILURE() << what << ": " << name << " differs from its reference at "
                  << (isBinary(text) || isBinary(r->second) ? firstByteDifference(r->second, text)
                                                            : firstDifference(r->second, text));
  }
  for (const auto& [name, text] : reference)
    if (!files.count(name)) ADD_FAILURE() << what << ": the run wrote no " << name;
}

// ---- The checks of each job ---------------------------------------------------

struct JobRun {
  const Job& job;
  const Files& files;
  std::string input;
  int dofs;
  std::vector<Analysis> all;
};

void equilibriumOfAll(const JobRun& r, std::size_t expected, const std::vector<int>& only = {}) {
  ASSERT_EQ(r.all.size(), expected);
  const std::vector<Row> rows = pileRows(r.input, r.dofs);
  for (std::size_t a = 0; a < r.all.size(); ++a)
    expectEquilibrium(r.all[a], rows, r.dofs, r.job.name + ", analysis " + std::to_string(a + 1), only);
}

// The sum of two load vectors with their factors.
std::vector<double> combined(double a, const std::vector<double>& x, double b, const std::vector<double>& y) {
  std::vector<double> v(x.size());
  for (std::size_t k = 0; k < x.size(); ++k) v[k] = a * x[k] + b * y[k];
  return v;
}

// The load at the origin of every analysis against the values worked by
// hand from the input.
void expectLoads(const JobRun& r, const std::vector<std::vector<double>>& loads) {
  ASSERT_EQ(r.all.size(), loads.size());
  for (std::size_t a = 0; a < loads.size(); ++a) {
    ASSERT_EQ(r.all[a].load.size(), loads[a].size());
    for (std::size_t k = 0; k < loads[a].size(); ++k)
      EXPECT_NEAR(r.all[a].load[k], loads[a][k], 5e-6 * std::fabs(loads[a][k]) + 1e-9)
          << r.job.name << ", analysis " << a + 1 << ", component " << k + 1;
  }
}

// Every analysis's status line is "1 ANALYSIS COMPLETED".
void allCompleted(const JobRun& r, std::size_t expected) {
  const std::vector<std::string> L = linesOf(r.files.at("job.sta"));
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < L.size(); ++i)
    if (L[i] == "      ANALYSIS DUE TO TOTAL LOAD") {
      EXPECT_EQ(L[i + 1], "    1 ANALYSIS COMPLETED") << r.job.name << ", analysis " << n + 1;
      ++n;
    }
  EXPECT_EQ(n, expected) << r.job.name;
}

// Two pinned pipe piles, EI = 29E6 x 2549.35 lb-in2, in an elastic
// subgrade of k b = 50 x 24 = 1200 lb/in2 all along them (the ground above
// the heads), on the linear axial curve of 1E6 lb/in, at Y = -+36 in.
void elastic(const JobRun& r) {
  equilibriumOfAll(r, 4);
  allCompleted(r, 4);
  const std::vector<double> c2{100000.0, 0.0, 0.0}, c3{0.0, 0.0, 360000.0};
  expectLoads(r, {{0.0, 2000.0, 0.0}, c2, c3, combined(2.0, c2, 1.0, c3)});
  if (r.all.size() != 4) return;
  // A pinned head carries no moment: a long pile (beta L = 6.4) under the
  // head force H = 1000 lb deflects y0 = 2 H beta / Es and rotates
  // 2 H beta^2 / Es, beta = (Es / 4 EI)^(1/4).  Forty segments
  // (beta h = 0.16) resolve them to 1 and 2 per cent.
  const double Es = 50.0 * 24.0, EI = 29.0e6 * 2549.35, H = 1000.0;
  const double beta = std::pow(Es / (4.0 * EI), 0.25);
  const Analysis& lateral = r.all[0];
  EXPECT_NEAR(lateral.disp[1], 2.0 * H * beta / Es, 0.01 * 2.0 * H * beta / Es);
  for (const auto& h : lateral.heads) {
    EXPECT_NEAR(h[2], 2.0 * H * beta / Es, 0.01 * 2.0 * H * beta / Es);
    EXPECT_NEAR(std::fabs(h[3]), 2.0 * H * beta * beta / Es, 0.02 * 2.0 * H * beta * beta / Es);
  }
  for (const auto& f : lateral.reactions) EXPECT_NEAR(f[2], H, 0.05);
  // The axial springs: FX = 100000 lb settles each pile 50000 / 1E6; the
  // moment 360000 lb-in turns the cap M / (2 k s^2); twice the vertical
  // load with the moment both at once.
  const double k = 1.0e6, s = 36.0, turn = 360000.0 / (2.0 * k * s * s);
  EXPECT_NEAR(r.all[1].disp[0], 0.05, 1e-6);
  EXPECT_NEAR(r.all[1].disp[2], 0.0, 1e-9);
  EXPECT_NEAR(r.all[2].disp[0], 0.0, 1e-6);
  EXPECT_NEAR(std::fabs(r.all[2].disp[2]), turn, 1e-4 * turn);
  EXPECT_NEAR(r.all[3].disp[0], 0.10, 1e-6);
  EXPECT_NEAR(std::fabs(r.all[3].disp[2]), turn, 1e-4 * turn);
  for (const auto& f : r.all[2].reactions) EXPECT_NEAR(std::fabs(f[1]), 360000.0 / (2.0 * s), 0.5);
}

// The sample job with an input axial curve of 1E6 lb/in up to 100000 lb:
// both piles stay on that branch, so the cap's vertical movement at the
// origin is the vertical load over 2E6 lb/in whatever the moment does.
void axialCurve(const JobRun& r) {
  equilibriumOfAll(r, 3);
  allCompleted(r, 3);
  if (r.all.size() != 3) return;
  for (std::size_t a = 0; a < 2; ++a) {
    for (const auto& f : r.all[a].reactions) {
      EXPECT_GT(f[1], 0.0);
      EXPECT_LT(f[1], 100000.0);
    }
    EXPECT_NEAR(r.all[a].disp[0], r.all[a].load[0] / 2.0e6, 1e-5);
  }
}

// The loads at the origin (FX, FY, MZ = sum of X FY - Y FX): case 1 as
// given; case 3 two loads (20000, -6000) at (-12, +-24) at half scale; the
// combinations 1.2 x 1 + 1.6 x 3 and 0.9 x 1 - 1.0 x 3.  Prescribed
// movement: in case 2 the cap moves 0.25 in along Y at a point on the
// level of the origin, so the origin moves the same along Y.
void pointOfDefinition2D(const JobRun& r) {
  ASSERT_EQ(r.all.size(), 5u);
  ASSERT_EQ(r.all[1].point.size(), 3u);
  EXPECT_NEAR(r.all[1].point[1], 0.25, 1e-6);
  equilibriumOfAll(r, 5);
  allCompleted(r, 5);
  if (r.all.size() != 5) return;
  const std::vector<double> c1{120000.0, 8000.0, 60000.0}, c3{20000.0, -6000.0, 0.5 * 2.0 * (-12.0 * -6000.0)};
  std::vector<double> m1(3), m2(3);
  for (std::size_t k = 0; k < 3; ++k) {
    m1[k] = 1.2 * c1[k] + 1.6 * c3[k];
    m2[k] = 0.9 * c1[k] - 1.0 * c3[k];
  }
  std::vector<std::vector<double>> loads{c1, r.all[1].load, c3, m1, m2};
  expectLoads(r, loads);
  if (r.all.size() > 1) {
    EXPECT_NEAR(r.all[1].disp[1], 0.25, 1e-5);
  }
}

// The offset load of case 1, (FX, FY, MZ, FZ, MY, MX) = (5, 10, 1, -4, 2,
// 3) at (2, -1, 3) at twice its size: at the origin F = 2 (5, 10, -4) and
// M = 2 (M0 + r x F) = 2 ((3, 2, 1) + (-26, 23, 25)).  Case 2 prescribes at
// its point the movement 0.02 along Y and the rotation 0.005 about Y, at
// half scale; the combination of 0.5 and 0.25 times case 1 and 3 times
// case 2 has the load of 0.75 times case 1 (a case with a point of
// definition adds no load at the origin to a combination).
void pointOfDefinition3D(const JobRun& r) {
  equilibriumOfAll(r, 3);
  allCompleted(r, 3);
  ASSERT_EQ(r.all.size(), 3u);
  const std::vector<double> c1{10.0, 20.0, -8.0, -46.0, 50.0, 52.0};
  std::vector<double> m1(6);
  for (std::size_t k = 0; k < 6; ++k) m1[k] = 0.75 * c1[k];
  expectLoads(r, {c1, r.all[1].load, m1});
  ASSERT_EQ(r.all[1].point.size(), 6u);
  EXPECT_NEAR(r.all[1].point[1], 0.01, 1e-8);
  EXPECT_NEAR(r.all[1].point[4], 0.0025, 1e-9);
}

// Four pinned piles at (Y, Z) = (+-1, +-1) on the axial curve of 1E5 kN/m
// under a flexible cap: under the central load P = 1000 kN each head goes
// down P / (4 k) = 2.5E-3 m, whatever the plate's stiffness.
void flexibleCap(const JobRun& r) {
  const std::vector<std::string> L = linesOf(r.files.at("job.plate.trc"));
  std::vector<std::vector<double>> last;  // the final heads of the first analysis
  for (std::size_t i = 0; i + 12 < L.size() && last.empty(); ++i) {
    if (L[i].rfind(" ITER = ", 0) != 0 || numbersOf(L[i].substr(8)).size() != 1) continue;
    for (std::size_t p = 0; p < 4; ++p) {
      const std::string& dd2 = L[i + 3 + 3 * p];
      EXPECT_EQ(dd2.substr(0, 5), "DD2  ");
      last.push_back(numbersOf(dd2.substr(5)));
    }
  }
  ASSERT_EQ(last.size(), 4u);
  for (const auto& h : last) {
    ASSERT_EQ(h.size(), 6u);
    EXPECT_NEAR(h[0], 2.5e-3, 1e-8);
    EXPECT_NEAR(h[1], 0.0, 1e-12);
    EXPECT_NEAR(h[2], 0.0, 1e-12);
  }
}

// Ordinary jobs: the loads at the origin of their cases (concentrated
// loads at the origin) and of their combinations, equilibrium, and every
// analysis completed.  Three dimensions in the order of TABLE L: FX, FY,
// FZ, MX, MY, MZ.
void twoPiles(const JobRun& r) {
  equilibriumOfAll(r, 3);
  allCompleted(r, 3);
  const std::vector<double> c1{80000.0, 10000.0, 120000.0}, c2{40000.0, 4000.0, 50000.0};
  expectLoads(r, {c1, c2, combined(1.2, c1, 1.6, c2)});
}

void fourPiles(const JobRun& r) {
  equilibriumOfAll(r, 3);
  allCompleted(r, 3);
  const std::vector<double> c1{1600.0, 120.0, 60.0, 0.0, 80.0, 150.0}, c2{800.0, 40.0, 0.0, 0.0, 0.0, 50.0};
  expectLoads(r, {c1, c2, combined(1.0, c1, 0.75, c2)});
}

void clays(const JobRun& r) {
  equilibriumOfAll(r, 3);
  allCompleted(r, 3);
  const std::vector<double> c1{450000.0, 18000.0, 9000.0, 50000.0, -200000.0, 300000.0},
      c2{180000.0, 27000.0, 0.0, 0.0, 0.0, 0.0};
  expectLoads(r, {c1, c2, combined(1.0, c1, 1.0, c2)});
}

void sandsAndRock(const JobRun& r) {
  equilibriumOfAll(r, 2);
  allCompleted(r, 2);
  expectLoads(r, {{4000.0, 400.0, 300.0}, {2000.0, -600.0, 0.0}});
}

void userCurves(const JobRun& r) {
  equilibriumOfAll(r, 3);
  allCompleted(r, 3);
  const std::vector<double> c1{60000.0, 6000.0, 40000.0}, c2{90000.0, 0.0, 0.0};
  expectLoads(r, {c1, c2, combined(1.0, c1, 1.0, c2)});
}

using Check = std::function<void(const JobRun&)>;

const std::map<std::string, Check>& checks() {
  static const std::map<std::string, Check> m{
      {"two_piles_2d", twoPiles},
      {"two_piles_2d_axial_curve", axialCurve},
      {"four_piles_3d", fourPiles},
      {"elastic_2d_en", elastic},
      {"point_2d_en", pointOfDefinition2D},
      {"point_3d_si", pointOfDefinition3D},
      {"clays_3d_en", clays},
      {"sands_rock_2d_si", sandsAndRock},
      {"user_curves_2d_en", userCurves},
      {"embedded_load_2d_en", [](const JobRun& r) { equilibriumOfAll(r, 3); allCompleted(r, 3); }},
      // The soil springs of the cap act across the pile axes only: the
      // piles carry the whole vertical load.
      {"embedded_springs_3d_si", [](const JobRun& r) { equilibriumOfAll(r, 3, {0}); allCompleted(r, 3); }},
      {"flexcap_3d_si", flexibleCap},
  };
  return m;
}

// ---- The tests ----------------------------------------------------------------

class Reference : public ::testing::TestWithParam<Job> {
 protected:
  void SetUp() override { ASSERT_NE(entry(), nullptr) << ::dlerror(); }
};

TEST_P(Reference, EveryFileAtOneAndEightThreads) {
  const Job& job = GetParam();
  std::int32_t status = -1;
  const Files one = run(job, 1, status);
  ASSERT_EQ(status, 0) << job.name;
  if (updating()) store(job.name, one);
  const Files reference = stored(job.name);
  ASSERT_FALSE(reference.empty()) << "no reports stored for " << job.name << " (tests/data/reports/regenerate.sh)";
  compare(reference, one, job.name + " at 1 thread");
  const Files eight = run(job, 8, status);
  ASSERT_EQ(status, 0) << job.name;
  compare(reference, eight, job.name + " at 8 threads");

  const std::string input = quorl::test::readFile(job.input);
  const int dofs = numbersOf(linesOf(input).at(3)).at(1) == 2 ? 3 : 6;
  const JobRun r{job, one, input, dofs, analyses(one.at("job.sum"), dofs)};
  const auto c = checks().find(job.name);
  ASSERT_NE(c, checks().end()) << job.name << " has no checks of its own";
  c->second(r);
}

// The job by its name in the messages of the test.
void PrintTo(const Job& j, std::ostream* os) { *os << j.name; }

INSTANTIATE_TEST_SUITE_P(Jobs, Reference, ::testing::ValuesIn(jobs()),
                         [](const ::testing::TestParamInfo<Job>& i) { return i.param.name; });

// The stored folders are those of the listed jobs, and together the jobs
// reach every file of the run-control file and every report the engine
// writes.
TEST(ReferenceCoverage, TheJobsReachEveryReport) {
  std::set<std::string> listed;
  for (const Job& j : jobs()) {
    EXPECT_TRUE(fs::exists(j.input)) << j.input;
    listed.insert(j.name);
  }
  std::set<std::string> folders;
  for (const auto& e : fs::directory_iterator(kReports))
    if (e.is_directory()) folders.insert(e.path().filename().string());
  EXPECT_EQ(folders, listed) << "a folder of tests/data/reports without its job, or a job without its folder";

  // Every file that Names.dat names and a run leaves, not empty in at least
  // one job (the stop-request file is the front end's, the stiffness
  // estimation alone writes its dump and the cap stiffness matrix, the
  // scratch files of the warnings are emptied after each analysis, and
  // those of the flexibilities and of the degrees of freedom are removed).
  std::map<std::string, std::string> all;  // file: the reports of every job, one after the other
  std::map<std::string, bool> binary;
  for (const std::string& name : listed)
    for (const auto& [file, text] : stored(name)) {
      all[file] += text;
      if (isBinary(text)) binary[file] = true;
    }
  for (const char* ext : quorl::test::kExtensions) {
    const std::string file = std::string("job") + ext;
    if (file == "job.flx" || file == "job.dof") continue;
    EXPECT_TRUE(all.count(file)) << file << " is written by no reference job";
    if (file == "job.stop" || file == "job.stfd" || file == "job.capk" || file == "job.wscr") continue;
    EXPECT_FALSE(all[file].empty()) << file << " is empty in every reference job";
  }
  // The graphics file in both forms.
  EXPECT_TRUE(binary["job.gra"]) << "no reference job writes the unformatted graphics file";
  bool formatted = false;
  for (const std::string& name : listed) {
    const Files f = stored(name);
    if (f.count("job.gra") && !f.at("job.gra").empty() && !isBinary(f.at("job.gra"))) formatted = true;
  }
  EXPECT_TRUE(formatted) << "no reference job writes the formatted graphics file";
  // The plate files of the flexible cap.
  for (const char* file : {"job.plate.trc", "job.LC001.plate.dat", "job.LC001.plate.key", "job.LC001.plate.lst",
                           "job.LC001.plate.stp", "job.LC001.plate.log"})
    EXPECT_FALSE(all[file].empty()) << file;
  // The tables and blocks of the reports.
  const std::vector<std::pair<std::string, std::string>> reports{
      {"job.echo", "* TABLE B *  PILE CAP OPTIONS"},
      {"job.echo", "PILE CAP IS EMBEDDED AND PASSIVE EARTH"},
      {"job.echo", "* TABLE C *  LOAD AND CONTROL PARAMETERS"},
      {"job.echo", "* TABLE D *   ARRANGEMENT OF PILE GROUPS"},
      {"job.echo", "* TABLE E *   PILE GEOMETRY AND PROPERTIES"},
      {"job.echo", "* TABLE F *   SOIL DATA"},
      {"job.echo", "* TABLE G *   INPUT P-Y CURVES"},
      {"job.echo", "* TABLE H *   AXIAL LOAD VS DISPLACEMENT"},
      {"job.echo", "* TABLE I *   TORS. MOM. VS ANGLE ROT."},
      {"job.echo", "* TABLE J *   MOMENT CURVATURE SETS"},
      {"job.echo", "* TABLE J1 *  REDUCTION FACTORS ALONG DEPTH"},
      {"job.echo", "* TABLE J2 *  SOIL MOVEMENT DATA"},
      {"job.echo", "* TABLE K *   REDUCTION FACTORS"},
      {"job.echo", "* TABLE N *   PRINTED P-Y CURVES"},
      {"job.out", "* TABLE I *   COMPUTATION ON INDIVIDUAL PILE"},
      {"job.out", "* TABLE L *   COMPUTATION ON PILE CAP"},
      {"job.out", "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE"},
      {"job.echo", "** LOAD CASES ENVELOPES **"},
      {"job.echo", "** LOAD COMBINATION ENVELOPES **"},
      {"job.out", "CASE NAME     : MINIMUM ENVELOPE"},
      {"job.out", "CASE NAME     : MAXIMUM ENVELOPE"},
      {"job.out", "COMB. NAME     : MINIMUM ENVELOPE"},
      {"job.out", "COMB. NAME     : MAXIMUM ENVELOPE"},
      {"job.sta", "    1 CALCULATED AND PRINTED"},
      {"job.sum", "* TABLE L *   COMPUTATION ON PILE CAP"},
      {"job.sum", "SUMMARY FOR LOAD CASES AND COMBINATIONS"},
  };
  for (const auto& [file, text] : reports) EXPECT_NE(all[file].find(text), std::string::npos) << file << ": " << text;
  // Both unit systems and both kinds of analysis.
  for (const char* unit : {"LBS", "KN"}) EXPECT_NE(all["job.sum"].find(unit), std::string::npos) << unit;
}

}  // namespace
