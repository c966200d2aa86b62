/*
 * Splits paths into drive, folder, name and extension and compares each part with a table. Both
 * slash styles and drive letters are covered, and in each case the four parts joined in order give
 * the path back.
 */
#include "platform/paths.hpp"

#include <gtest/gtest.h>

namespace quorl::platform {
namespace {

struct PathCase {
  const char* path;
  const char* drive;
  const char* dir;
  const char* name;
  const char* ext;
};

class SplitPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(SplitPath, Parts) {
  const auto& c = GetParam();
  auto p = splitPath(c.path);
  EXPECT_EQ(p.drive, c.drive);
  EXPECT_EQ(p.dir, c.dir);
  EXPECT_EQ(p.name, c.name);
  EXPECT_EQ(p.ext, c.ext);
}

// The extension starts at the last dot of the final component: "bridge.pier.inp" gives ".inp", the
// dot in "dir.d/" does not count, and a name that only begins with a dot has no extension.
INSTANTIATE_TEST_SUITE_P(Cases, SplitPath,
                         ::testing::Values(PathCase{"job.inp", "", "", "job", ".inp"},
                                           PathCase{"/home/u/jobs/bridge.pier.inp", "", "/home/u/jobs/", "bridge.pier", ".inp"},
                                           PathCase{"C:\\Jobs\\Pier 3\\p3.dat", "C:", "\\Jobs\\Pier 3\\", "p3", ".dat"},
                                           PathCase{"d:rel.txt", "d:", "", "rel", ".txt"},
                                           PathCase{"dir.d/noext", "", "dir.d/", "noext", ""},
                                           PathCase{"/tmp/.hidden", "", "/tmp/", ".hidden", ""},
                                           PathCase{"a/b/", "", "a/b/", "", ""},
                                           PathCase{"", "", "", "", ""}));

}  // namespace
}  // namespace quorl::platform
