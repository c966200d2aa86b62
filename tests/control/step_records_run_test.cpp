// The bound of the records of the load steps holds for the whole job: a
// stiffness case of many analyses writes its trace and iteration dump up to
// the bound in all, and its reports and answers are those of the job
// without the bound.  A small bound is injected through the job's count of
// its step records, so that the suite writes a megabyte instead of 100 MB.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "control/run.hpp"
#include "model/job.hpp"
#include "model/step_records.hpp"
#include "support/fake_clock.hpp"
#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace quorl::control {
namespace {

namespace fs = std::filesystem;

std::string example(const std::string& name) {
  return test::readFile(fs::path(QUORL_TEST_DATA_DIR) / ".." / ".." / "examples" / name);
}

// The two-dimensional per-DOF example (two levels: 3 x 2 + 1 = 7 analyses)
// stepped in increments of 0.01, a hundred load steps an analysis.
std::string smallSteps() {
  std::string in = example("stiffness_per_dof_2d.inp");
  const std::string tol = "0.00001 0.00001 1.0 0.1  tolerances - load factors";
  const auto at = in.find(tol);
  if (at == std::string::npos) return {};
  in.replace(at, tol.size(), "0.00001 0.00001 0.01 0.01  tolerances - load factors");
  return in;
}

struct Ended {
  std::int32_t status = -1;
  bool ended = false;
  std::uint64_t spent = 0;
};

// Runs the job in dir with the step records bounded at `bound` bytes.
Ended runWithBound(const fs::path& dir, const std::string& input, std::uint64_t bound) {
  test::WorkingDir cwd{dir};
  test::writeJob(dir, "job", input);
  test::FakeClock clock{{1000.0}, {2026, 3, 5, 9, 7, 45}};
  auto job = std::make_unique<model::Job>(clock);
  job->grp.stepRecords = model::StepRecordBudget(bound);
  Ended r;
  RUNANAL(*job, r.status);
  r.ended = job->grp.stepRecords.ended();
  r.spent = job->grp.stepRecords.spent();
  return r;
}

std::uintmax_t sizeOf(const fs::path& p) { return fs::exists(p) ? fs::file_size(p) : 0; }

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(StepRecordsOfAJob, AStiffnessCaseStaysWithinTheBoundWithItsAnswersUnchanged) {
  const std::string input = smallSteps();
  ASSERT_FALSE(input.empty());
  constexpr std::uint64_t kBound = 1'000'000;
  test::TempDir bounded, free;
  const Ended b = runWithBound(bounded.path(), input, kBound);
  const Ended f = runWithBound(free.path(), input, model::kStepRecordBytes);
  ASSERT_EQ(b.status, 0);
  ASSERT_EQ(f.status, 0);

  // Without the small bound the steps of the seven analyses write about
  // 1.4 MB, none of them near the bound; with it the job ends its records
  // once, in an analysis before the last, within the bound and less than
  // an iteration's records below it.
  EXPECT_FALSE(f.ended);
  EXPECT_GT(f.spent, kBound + kBound / 4);
  EXPECT_TRUE(b.ended);
  EXPECT_LE(b.spent, kBound);
  EXPECT_GT(b.spent, kBound - 5'000);
  const std::string run = test::readFile(bounded / "job.run");
  const std::string itr = test::readFile(bounded / "job.itr");
  EXPECT_EQ(occurrences(run, "** NOTE **  THE LOAD STEPS OF THIS JOB HAVE WRITTEN   1 MB OF TRACE AND ITERATION DUMP:"),
            1u);
  EXPECT_EQ(occurrences(run, "NOR IN THE LATER ANALYSES OF THE JOB"), 1u);
  EXPECT_EQ(occurrences(itr, "THE ITERATION DUMP OF THIS JOB ENDS BEFORE ITERATION"), 1u);
  // The files hold the bound and what is written between the analyses
  // and around them (a few kilobytes), far less than the unbounded ones.
  const std::uintmax_t boundedSize = sizeOf(bounded / "job.run") + sizeOf(bounded / "job.itr");
  EXPECT_LT(boundedSize, kBound + 60'000);
  EXPECT_GT(sizeOf(free / "job.run") + sizeOf(free / "job.itr"), boundedSize + kBound / 4);
  // Every analysis of the job has its heading and its iteration count, and
  // those after the note trace no step.
  EXPECT_EQ(occurrences(run, "     GLOBAL ITERATIONS\n"), 7u);
  EXPECT_EQ(occurrences(run, "NUMBER OF GLOBAL ITERATIONS ="), occurrences(test::readFile(free / "job.run"),
                                                                          "NUMBER OF GLOBAL ITERATIONS ="));
  const std::string afterNote = run.substr(run.find("** NOTE **"));
  EXPECT_EQ(afterNote.find("     STEP "), std::string::npos);
  EXPECT_EQ(afterNote.find("     ITERATION "), std::string::npos);

  // The reports and the answers are those of the job without the bound.
  for (const char* ext : {".echo", ".out", ".sum", ".plt", ".sta", ".rdat", ".axc", ".flx", ".dof", ".eqk", ".capk",
                          ".lst", ".csum", ".prog"}) {
    SCOPED_TRACE(ext);
    EXPECT_EQ(test::readFile(bounded / (std::string("job") + ext)), test::readFile(free / (std::string("job") + ext)));
  }
  EXPECT_NE(test::readFile(bounded / "job.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
}

}  // namespace
}  // namespace quorl::control
