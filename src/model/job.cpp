/*
 * Derives two values from a Job: a file name cut from a fixed-width record, and a key filled from
 * its current tables and loop counters.
 */
#include "model/job.hpp"

namespace quorl::model {

std::string RunNames::file(int rec) const {
  const std::string& s = record(rec);
  auto end = s.find_last_not_of(' ');
  // "AB  " gives end 1 and keeps 2 characters; a record of blanks gives npos.
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

RecordKey recordKeyOf(const Job& job, int IPILE, int IPROP) {
  RecordKey k;
  k.job = &job;
  k.IPILE = IPILE;
  k.IPROP = IPROP;
  k.IUNITS = job.opt.IUNITS;
  k.NLAYWK = job.soil.NLAYWK;
  k.ICASE = job.loop.ICASE;
  k.ICOMB = job.loop.ICOMB;
  k.IPOINT = job.loop.IPOINT;
  k.ISUBSTEP = job.loop.ISUBSTEP;
  k.KDOFMODE = job.loop.KDOFMODE;
  k.XHEAD = job.piles.XHEAD(IPILE);
  k.PGROUND = job.piles.PGROUND(IPILE);
  k.revision = job.inputRevision;
  return k;
}

}  // namespace quorl::model
