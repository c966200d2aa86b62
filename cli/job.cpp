#include "job.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace quorl::cli {
namespace {

// Records 1 to 4: version, banner lines.
constexpr std::array<std::string_view, 4> kHeader{QUORL_VERSION, "QUORL pile-group foundation analysis",
                                                  "Command-line front end", "quorl"};

constexpr auto kLockPoll = std::chrono::milliseconds(100);

// Why a name cannot stand as a record of Names.dat, or nullptr.
const char* nameProblem(const std::string& name) {
  if (name.size() > kMaxName) return "is longer than 256 characters";
  if (name.back() == ' ') return "ends with a blank";
  if (name.find_first_of("\r\n") != std::string::npos) return "holds a line break";
  return nullptr;
}

// Why the file is no text file an input data file can be, or an empty
// string: a NUL byte or a control character other than the line and page
// ends and the tab marks a binary file, which the engine would echo raw
// into the reports.
std::string binaryProblem(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  char buf[1 << 15];
  long long offset = 0;
  while (in) {
    in.read(buf, sizeof buf);
    const std::streamsize n = in.gcount();
    for (std::streamsize i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(buf[i]);
      if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0x1a) continue;
      char what[80];
      std::snprintf(what, sizeof what, "it holds the byte 0x%02X at offset %lld", c, offset + i);
      return what;
    }
    offset += n;
  }
  return {};
}

bool refuseBinary(const fs::path& input, const std::string& shown) {
  std::error_code ec;
  if (input.empty() || !fs::is_regular_file(input, ec)) return false;
  const std::string why = binaryProblem(input);
  if (why.empty()) return false;
  complain(shown + ": the input file is not a text file (" + why + "); an input data file is text");
  return true;
}

// The records of a Names.dat as the engine reads them: records 1 to 4 as
// they stand, the file names cut to 256 characters without trailing blanks.
void parseRecords(const std::string& text, Job& job) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < job.records.size() && pos < text.size(); ++i) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(pos, nl - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    job.records[i] = i + 1 < rec::INPFILE ? line : trimRight(line.substr(0, kMaxName));
    pos = nl + 1;
  }
}

// True when the content starts with the integer 1, the value that stops
// the engine at its next check.
bool holdsStopRequest(const std::string& content) {
  const std::size_t first = content.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  const std::size_t end = content.find_first_of(" \t\r\n,/", first);
  const std::string token = content.substr(first, end == std::string::npos ? std::string::npos : end - first);
  char* rest = nullptr;
  const long v = std::strtol(token.c_str(), &rest, 10);
  return rest && *rest == '\0' && !token.empty() && v == 1;
}

bool sameFile(const fs::path& a, const fs::path& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Empties the stop-request file of a folder run when it holds a stop
// request, unless another record names the same file (then it is no stop
// file of its own, and the engine refuses the job).
bool clearStopRequest(const Job& job) {
  const fs::path stop = job.file(rec::STOPFILE);
  std::error_code ec;
  if (stop.empty() || !fs::is_regular_file(stop, ec)) return true;
  std::ifstream in(stop, std::ios::binary);
  std::string head(64, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (!holdsStopRequest(head)) return true;
  for (int r = rec::INPFILE; r <= kRecords; ++r)
    if (r != rec::STOPFILE && !job.file(r).empty() && sameFile(job.file(r), stop)) return true;
  if (!writeWhole(stop, "")) {
    complain(stop.string() + ": cannot clear the stop request: " + std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

void complain(const std::string& text) { std::fprintf(stderr, "quorl: %s\n", printable(text).c_str()); }

std::string printable(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

std::string trimRight(std::string s, std::string_view blanks) {
  s.erase(s.find_last_not_of(blanks) + 1);
  return s;
}

std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

std::string collapsed(std::string_view s) {
  std::string out;
  for (char c : trim(s)) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

std::vector<std::string> readLines(const fs::path& p) {
  std::vector<std::string> lines;
  std::ifstream in(p, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

bool writeWhole(const fs::path& p, std::string_view content) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < content.size();) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0 && ok;
}

FileState stateOf(const fs::path& p) {
  struct stat st {};
  if (p.empty() || ::stat(p.c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino, st.st_size, static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

// ---- The folder's lock ------------------------------------------------------

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderLock::acquire(const fs::path& names, bool create) {
  struct stat st {};
  const bool exists = ::stat(names.c_str(), &st) == 0;
  // No Names.dat to run (the engine says so), or a pipe or a device that
  // holds no lock.
  if (!exists && !create) return true;
  if (exists && !S_ISREG(st.st_mode)) {
    if (!create) return true;
    complain(names.string() + ": the run-control file is not a regular file");
    return false;
  }
  fd_ = ::open(names.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
  writable_ = fd_ >= 0;
  if (fd_ < 0 && !create && (errno == EACCES || errno == EROFS)) fd_ = ::open(names.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    if (!create) return true;  // the engine cannot read it either, and says so
    complain(names.string() + ": cannot write the run-control file: " + std::strerror(errno));
    return false;
  }
  if (!lock(false)) {
    complain("waiting for the other run in " + names.parent_path().string() + " to end (it holds " +
             names.string() + ")");
    lock(true);
  }
  return true;
}

bool FolderLock::lock(bool wait) {
  if (fd_ < 0) return true;
  struct flock fl {};
  // A Names.dat this process may not write takes a shared lock: it keeps
  // out the runs that write it.
  fl.l_type = writable_ ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  for (;;) {
    if (::fcntl(fd_, F_SETLK, &fl) == 0) return true;
    if (errno == EINTR) continue;
    // A file system without locks: the run goes on unlocked.
    if (errno != EACCES && errno != EAGAIN) return true;
    if (!wait) return false;
    // Polled rather than waited for: a run whose engine has just ended
    // takes its lock back at once, before a waiting run gets it.
    std::this_thread::sleep_for(kLockPoll);
  }
}

void FolderLock::retake() { lock(false); }

std::optional<std::string> FolderLock::read() const {
  if (fd_ < 0) return std::nullopt;
  std::string text;
  char buf[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd_, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  return text;
}

bool FolderLock::write(std::string_view content) const {
  if (fd_ < 0 || ::ftruncate(fd_, 0) != 0) return false;
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t n = ::pwrite(fd_, content.data() + done, content.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// ---- Preparing a job --------------------------------------------------------

bool prepareInput(const std::string& arg, Job& job) {
  std::error_code ec;
  const fs::path input = fs::absolute(arg, ec);
  struct stat st {};
  if (ec || ::stat(input.c_str(), &st) != 0) {
    const int e = ec ? ec.value() : errno;
    complain(arg + (e == ENOENT ? std::string(": the input file does not exist")
                                : ": cannot read the input file: " + std::string(std::strerror(e))));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    complain(arg + ": the input file is not a regular file" + (S_ISDIR(st.st_mode) ? " but a folder" : ""));
    return false;
  }
  job.dir = fs::canonical(input.parent_path(), ec);
  if (ec) {
    complain(arg + ": cannot resolve the folder of the input file: " + ec.message());
    return false;
  }
  job.inputShown = arg;
  const std::string name = input.filename().string();
  const std::string stem = input.stem().string();
  for (std::size_t i = 0; i < kHeader.size(); ++i) job.records[i] = kHeader[i];
  job.records[rec::INPFILE - 1] = name;
  for (std::size_t i = 0; i < kExtensions.size(); ++i)
    job.records[rec::INPFILE + i] = stem + std::string(kExtensions[i]);

  for (int r = rec::INPFILE; r <= kRecords; ++r) {
    const std::string& n = job.records[static_cast<std::size_t>(r - 1)];
    if (const char* why = nameProblem(n)) {
      complain(arg + ": the job's file name \"" + n + "\" " + why + "; rename the input file");
      return false;
    }
    if (r > rec::INPFILE && n == name) {
      complain(arg + ": the input file has the name of one of the job's own files; rename it");
      return false;
    }
  }
  if (name == "Names.dat") {
    complain(arg + ": the input file cannot be named Names.dat, the run-control file; rename it");
    return false;
  }
  if (refuseBinary(input, arg)) return false;

  const fs::path namesFile = job.dir / "Names.dat";
  if (!job.lock.acquire(namesFile, true)) return false;
  std::string names;
  for (const auto& rec : job.records) names += rec + '\n';
  if (!job.lock.write(names)) {
    complain(namesFile.string() + ": cannot write the run-control file: " + std::strerror(errno));
    return false;
  }
  const fs::path stop = job.file(rec::STOPFILE);
  fs::remove(stop, ec);
  if (ec) {
    complain(stop.string() + ": cannot remove the stop-request file: " + ec.message());
    return false;
  }
  return true;
}

bool prepareFolder(const std::string& arg, Job& job) {
  std::error_code ec;
  job.dir = fs::canonical(fs::absolute(arg, ec), ec);
  if (ec || !fs::is_directory(job.dir, ec)) {
    complain(arg + ": the job folder does not exist or is not a folder");
    return false;
  }
  const fs::path namesFile = job.dir / "Names.dat";
  if (!job.lock.acquire(namesFile, false)) return false;
  if (auto text = job.lock.read()) parseRecords(*text, job);
  const std::string& input = job.records[rec::INPFILE - 1];
  job.inputShown = input.empty() ? std::string() : (fs::path(arg) / input).lexically_normal().string();
  if (refuseBinary(job.file(rec::INPFILE), job.inputShown)) return false;
  return clearStopRequest(job);
}

}  // namespace quorl::cli
