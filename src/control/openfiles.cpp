#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "control/channel.hpp"
#include "control/run.hpp"
#include "model/named_files.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"

namespace quorl::control {
namespace {

constexpr const char* kNamesFile = "Names.dat";

// Files connected at the start of the run, in their order of opening.
constexpr std::array<int, 13> kStartRecords{rec::INPFILE,  rec::ECHOFILE, rec::RESFILE,  rec::SUMFILE,
                                            rec::PLOTFILE, rec::RUNFILE,  rec::STATFILE, rec::RESDATA,
                                            rec::AXCURVES, rec::ITERDUMP, rec::LSTABLE,  rec::STFDUMP,
                                            rec::CAPSUMF};

// Output files opened later in the run by the stages that use them.  They
// start the run empty too (when they exist), so that none of them holds an
// earlier job's content; the progress file, rewritten at once, and the
// stop-request file, which the front end writes, are not among them.
constexpr std::array<int, 7> kLaterRecords{rec::FLEXSCR, rec::DOFSCR,  rec::PILESCR, rec::EQSTFFILE,
                                           rec::CAPKFILE, rec::WARNSCR, rec::GRAFFILE};

// Files that only some runs use; their names are checked when they are opened.
bool optionalRecord(int r) { return r == rec::FLEXSCR || r == rec::DOFSCR; }

int unitOfRecord(int r) {
  for (const auto& e : model::kUnitTable)
    if (e.record == r) return e.unit;
  return 0;
}

// A key that two names of the same file share: the identity of an existing
// file, or the normalised absolute path of one that does not exist yet.
std::string fileKey(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0)
    return "inode:" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(name, ec), ec);
  return "path:" + p.lexically_normal().string();
}

// Closes what the refused start opened and removes the files it created, so
// that a refused run leaves the folder as it found it.
void abandonStart(model::Job& job) {
  std::vector<std::string> created;
  for (int r : kStartRecords) {
    int u = unitOfRecord(r);
    if (job.io.createdByOpen(u)) created.push_back(job.io.path(u));
  }
  job.io.closeAll();
  for (const auto& p : created) ::remove(p.c_str());
}

// A later output that exists, opened for writing.
struct LaterOutput {
  std::string name;
  int fd;
};

// Opens for writing those of the later outputs that exist: false, with the
// name and the reason, when one cannot be.
bool laterOutputsWritable(model::Job& job, std::vector<LaterOutput>& files) {
  for (int r : kLaterRecords) {
    const std::string name = job.names.file(r);
    if (name.empty()) continue;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) continue;
    if (fd < 0) {
      job.faultDetail = {model::fileFault(name, errno)};
      return false;
    }
    files.push_back({name, fd});
  }
  return true;
}

// Empties the later outputs and closes them: false, with the name and the
// reason, when one cannot be emptied.
bool emptyLaterOutputs(model::Job& job, const std::vector<LaterOutput>& files) {
  bool ok = true;
  for (const auto& f : files) {
    struct stat fs {};
    if (ok && ::fstat(f.fd, &fs) == 0 && S_ISREG(fs.st_mode) && fs.st_size > 0 && ::ftruncate(f.fd, 0) != 0) {
      job.faultDetail = {model::fileFault(f.name, errno)};
      ok = false;
    }
    ::close(f.fd);
  }
  return ok;
}

void closeAll(const std::vector<LaterOutput>& files) {
  for (const auto& f : files) ::close(f.fd);
}

}  // namespace

void OPENFILES(model::Job& job, std::int32_t& status) {
  auto& io = job.io;
  auto& names = job.names;

  // The run-control file must exist: it is never created.  It is opened
  // for writing when it is a regular file, so that the run can hold an
  // exclusive lock on it: two runs in one folder would overwrite each
  // other's files.  The lock lasts until the unit is closed at the end of
  // the run; the records are read through the same unit, since closing
  // any other descriptor of the file would release it.
  struct stat st {};
  const bool regular = ::stat(kNamesFile, &st) == 0 && S_ISREG(st.st_mode);
  if (!io.open(unit::NAMESFILE, kNamesFile, platform::Form::Formatted, platform::Existing::MustExist,
               regular ? platform::Access::ReadWrite : platform::Access::ReadOnly)) {
    status = status::NAMES_MISSING;
    return;
  }
  if (io.lock(unit::NAMESFILE) == platform::LockResult::Busy) {
    io.close(unit::NAMESFILE);
    status = status::NAMES_IN_USE;
    return;
  }
  for (int r = 1; r <= rec::LAST; ++r) {
    const int width = (r == 1 || r == 4) ? 12 : rec::NAME_WIDTH;
    std::string text;
    auto res = io.readText(unit::NAMESFILE, width, text);
    if (!res.ok()) {
      io.close(unit::NAMESFILE);
      status = res.code == platform::ReadResult::End ? status::NAMES_SHORT : status::NAMES_MISSING;
      return;
    }
    names.record(r) = text;
  }
  names.VERSTXT = names.record(1);
  names.BANTXT1 = names.record(2);
  names.BANTXT2 = names.record(3);
  names.BANTXT3 = names.record(4);

  // Refuse blank names and two records naming one file before anything is
  // opened: an output over the input or over another output destroys data.
  std::vector<std::string> keys{fileKey(kNamesFile)};
  for (int r = rec::FIRST_FILE; r <= rec::LAST; ++r) {
    const std::string name = names.file(r);
    if (name.empty()) {
      if (optionalRecord(r)) continue;
      status = status::NAMES_BLANK;
      return;
    }
    std::string key = fileKey(name);
    for (const auto& k : keys)
      if (k == key) {
        status = status::NAMES_DUPLICATE;
        return;
      }
    keys.push_back(std::move(key));
  }

  // The input file must exist: it is never created.
  if (!io.open(unit::INPFILE, names.file(rec::INPFILE), platform::Form::Formatted,
               platform::Existing::MustExist, platform::Access::ReadOnly)) {
    status = status::INPUT_MISSING;
    return;
  }
  // Every output must be writable before any of them is touched: a run
  // refused here leaves the folder as it was.  (The front end names the
  // file: nothing is written that could carry the message.)
  for (int r : kStartRecords) {
    if (r == rec::INPFILE) continue;
    const int u = unitOfRecord(r);
    if (!io.open(u, names.file(r), platform::Form::Formatted, platform::Existing::CreateIfAbsent,
                 platform::Access::Writable)) {
      const std::string name = names.file(r);
      const int error = io.openError(u);
      abandonStart(job);
      job.faultDetail = {model::fileFault(name, error)};
      status = status::FILE_NOT_OPENED;
      return;
    }
  }
  std::vector<LaterOutput> later;
  if (!laterOutputsWritable(job, later)) {
    closeAll(later);
    abandonStart(job);
    status = status::FILE_NOT_OPENED;
    return;
  }
  // Every output starts the run empty: a file this job does not write must
  // not show an earlier job's content as this run's.  (A failure to empty
  // one of the open units stays on it and ends the run.)
  job.filesOpen = true;
  if (!emptyLaterOutputs(job, later)) {
    status = status::FILE_NOT_OPENED;
    return;
  }
  for (int r : kStartRecords)
    if (r != rec::INPFILE) io.truncate(unitOfRecord(r));

  progressFree(job, {"- ANALYSIS STARTED"});
  if (stopRequested(job)) status = status::STOPPED;
}

}  // namespace quorl::control
