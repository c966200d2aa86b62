// The built shared library, loaded as the front end loads it, and its only
// export called in a temporary job folder.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace {

using Export = std::int32_t (*)(std::int32_t);

// The library stays loaded for the life of the test program, as in a front
// end: unloading it would hide the runtime's own allocations from the leak
// checker's view of what is still reachable.
class Library {
 public:
  Library() {
    handle_ = ::dlopen(QUORL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle_) fn_ = reinterpret_cast<Export>(::dlsym(handle_, "IQUORL"));
  }
  bool loaded() const { return fn_ != nullptr; }
  std::int32_t operator()(std::int32_t n) const { return fn_(n); }
  void* symbol(const char* name) const { return ::dlsym(handle_, name); }

 private:
  void* handle_ = nullptr;
  Export fn_ = nullptr;
};

class ExportedEntry : public ::testing::Test {
 protected:
  Library lib;
  quorl::test::TempDir dir;
  quorl::test::WorkingDir cwd{dir.path()};

  void SetUp() override { ASSERT_TRUE(lib.loaded()) << ::dlerror(); }
  std::string file(const std::string& n) { return quorl::test::readFile(dir / n); }
};

TEST_F(ExportedEntry, OtherArgumentsReturnOneAndTouchNothing) {
  quorl::test::writeJob(dir.path());
  quorl::test::writeFile(dir / "job.stop", "1\n");
  const auto before = quorl::test::snapshot(dir.path());
  for (std::int32_t n : {0, 1, 3, -2, 1000}) EXPECT_EQ(lib(n), 1) << n;
  EXPECT_EQ(quorl::test::snapshot(dir.path()), before);
}

TEST_F(ExportedEntry, CompletedRun) {
  quorl::test::writeJob(dir.path());
  EXPECT_EQ(lib(2), 0);
  EXPECT_NE(file("job.run").find("     ANALYSIS COMPLETED\n     Execution Time    :"), std::string::npos);
  EXPECT_EQ(file("job.prog"), " - ANALYSIS STARTED\n\n");
  // A second job in the same process runs as the first.
  EXPECT_EQ(lib(2), 0);
}

TEST_F(ExportedEntry, StopRequestAtTheStart) {
  quorl::test::writeJob(dir.path());
  quorl::test::writeFile(dir / "job.stop", "1\n");
  EXPECT_EQ(lib(2), 4);
  const std::string run = file("job.run");
  EXPECT_EQ(run.rfind("     \n      *** ANALYSIS STOPPED BY USER ***\n     Execution Time    :", 0), 0u) << run;
  EXPECT_NE(run.find("     Number Processors :"), std::string::npos);
  EXPECT_EQ(file("job.stop"), "1\n");
}

TEST_F(ExportedEntry, LaunchFaultsReturnTheirCodes) {
  EXPECT_EQ(lib(2), 40);  // no Names.dat
  EXPECT_FALSE(std::filesystem::exists(dir / "Names.dat"));
  quorl::test::writeFile(dir / "Names.dat", "0.1.0\n");
  EXPECT_EQ(lib(2), 41);
  auto names = quorl::test::namesFor("job");
  quorl::test::writeFile(dir / "Names.dat", quorl::test::namesText(names));
  EXPECT_EQ(lib(2), 42);  // no input file, and none is created
  EXPECT_FALSE(std::filesystem::exists(dir / "job.inp"));
  quorl::test::writeFile(dir / "job.inp", quorl::test::kEmptyJob);
  names[9] = "job.inp";  // the runtime file over the input
  quorl::test::writeFile(dir / "Names.dat", quorl::test::namesText(names));
  EXPECT_EQ(lib(2), 44);
  EXPECT_EQ(file("job.inp"), quorl::test::kEmptyJob);
  names[9] = "";
  quorl::test::writeFile(dir / "Names.dat", quorl::test::namesText(names));
  EXPECT_EQ(lib(2), 45);
  names[9] = "missing-folder/job.run";
  quorl::test::writeFile(dir / "Names.dat", quorl::test::namesText(names));
  EXPECT_EQ(lib(2), 43);
  EXPECT_FALSE(std::filesystem::exists(dir / "job.echo"));
}

TEST_F(ExportedEntry, SecondCallWhileAJobRunsReturnsBusy) {
  // The run-control file is a pipe: the job that opens it waits until the
  // test writes it, so a second call meets a running job.
  quorl::test::writeFile(dir / "job.inp", quorl::test::kEmptyJob);
  ASSERT_EQ(::mkfifo((dir / "Names.dat").c_str(), 0600), 0);
  std::atomic<int> first{-1}, second{-1};
  std::thread a([&] { first = lib(2); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::thread b([&] { second = lib(2); });
  for (int i = 0; i < 500 && first < 0 && second < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const int fd = ::open((dir / "Names.dat").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::string text = quorl::test::namesText(quorl::test::namesFor("job"));
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
  a.join();
  b.join();
  EXPECT_EQ(std::min(first.load(), second.load()), 0);
  EXPECT_EQ(std::max(first.load(), second.load()), 46);
}

TEST_F(ExportedEntry, OnlyTheExportIsVisible) {
  EXPECT_NE(lib.symbol("IQUORL"), nullptr);
  EXPECT_EQ(lib.symbol("_ZN5quorl7control6runJobERNS_8platform5ClockE"), nullptr);
}

}  // namespace
