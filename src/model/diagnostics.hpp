// What a computation reports besides its results: its first status code,
// the reason of a fault, the flags and counters the group solver reads,
// and its warning records.
//
// A computation on the calling thread writes its warnings straight to the
// job's files (a direct record).  A pile computation inside a parallel loop
// over piles keeps them in its own buffer instead (a buffered record): the
// loop writes every pile's records afterwards, in pile order, so that the
// reports come out the same at any thread count.  Nothing here is shared
// between threads.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/units.hpp"

namespace quorl::model {

class Diagnostics {
 public:
  // Buffered: records are kept until flush().
  Diagnostics() = default;
  // Direct: records go to the files at once.
  explicit Diagnostics(platform::FileUnits& io) : direct_(&io) {}

  // The first code stored is kept.
  void fail(std::int32_t code) {
    if (status_ == 0) status_ = code;
  }
  // A fault with the lines that the end-of-run report adds to its message.
  void fail(std::int32_t code, std::vector<std::string> detail);
  std::int32_t status() const { return status_; }
  bool failed() const { return status_ != 0; }
  const std::vector<std::string>& detail() const { return detail_; }
  // The status, the reason of a fault (when there is one) given to a job's
  // fault detail: how a block with diagnostics of its own ends.
  std::int32_t statusInto(std::vector<std::string>& faultDetail) const {
    if (failed() && !detail_.empty()) faultDetail = detail_;
    return status_;
  }

  // Formatted and free-format records on a unit.
  void write(int unit, const platform::Layout& layout, std::span<const platform::FmtItem> items);
  void write(int unit, const platform::Layout& layout, std::initializer_list<platform::FmtItem> items = {}) {
    write(unit, layout, std::span<const platform::FmtItem>(items.begin(), items.size()));
  }
  void writeFree(int unit, std::initializer_list<platform::FmtItem> items);

  // Writes the buffered records to the files in the order they were made
  // and forgets them.
  void flush(platform::FileUnits& io);
  bool buffered() const { return direct_ == nullptr; }
  bool hasRecords() const { return !records_.empty(); }
  // The size of the buffered records: it grows with every buffered write.
  std::size_t recordBytes() const { return records_.size(); }

  // Reserves room for the records, so that a warning in a parallel loop
  // does not allocate.
  void reserve(std::size_t bytes) { records_.reserve(bytes); }

  // Forgets the status, the flags, the counters and the records.
  void clear();

  // A lateral solution that did not close, or user p-y curves that end
  // above the pile tip.
  bool notClosed = false;
  // The search of the axial force distribution did not reach the head
  // displacement; its last march stands (pile condition 4, which no part
  // of the analysis acts on).
  bool axialNotConverged = false;
  // Warnings of piles failing in bearing, pull-out and torsion.
  std::int32_t NFAILB = 0;
  std::int32_t NFAILP = 0;
  std::int32_t NFAILT = 0;
  // The pile whose computation reports here, named in the reason of a
  // fault; 0 when the computation is no pile's.  Kept by clear().
  int pile = 0;

 private:
  platform::FileUnits* direct_ = nullptr;
  std::int32_t status_ = 0;
  std::vector<std::string> detail_;
  // Buffered records: for each write, its unit in one byte, then its
  // records, each ending in a line end, then a zero byte.
  std::string records_;
};

}  // namespace quorl::model
