/*
 * Peels the drive, then the directory, off the front, so the four parts joined give the path back.
 */
#include "platform/paths.hpp"

namespace quorl::platform {

PathParts splitPath(std::string_view path) {
  PathParts p;
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    p.drive.assign(path.substr(0, 2));
    path.remove_prefix(2);
  }
  auto sep = path.find_last_of("/\\");
  std::string_view file = path;
  if (sep != std::string_view::npos) {
    p.dir.assign(path.substr(0, sep + 1));
    file = path.substr(sep + 1);
  }
  // Searching the file part alone leaves the point of "a.d/x" in the directory; "x.tar.gz" gives
  // "x.tar" and ".gz".
  auto dot = file.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) {
    p.name.assign(file.substr(0, dot));
    p.ext.assign(file.substr(dot));
  } else {
    p.name.assign(file);
  }
  return p;
}

}  // namespace quorl::platform
