// Helpers shared by the echo tests: a job read from an input text and echoed
// step by step up to the section table, the blocks of the echo file between
// two table titles, and edits of the fixture inputs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "echo/echo.hpp"
#include "control/run.hpp"
#include "input/readinp.hpp"
#include "support/fake_clock.hpp"
#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace quorl::test {

inline std::string inputFixture(const std::string& name) {
  return readFile(std::filesystem::path(QUORL_TEST_DATA_DIR) / "inputs" / name);
}

// The lines, each ended by a line feed.
inline std::string lines(std::initializer_list<std::string_view> ls) {
  std::string s;
  for (auto l : ls) (s += l) += '\n';
  return s;
}

// The input with the values of the line that carries the comment replaced;
// the comment, set off by two blanks, stays.
inline std::string withValues(std::string text, const std::string& comment, const std::string& values) {
  const std::string tail = "  " + comment + "\n";
  const auto at = text.find(tail);
  EXPECT_NE(at, std::string::npos) << "no line with the comment " << comment;
  if (at == std::string::npos) return text;
  const auto begin = text.rfind('\n', at) + 1;
  return text.replace(begin, at - begin, values);
}

// The input with one text replaced (the text must be present).
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "missing: " << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The pile-group fixtures, two- and three-dimensional, with the values of
// the line that carries the comment replaced.
namespace group {
inline std::string twoD(const char* comment, const char* values) {
  return withValues(inputFixture("echo_group_2d.inp"), comment, values);
}
inline std::string threeD(const char* comment, const char* values) {
  return withValues(inputFixture("echo_group_3d.inp"), comment, values);
}
}  // namespace group

// The echo from the three empty lines before the title holding `from` up to
// the empty lines before the title holding `to`, or to the end of the file.
inline std::string echoBlock(const std::string& echo, const std::string& from, const std::string& to) {
  const auto start = echo.find("\n\n\n\n     " + from);
  if (start == std::string::npos) return "(no " + from + ")";
  auto end = echo.find("\n\n\n\n     " + to, start + 1);
  end = end == std::string::npos ? echo.size() : end + 1;
  return echo.substr(start + 1, end - start - 1);
}

// A job that the run ends with a fatal data error: what is wrong, where,
// and the last line the echo holds when the run stops.
struct DataFault {
  const char* name;
  std::string (*input)();
  const char* what;
  const char* where;
  const char* lastEcho;
};

inline std::string dataFaultTail(const DataFault& f) {
  return std::string("     \n     * ERROR IN ANALYSIS *\n     FATAL ERROR IN THE JOB DATA\n     ") + f.what +
         "\n     " + f.where + "\n";
}

// A job folder in a temporary working directory; the job is read and then
// echoed by the steps up to and including the one asked for.
class EchoJob : public ::testing::Test {
 protected:
  enum class Upto { PileGroup, Properties };

  TempDir dir;
  WorkingDir cwd{dir.path()};
  FakeClock clock{{1000.0, 1000.0, 1000.35}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> job;
  std::int32_t status = 0;

  void echo(const std::string& input, Upto upto) {
    writeJob(dir.path(), "job", input);
    job = std::make_unique<model::Job>(clock);
    status = 0;
    control::OPENFILES(*job, status);
    ASSERT_EQ(status, 0);
    input::READINP(*job, status);
    ASSERT_EQ(status, 0) << (job->faultDetail.empty() ? std::string() : job->faultDetail.front());
    echo::echoOpening(*job);
    echo::echoCapOptions(*job);
    echo::echoPileGroup(*job, status);
    if (upto == Upto::Properties && status == 0) echo::echoProperties(*job, status);
  }
  // The echo file as written so far.
  std::string echoFile() {
    job->io.closeAll();
    return readFile(dir / "job.echo");
  }

  // A whole run of the input; returns the final status.
  std::int32_t run(const std::string& input) {
    writeJob(dir.path(), "job", input);
    return control::runJob(clock);
  }
  // The runtime file up to the timing report.
  std::string runMessage() {
    const std::string r = readFile(dir / "job.run");
    return r.substr(0, r.find("     Execution Time"));
  }
  // The last line of the echo file.
  std::string lastEchoLine() {
    std::string e = readFile(dir / "job.echo");
    if (!e.empty() && e.back() == '\n') e.pop_back();
    return e.substr(e.rfind('\n') + 1);
  }
  // After a run that the data fault f ended: the runtime file ends with the
  // fault's message and the echo file with its last line.
  void expectFaultMessageAndLastEcho(const DataFault& f) {
    const std::string message = runMessage();
    const std::string tail = dataFaultTail(f);
    ASSERT_GE(message.size(), tail.size()) << message;
    EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
    EXPECT_EQ(lastEchoLine(), f.lastEcho);
  }
};

}  // namespace quorl::test
