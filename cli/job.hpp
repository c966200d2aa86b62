// A job as the front end sees it: its folder, the records of its Names.dat,
// and the lock on that file that keeps other runs out of the folder.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/unit_table.hpp"

namespace quorl::cli {

namespace fs = std::filesystem;

// The records of Names.dat and the longest file name the engine reads from
// one (model/unit_table.hpp numbers the records: rec::INPFILE, ...).
inline constexpr int kRecords = rec::LAST;
inline constexpr std::size_t kMaxName = rec::NAME_WIDTH;

// The extensions of the files of records 6 to 26 that "run JOB.inp" names
// after the input's stem.
inline constexpr std::array<std::string_view, kRecords - rec::INPFILE> kExtensions{
    ".echo", ".out", ".sum", ".plt", ".run", ".sta",  ".rdat", ".prog", ".axc",  ".flx", ".dof",
    ".pscr", ".stop", ".eqk", ".capk", ".wscr", ".itr", ".lst",  ".gra",  ".stfd", ".csum"};

void complain(const std::string& text);

// Text from a file made fit for a terminal: control characters become '?'.
std::string printable(std::string_view s);

std::vector<std::string> readLines(const fs::path& p);
std::string trimRight(std::string s, std::string_view blanks = " ");
// The text without its leading and trailing blanks and tabs.
std::string trim(std::string_view s);
// The trimmed text with its runs of blanks made single.
std::string collapsed(std::string_view s);

// Replaces the file's content.
bool writeWhole(const fs::path& p, std::string_view content);

// What identifies one writing of a file: a file written again has another
// size or time of change (or is another file).
struct FileState {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  long long sec = 0;
  long nsec = 0;

  bool operator==(const FileState&) const = default;
};

FileState stateOf(const fs::path& p);

// An advisory lock on the folder's Names.dat, held by this process.  The
// engine takes the same kind of lock for its run (a lock of the process,
// so this one does not keep it out) and releases it when it closes the
// file; take() is then called again.  No other descriptor of Names.dat is
// opened while the lock is held: closing one would release it.
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Opens Names.dat (creating it when `create`) and waits for the lock,
  // saying once on the error stream that it waits.  False with a message
  // when the file cannot be opened; a file that cannot be locked (not a
  // regular file, a file system without locks) is run unlocked.
  bool acquire(const fs::path& names, bool create);
  // Takes the lock again after the engine released it, without waiting.
  void retake();
  // The file's content, read through the locked descriptor.
  std::optional<std::string> read() const;
  // Replaces the file's content through the locked descriptor.
  bool write(std::string_view content) const;

 private:
  bool lock(bool wait);

  int fd_ = -1;
  bool writable_ = false;
};

struct Job {
  fs::path dir;
  std::vector<std::string> records = std::vector<std::string>(kRecords);
  // The input file as the messages name it: as given on the command line,
  // or as Names.dat names it.
  std::string inputShown;
  FolderLock lock;

  // The file of a record, or an empty path when the record is blank.
  fs::path file(int record) const {
    const std::string& name = records[static_cast<std::size_t>(record - 1)];
    return name.empty() ? fs::path() : dir / name;
  }
};

// The job of "run JOB.inp": names its files after the input, takes the
// folder's lock, writes Names.dat and removes a stop-request file left by
// an earlier run.  Nothing is written when the job is refused.
bool prepareInput(const std::string& arg, Job& job);
// The job of "run --names DIR", read from its Names.dat as the engine reads
// it, under the folder's lock; a stop request left in its stop-request file
// is cleared.  A missing or short Names.dat leaves records blank: the
// engine reports it.
bool prepareFolder(const std::string& arg, Job& job);

}  // namespace quorl::cli
