// The files of the run that the stiffness estimation reads back after the
// analyses that wrote them: the equivalent stiffness file and the
// flexibility scratch files.  They are always the ones the run just wrote,
// so one that ends early or holds a value that cannot be read is a fault of
// the run, never of the job: the run ends with the internal-error status,
// the file named by its run-control record and the record where reading
// stopped.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/job.hpp"
#include "platform/fixed_read.hpp"
#include "platform/free_format.hpp"

namespace quorl::stiffness {

// Reads the file of run-control record `record` on unit `unit` from its
// first record.  The first read that fails stores the fault (unless the
// status word already holds one), closes the unit and makes every later
// read fail.
class ScratchReader {
 public:
  ScratchReader(model::Job& job, int record, int unit, std::int32_t& status);

  bool ok() const { return ok_; }
  // Skips n records.
  bool skip(int n);
  // One record by its layout of input fields.
  bool fields(const platform::Layout& layout, std::span<const platform::ReadTarget> targets);
  // One list-directed read.
  bool list(std::span<const platform::FreeTarget> targets);
  // Closes the unit (a reader that failed has closed it already).
  void close();

 private:
  bool next();
  void fail(long record, const char* what);

  model::Job& job_;
  int record_, unit_;
  std::int32_t& status_;
  bool ok_ = true;
  long read_ = 0;  // number of the record read last
  std::string text_;
};

}  // namespace quorl::stiffness
