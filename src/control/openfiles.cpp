#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/channel.hpp"
#include "control/run.hpp"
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

}  // namespace

void OPENFILES(model::Job& job, std::int32_t& status) {
  auto& io = job.io;
  auto& names = job.names;

  // The run-control file must exist: it is never created.
  if (!io.open(unit::NAMESFILE, kNamesFile, platform::Form::Formatted, platform::Existing::MustExist,
               platform::Access::ReadOnly)) {
    status = status::NAMES_MISSING;
    return;
  }
  for (int r = 1; r <= rec::LAST; ++r) {
    const int width = (r == 1 || r == 4) ? 12 : 256;
    std::string text;
    auto res = io.readText(unit::NAMESFILE, width, text);
    if (!res.ok()) {
      io.close(unit::NAMESFILE);
      status = res.code == platform::ReadResult::End ? status::NAMES_SHORT : status::NAMES_MISSING;
      return;
    }
    names.record(r) = text;
  }
  io.close(unit::NAMESFILE);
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
  for (int r : kStartRecords) {
    if (r == rec::INPFILE) continue;
    if (!io.open(unitOfRecord(r), names.file(r))) {
      abandonStart(job);
      status = status::FILE_NOT_OPENED;
      return;
    }
  }
  // The cap summary collects this run's analyses only.
  io.truncate(unit::CAPSUMF);
  job.filesOpen = true;

  progressFree(job, {"- ANALYSIS STARTED"});
  if (stopRequested(job)) status = status::STOPPED;
}

}  // namespace quorl::control
