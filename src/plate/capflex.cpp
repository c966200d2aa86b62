#include "plate/capflex.hpp"

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "plate/capmesh.hpp"
#include "plate/festiff.hpp"
#include "platform/paths.hpp"

namespace quorl::plate {

namespace {

// The normalised absolute path of a file name, for comparing names.
std::string pathKey(const std::string& name) {
  std::error_code ec;
  const auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(name, ec), ec);
  return p.lexically_normal().string();
}

}  // namespace

std::int32_t FENAMES(model::Job& job, PlateFiles& files) {
  const platform::PathParts in = platform::splitPath(job.names.file(rec::INPFILE));
  const std::string base = in.drive + in.dir + in.name;
  char tag[16];
  if (job.loop.ICOMB > 0) std::snprintf(tag, sizeof tag, ".CB%03d", job.loop.ICOMB);
  else std::snprintf(tag, sizeof tag, ".LC%03d", job.loop.ICASE);
  const std::string analysis = base + tag + ".plate";
  files.deck = analysis + ".dat";
  files.keywords = analysis + ".key";
  files.listing = analysis + ".lst";
  files.stepData = analysis + ".stp";
  files.log = analysis + ".log";
  files.trace = base + ".plate.trc";
  // The plate run asks for the front end's stop request between its
  // iterations, as the group solvers do, and within the long passes of an
  // iteration.
  files.stop = job.names.file(rec::STOPFILE);
  for (const std::string* f : {&files.deck, &files.keywords, &files.listing, &files.stepData, &files.log, &files.trace}) {
    const std::string key = pathKey(*f);
    for (int r = rec::FIRST_FILE; r <= rec::LAST; ++r) {
      const std::string named = job.names.file(r);
      if (named.empty() || pathKey(named) != key) continue;
      job.faultDetail = {"    THE PLATE FILE " + *f, "    IS A FILE OF THE RUN-CONTROL FILE"};
      return status::FILE_NOT_OPENED;
    }
  }
  return 0;
}

void CAPFLEX(model::Job& job, const Vec6& loads, std::int32_t& status) {
  PlateFiles files;
  if (const std::int32_t st = FENAMES(job, files); st != 0) {
    status = st;
    return;
  }
  std::string deck;
  if (job.opt.IFLEXCAP == 2) {
    if (const std::int32_t st = CAPMESH(job, loads, files, deck); st != 0) status = st;
    return;
  }
  auto& io = job.io;
  io.writeFree(unit::PLOTFILE, {job.ctl.KSTFMODE});
  io.writeFree(unit::PLOTFILE, {job.piles.NPILES, 1, job.opt.IUNITS});
  for (int u : {unit::RESFILE, unit::SUMFILE}) {
    io.write(u, R"((/,/,/,17X,"*****",5X,"COMPUTATION RESULTS",5X,"*****",/))");
    io.write(u, R"((/,/,/,5X,"* TABLE I *   COMPUTATION ON INDIVIDUAL PILE"))");
  }
  if (const std::int32_t st = CAPMESH(job, loads, files, deck); st != 0) {
    status = st;
    return;
  }
  PileGroupSprings springs(job, io);
  if (const std::int32_t st = PLATEFE(io, deck, files, &springs); st != 0) status = st;
}

}  // namespace quorl::plate
