// What a pile's record of depth-only tables (its p-y curves, the tables of
// its axial force distribution) is made for: the job, the pile row and its
// property, the analysis (case, combination, point, sub-step, per-DOF run),
// the pile's head and ground line, the units, the number of layers, and the
// revision of the input tables (Job::inputRevision: the soil profile and
// layers, the properties and their sections, the depth-factor tables).  A
// record serves an evaluation only while its key is the same: every number
// bit for bit, so that a record never stands for a value that merely
// compares equal (0 and -0).
#pragma once

#include <bit>
#include <cstdint>

namespace quorl::model {

inline bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

struct RecordKey {
  const void* job = nullptr;
  std::int32_t IPILE = 0, IPROP = 0, IUNITS = 0, NLAYWK = 0;
  std::int32_t ICASE = 0, ICOMB = 0, IPOINT = 0, ISUBSTEP = 0, KDOFMODE = 0;
  double XHEAD = 0, PGROUND = 0;
  std::uint64_t revision = 0;

  bool operator==(const RecordKey& o) const {
    return job == o.job && IPILE == o.IPILE && IPROP == o.IPROP && IUNITS == o.IUNITS && NLAYWK == o.NLAYWK &&
           ICASE == o.ICASE && ICOMB == o.ICOMB && IPOINT == o.IPOINT && ISUBSTEP == o.ISUBSTEP &&
           KDOFMODE == o.KDOFMODE && sameBits(XHEAD, o.XHEAD) && sameBits(PGROUND, o.PGROUND) &&
           revision == o.revision;
  }
};

}  // namespace quorl::model
