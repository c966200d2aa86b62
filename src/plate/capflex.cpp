/*
 * Carries one analysis of a flexible cap from its file names to the plate solution. CAPFLEX has
 * FENAMES fill the PlateFiles and compare them with the job's own files, then CAPMESH writes the
 * decks and hands the numeric one back as text, which PLATEFE solves with the piles as springs.
 * The names have to be checked before CAPMESH runs, since it empties the files it opens.
 */
#include "plate/capflex.hpp"

#include <filesystem>
#include <string>

#include "model/analysis_plan.hpp"
#include "model/plate_files.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "plate/capmesh.hpp"
#include "plate/festiff.hpp"

namespace quorl::plate {

namespace {

// The normalised absolute path of a file name, for comparing names.
std::string pathKey(const std::string& name) {
  std::error_code ec;
  // weakly_canonical resolves the part of the path that exists, so a plate file not yet created
  // can be compared too.
  const auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(name, ec), ec);
  return p.lexically_normal().string();
}

}  // namespace

std::int32_t FENAMES(model::Job& job, PlateFiles& files) {
  namespace pf = model::platefiles;
  const std::string base = pf::base(job.names.file(rec::INPFILE));
  const bool comb = job.loop.ICOMB > 0;
  const int number = comb ? job.loop.ICOMB : job.loop.ICASE;
  files.deck = pf::file(base, comb, number, pf::Kind::Deck);
  files.keywords = pf::file(base, comb, number, pf::Kind::Keywords);
  files.listing = pf::file(base, comb, number, pf::Kind::Listing);
  files.stepData = pf::file(base, comb, number, pf::Kind::StepData);
  files.log = pf::file(base, comb, number, pf::Kind::Log);
  files.trace = pf::trace(base);
  // The plate run asks for the front end's stop request between its
  // iterations, as the group solvers do, and within the long passes of an
  // iteration.
  files.stop = job.names.file(rec::STOPFILE);
  // The plate runs count their step records with the job's.
  files.records = &job.grp.stepRecords;
  // files.stop is left out: it comes from the run-control names themselves, so a match there would
  // be no clash.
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

// status is written on a fault alone; success leaves the caller's value as it was.
void CAPFLEX(model::Job& job, const Vec6& loads, std::int32_t& status) {
  PlateFiles files;
  if (const std::int32_t st = FENAMES(job, files); st != 0) {
    status = st;
    return;
  }
  std::string deck;
  if (model::capAnalysis(job) == model::CapAnalysis::DecksOnly) {
    if (const std::int32_t st = CAPMESH(job, loads, files, deck); st != 0) status = st;
    return;
  }
  auto& io = job.io;
  // The headings go out ahead of CAPMESH, so they are already written when a deck then fails.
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
  // Built after the decks succeed; PLATEFE gets a pointer to this local, which lives until the
  // call returns.
  PileGroupSprings springs(job, io);
  if (const std::int32_t st = PLATEFE(io, deck, files, &springs); st != 0) status = st;
}

}  // namespace quorl::plate
