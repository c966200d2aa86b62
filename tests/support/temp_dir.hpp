// A temporary folder for a test, removed with its content at the end, and
// small file helpers.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace quorl::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Makes the folder the working directory for the lifetime of the object.
class WorkingDir {
 public:
  explicit WorkingDir(const std::filesystem::path& dir);
  ~WorkingDir();

 private:
  std::filesystem::path previous_;
};

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& content);
// Every regular file of the folder (recursively) with its content.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir);

}  // namespace quorl::test
