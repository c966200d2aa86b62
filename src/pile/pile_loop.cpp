#include "pile/pile_loop.hpp"

namespace quorl::pile {

int threadsForWork(const model::Job& job, int first, int last, int threads) {
  long segments = 0;
  for (int p = first; p <= last; ++p) {
    const int prop = job.piles.PPROP(p);
    if (prop >= 1 && prop <= model::kPropRows) segments += job.props.PRINC(prop) + 1;
  }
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

PileLoopSummary mergePiles(const PileLoopTables& out, int first, int last, int failed, std::int32_t& ISTAT) {
  PileLoopSummary sum;
  const int upto = failed <= last ? failed : last;
  for (int p = first; p <= upto; ++p) {
    model::Diagnostics& d = out.store.pile(p).diag;
    d.flush(out.io);
    sum.notClosed = sum.notClosed || d.notClosed;
    sum.axialNotConverged = sum.axialNotConverged || d.axialNotConverged;
    sum.NFAILB += d.NFAILB;
    sum.NFAILP += d.NFAILP;
    sum.NFAILT += d.NFAILT;
  }
  if (failed <= last) {
    const model::Diagnostics& d = out.store.pile(failed).diag;
    sum.failedPile = failed;
    sum.status = d.status();
    if (ISTAT == 0) {
      ISTAT = d.status();
      if (!d.detail().empty()) out.faultDetail = d.detail();
    }
  }
  return sum;
}

PileLoopSummary mergeShares(const PileLoopTables& out, int first, int last, Workspaces& works, int threads) {
  PileLoopSummary sum;
  bool records = false;
  for (int k = 0; k < threads; ++k) {
    const PileShare& s = works.share(k);
    records = records || s.records;
    sum.notClosed = sum.notClosed || s.notClosed;
    sum.axialNotConverged = sum.axialNotConverged || s.axialNotConverged;
    sum.NFAILB += s.NFAILB;
    sum.NFAILP += s.NFAILP;
    sum.NFAILT += s.NFAILT;
  }
  if (records)
    for (int p = first; p <= last; ++p) out.store.pile(p).diag.flush(out.io);
  return sum;
}

}  // namespace quorl::pile::detail
