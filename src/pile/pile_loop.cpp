/*
 * Limits the threads of a loop over piles by its work and, once the loop has ended, turns the
 * piles' diagnostics into one summary. forEachPile calls checkRange before it makes pile slots,
 * then one of the two merges: mergeShares when no pile failed, mergePiles otherwise. Both flush
 * the records in pile order, so thread timing does not change the output.
 */
#include "pile/pile_loop.hpp"

namespace quorl::pile {

int threadsForWork(const model::Job& job, int first, int last, int threads) {
  long segments = 0;
  for (int p = first; p <= last; ++p) {
    const int prop = job.piles.PPROP(p);
    if (prop >= 1 && prop <= model::kPropRows) segments += job.props.PRINC(prop) + 1;
  }
  // Rounded down: ten piles of 250 segments count 10 x 251 = 2510, so at most 2 threads run even
  // when 8 are asked for.
  const long most = segments / kSegmentsPerThread;
  if (most < threads) threads = static_cast<int>(most);
  return threads > 1 ? threads : 1;
}

}  // namespace quorl::pile

namespace quorl::pile::detail {

void bodyFault(model::Diagnostics& d, const char* what) {
  // A fault of the program replaces whatever the pile had reported.
  d.clear();
  d.fail(status::INTERNAL, {std::string("    ") + what});
}

void checkRange(int first, int last) {
  if (first > last) return;
  if (first < 1) throwTableIndex(first, 1, model::kPileSlots);
  if (last > model::kPileSlots) throwTableIndex(last, 1, model::kPileSlots);
}

namespace {

PileLoopSummary summaryOf(const PileReports& r) {
  PileLoopSummary sum;
  sum.notClosed = r.notClosed;
  sum.axialNotConverged = r.axialNotConverged;
  sum.NFAILB = r.NFAILB;
  sum.NFAILP = r.NFAILP;
  sum.NFAILT = r.NFAILT;
  return sum;
}

}  // namespace

PileLoopSummary mergePiles(const PileLoopTables& out, int first, int last, int failed, bool every) {
  PileReports all;
  // With no failure, failed is last + 1 and the whole range is merged. Otherwise the piles after
  // the failed one are left out, since a skipped pile was not cleared and may still hold the
  // reports of an earlier loop.
  const int upto = failed <= last && !every ? failed : last;
  for (int p = first; p <= upto; ++p) {
    model::Diagnostics& d = out.store.pile(p).diag;
    d.flush(out.io);
    all.add(d);
  }
  PileLoopSummary sum = summaryOf(all);
  if (failed <= last) {
    const model::Diagnostics& d = out.store.pile(failed).diag;
    sum.failedPile = failed;
    sum.status = d.status();
    if (!d.detail().empty()) out.faultDetail = d.detail();
  }
  return sum;
}

PileLoopSummary mergeShares(const PileLoopTables& out, int first, int last, Workspaces& works, int threads) {
  PileReports all;
  for (int k = 0; k < threads; ++k) all.add(works.share(k).reports);
  if (all.records)
    for (int p = first; p <= last; ++p) out.store.pile(p).diag.flush(out.io);
  return summaryOf(all);
}

}  // namespace quorl::pile::detail
