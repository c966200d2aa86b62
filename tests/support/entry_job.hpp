// The exported entry of the shared library, as the front end calls it, and
// a test fixture that runs a job through it in a folder of its own.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace quorl::test {

using Export = std::int32_t (*)(std::int32_t);

// IQUORL of the library the test program names (QUORL_LIBRARY_PATH), or
// null when it cannot be loaded (dlerror tells why).
inline Export libraryEntry() {
  void* handle = ::dlopen(QUORL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  return handle ? reinterpret_cast<Export>(::dlsym(handle, "IQUORL")) : nullptr;
}

// A test (Base: ::testing::Test or a parameterised test) with a folder of
// its own, which runs a job there through the entry.
template <class Base>
class EntryJob : public Base {
 protected:
  Export IQUORL = libraryEntry();
  TempDir dir;

  void SetUp() override { ASSERT_NE(IQUORL, nullptr) << ::dlerror(); }

  // Runs the job in the folder, from the folder.
  std::int32_t run(const std::string& input) {
    WorkingDir cwd{dir.path()};
    writeJob(dir.path(), "job", input);
    return IQUORL(2);
  }
  std::string file(const std::string& n) { return readFile(dir / n); }
};

}  // namespace quorl::test
