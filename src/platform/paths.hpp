// Splitting a file path into drive, directory, name and extension.
#pragma once

#include <string>
#include <string_view>

namespace quorl::platform {

struct PathParts {
  std::string drive;  // "C:" when the path begins with a drive letter, else empty
  std::string dir;    // the directory with its final separator, else empty
  std::string name;   // the file name without its extension
  std::string ext;    // the extension with its point, else empty
};

// Both '/' and '\' separate directories; the extension begins at the last
// point of the file name (a name that begins with its only point has none).
PathParts splitPath(std::string_view path);

}  // namespace quorl::platform
