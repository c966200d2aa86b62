#include "results/result_writer.hpp"

#include <atomic>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "pile/threads.hpp"
#include "model/named_files.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "report/status_file.hpp"
#include "pile/pile_loop.hpp"
#include "results/cap_tables.hpp"
#include "results/pile_output.hpp"
#include "results/pile_summary.hpp"

namespace quorl::results {

namespace sta = report::statusfile;

namespace {

// 1 when every pile has a user load-settlement curve (and when there is no
// pile), else -1.
std::int32_t axialAll(const model::Job& job) {
  for (int p = 1; p <= job.piles.NPILES; ++p)
    if (job.piles.KAXCURV(p) <= 0) return -1;
  return 1;
}

// A row of TABLE L: three cap entries from first.
void capRow(platform::FileUnits& io, int u, const Table<double, model::kCapEnvCols>& cap, int first, int lead, int w,
            int d) {
  results::capRow(io, u, lead, w, d, std::span<const double>(cap.raw() + (first - 1), 3));
}

void tableL3D(const model::Job& job, platform::FileUnits& io, int u, const Table<double, model::kCapEnvCols>& cap) {
  const auto& L = job.lbl;
  const bool summary = u == unit::SUMFILE;
  const int lead = summary ? 5 : 8, w = summary ? 19 : 18, d = summary ? 4 : 5;
  io.write(u, R"~((/,/,/,5X,"* TABLE L *   COMPUTATION ON PILE CAP"))~");
  io.write(u, R"~((/,/,5X,"* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"))~");
  io.write(u, R"~((/,/,11X,"VERT. LOAD,",A4,4X,"HOR. LOAD Y,",A4,3X,"HOR. LOAD Z,",A4))~",
           {L.UFORCE4, L.UFORCE4, L.UFORCE4});
  capRow(io, u, cap, 1, lead, w, d);
  io.write(u, R"~((/,10X,"MOMENT X ,",A2,A1,A3,4X,"MOMENT Y,",A2,A1,A3,4X,"MOMENT Z,",A2,A1,A3))~",
           {L.ULEN2, L.UDASH, L.UFORCE3, L.ULEN2, L.UDASH, L.UFORCE3, L.ULEN2, L.UDASH, L.UFORCE3});
  capRow(io, u, cap, 4, lead, w, d);
  io.write(u, R"~((/,/,5X,"* DISPLACEMENT OF GROUPED PILE ","FOUNDATION AT ORIGIN *"))~");
  io.write(u, R"~((/,/,10X,"  VERTICAL ,",A2,6X,"HORIZONTAL Y,",A2,5X,"HORIZONTAL Z,",A2))~",
           {L.ULEN2, L.ULEN2, L.ULEN2});
  capRow(io, u, cap, 7, lead, w, d);
  io.write(u, R"~((/,10X,"ANGLE ROT. X,",A3,4X,"ANGLE ROT. Y,",A3,4X,"ANGLE ROT. Z,",A3))~", {L.URAD, L.URAD, L.URAD});
  capRow(io, u, cap, 10, lead, w, d);
}

void tableL2D(const model::Job& job, platform::FileUnits& io, int u, const Table<double, model::kCapEnvCols>& cap) {
  const auto& L = job.lbl;
  io.write(u, R"~((/,/,/,5X,"* TABLE L *   COMPUTATION ON PILE CAP"))~");
  io.write(u, R"~((/,/,5X,"* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"))~");
  io.write(u, R"~((/,13X,"VERT. LOAD,",A4,4X,"HORI. LOAD,",A4,4X,"MOMENT,",A2,A1,A3))~",
           {L.UFORCE4, L.UFORCE4, L.ULEN2, L.UDASH, L.UFORCE3});
  capRow(io, u, cap, 1, 8, 18, 5);
  io.write(u, R"~((/,/,5X,"* DISPLACEMENT OF GROUPED PILE ","FOUNDATION AT ORIGIN *"))~");
  io.write(u, R"~((/,16X,"VERTICAL,",A2,6X,"HORIZONTAL,",A2,4X,"ROTATION,",A3))~", {L.ULEN2, L.ULEN2, L.URAD});
  capRow(io, u, cap, 7, 8, 18, 5);
}

// Headings, status lines and cap table of an envelope.
void envelopeHead(const model::Job& job, platform::FileUnits& io, std::int32_t kind, std::int32_t env, bool threeD) {
  const auto& cap = env == 1 ? job.results.CAPMIN : job.results.CAPMAX;
  const std::string_view lc = kind == 1 ? sta::kCaseEnvelope : sta::kCombinationEnvelope;
  const std::string_view nc = kind == 1 ? "CASE NAME     : " : "COMB. NAME     : ";
  const std::string_view k = env == 1 ? sta::kMinimumNumber : sta::kMaximumNumber;
  const std::string_view e = env == 1 ? sta::kMinimum : sta::kMaximum;
  for (int u : {unit::RESFILE, unit::SUMFILE}) io.write(u, "(/,/,/,5X,A,A,/,5X,A,A)", {lc, k, nc, e});
  io.write(unit::RESDATA, "(A,A)", {lc, k});
  io.write(unit::STATFILE, sta::kEnvelope, {lc, k, e});
  io.write(unit::STATFILE, sta::kEnvelopeDone);
  for (int u : {unit::RESFILE, unit::SUMFILE}) {
    if (threeD) tableL3D(job, io, u, cap);
    else tableL2D(job, io, u, cap);
  }
  tableMHeading(io);
  const std::size_t n = threeD ? 6 : 3;
  capData(io, std::span<const double>(cap.raw(), n), std::span<const double>(cap.raw() + 6, n));
}

// The piles whose node lines of the results data file are formed at one
// time ahead of their writing: about 40 KB a pile of 100 segments, so that
// the text held stays below a megabyte.
constexpr int kRowPiles = 16;

// The two output passes over the piles: pass 0 the results data file,
// pass 1 the report and the scratch file, on two threads of the job's team
// (or one after the other on one).  Each file receives the piles in order
// whichever thread runs its pass; a fault of either pass is thrown again on
// the calling thread.
void twoPasses(const model::Job& job, platform::FileUnits& io, std::int32_t kind, std::int32_t env, int threads,
               platform::ThreadTeam& team) {
  const int n = job.piles.NPILES;
  std::exception_ptr fault[2];
  const auto pass = [&](int k) {
    try {
      for (int p = 1; p <= n; ++p) {
        if (k == 0) resultsDataBlock(job, io, pileSet(job, p, kind, env));
        else reportBlock(job, io, pileSet(job, p, kind, env));
      }
    } catch (...) {
      fault[k] = std::current_exception();
    }
  };
  const int m = threads >= 2 ? 2 : 1;
  team.run(m, [&](int thread) {
    if (m == 2) {
      pass(thread);
    } else {
      pass(0);
      pass(1);
    }
  });
  for (auto& f : fault)
    if (f) std::rethrow_exception(f);
}

// The same on three threads or more, kRowPiles piles at a time: the node
// lines of the results data file, nearly all of its text, formed on every
// thread but the calling one, and the files written by the calling thread
// meanwhile.  While the threads form the lines of one run of piles, the
// calling thread writes the blocks of the results data file of the run
// before, in pile order with the lines formed for it, then the report and
// scratch records of the run in hand.  The files receive the same records
// in the same order as by twoPasses.
void rowPasses(const model::Job& job, platform::FileUnits& io, std::int32_t kind, std::int32_t env, int threads,
               platform::ThreadTeam& team) {
  const int n = job.piles.NPILES;
  const auto rows = static_cast<std::size_t>(n < kRowPiles ? n : kRowPiles);
  // The texts of two runs: the run being formed and the run being written.
  std::vector<std::string> lines[2] = {std::vector<std::string>(rows), std::vector<std::string>(rows)};
  std::vector<std::exception_ptr> fault(static_cast<std::size_t>(threads));
  const int runs = (n + kRowPiles - 1) / kRowPiles;
  // Step s forms run s (none at the last step) and writes run s - 1 (none
  // at the first).
  for (int s = 0; s <= runs; ++s) {
    const int first = 1 + s * kRowPiles;
    const int last = first + kRowPiles - 1 < n ? first + kRowPiles - 1 : n;
    // Run s - 1, written at every step but the first.
    const int writtenFirst = first - kRowPiles;
    const int writtenLast = first - 1 < n ? first - 1 : n;
    std::vector<std::string>& forming = lines[s % 2];
    const std::vector<std::string>& formed = lines[(s + 1) % 2];
    // The room for the piles' texts made here, so that the threads that
    // form the lines never grow them (a thread's line of its own is short).
    for (int p = first; p <= last; ++p)
      forming[static_cast<std::size_t>(p - first)].reserve(plotRowRoom(pileSet(job, p, kind, env)));
    std::atomic<int> next{first};
    team.run(first <= n ? threads : 1, [&](int thread) {
      try {
        if (thread == 0) {
          if (s > 0)
            for (int p = writtenFirst; p <= writtenLast; ++p)
              resultsDataBlock(job, io, pileSet(job, p, kind, env),
                               &formed[static_cast<std::size_t>(p - writtenFirst)]);
          for (int p = first; p <= last; ++p) reportBlock(job, io, pileSet(job, p, kind, env));
          return;
        }
        for (int p = next.fetch_add(1); p <= last; p = next.fetch_add(1)) {
          std::string& text = forming[static_cast<std::size_t>(p - first)];
          text.clear();
          plotRowLines(job, pileSet(job, p, kind, env), text);
        }
      } catch (...) {
        fault[static_cast<std::size_t>(thread)] = std::current_exception();
      }
    });
    for (auto& f : fault)
      if (f) std::rethrow_exception(f);
  }
}

void writeResults(model::Job& job, platform::FileUnits& io, std::int32_t kind, std::int32_t env,
                  std::int32_t& status, bool threeD) {
  if (status != 0) return;
  const int npiles = job.piles.NPILES;
  job.results.ensurePiles(npiles);
  const std::int32_t KAXALL = axialAll(job);
  if (env > 0) envelopeHead(job, io, kind, env, threeD);
  io.write(unit::RESDATA, R"~(("* TABLE M *   COMPUTATION ON INDIVIDUAL PILE"))~");

  if (!model::openNamed(job, io, rec::PILESCR, unit::PILESCR, platform::Form::Formatted, status)) return;
  // A call holds only its own records, also when it has no pile.
  io.truncate(unit::PILESCR);
  auto& t = job.timing;
  const std::int32_t threads = pile::SETTHREADS(t, job.ctl.NTHREQ, t.NPROCS, npiles, true);
  // The node lines are formed on as many threads as the loops over the
  // piles take for the same piles; the count of the timing report stays
  // that of the two output passes.
  const int rowThreads =
      pile::threadsForWork(job, 1, npiles, pile::chooseThreads(job.ctl.NTHREQ, t.NPROCS, npiles, false));
  const double start = job.clock->wallSeconds();
  if (rowThreads >= 3) rowPasses(job, io, kind, env, rowThreads, job.work.team());
  else twoPasses(job, io, kind, env, pile::threadsForWork(job, 1, npiles, threads), job.work.team());
  t.TPRINT += job.clock->wallSeconds() - start;
  if (!io.close(unit::PILESCR)) {
    status = status::FILE_NOT_OPENED;
    job.faultDetail = {"    PILE RESULT SCRATCH FILE: CANNOT BE WRITTEN"};
    return;
  }

  const std::int32_t envelopeFlag = kind != 0 ? 1 : 0;
  const ColumnFlags flags = COLSEL(job, envelopeFlag, KAXALL, job.ctl.KAXDIST, job.opt.KANALYS);
  if (threeD) PILESUM(job, io, npiles, flags, status);
  else PILESUM2D(job, io, npiles, flags, status);
}

}  // namespace

void ENVEWR2D(model::Job& job, platform::FileUnits& io, std::int32_t kind, std::int32_t env, std::int32_t& status) {
  writeResults(job, io, kind, env, status, false);
}
void ENVEWR(model::Job& job, platform::FileUnits& io, std::int32_t kind, std::int32_t env, std::int32_t& status) {
  writeResults(job, io, kind, env, status, true);
}

namespace {

// The first reset makes the rows of every pile: their pages are first
// written on the threads of the job's first analysis, side by side, and
// every reset clears the piles' envelopes on those threads.
void resetEnvelopes(model::Job& job) {
  const std::int32_t n = job.piles.NPILES;
  const int threads = pile::firstAnalysisThreads(job, n);
  job.results.ensurePiles(n, job.work.team(), threads);
  job.results.resetEnvelopes(n, job.work.team(), threads);
}

}  // namespace

void ENVCLR2D(model::Job& job) { resetEnvelopes(job); }
void ENVCLR3D(model::Job& job) { resetEnvelopes(job); }

}  // namespace quorl::results
