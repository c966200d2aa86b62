/*
 * Reads a file back in order, with ok_ guarding each read: once fail clears it, next, fields and
 * list return false without touching the unit. Both skip and fields take their records through
 * next, while list reads through the job's io directly and takes its line numbers from the result.
 */
#include "stiffness/scratch.hpp"

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"

namespace quorl::stiffness {

ScratchReader::ScratchReader(model::Job& job, int record, int unit, std::int32_t& status)
    : job_(job), record_(record), unit_(unit), status_(status) {
  if (!job.io.open(unit, job.names.file(record))) fail(0, "CANNOT BE OPENED");
}

void ScratchReader::fail(long record, const char* what) {
  ok_ = false;
  job_.io.close(unit_);
  // A fault stored earlier keeps its status and detail; the unit is closed all the same.
  if (status_ != 0) return;
  std::string name;
  for (const auto& e : model::kUnitTable)
    if (e.record == record_) name = std::string(e.name);
  status_ = status::INTERNAL;
  // Record 0, passed when the open fails, gives "IT CANNOT BE OPENED" instead of a record number.
  job_.faultDetail = {"    " + name + " " + job_.names.file(record_) + " CANNOT BE READ BACK:",
                      record > 0 ? "    RECORD " + std::to_string(record) + " " + what : "    IT " + std::string(what)};
}

bool ScratchReader::next() {
  if (!ok_) return false;
  if (!job_.io.readText(unit_, 256, text_).ok()) {
    // With the line number at 7, the message names record 8.
    fail(job_.io.lineNumber(unit_) + 1, "IS MISSING");
    return false;
  }
  read_ = job_.io.lineNumber(unit_);
  return true;
}

bool ScratchReader::skip(int n) {
  for (int i = 0; i < n; ++i)
    if (!next()) return false;
  return true;
}

bool ScratchReader::fields(const platform::Layout& layout, std::span<const platform::ReadTarget> targets) {
  if (!next()) return false;
  if (platform::readFields(text_, layout, targets)) return true;
  // The record itself was read, so its own number is given, without adding 1.
  fail(read_, "HOLDS NO NUMBER WHERE ONE IS EXPECTED");
  return false;
}

bool ScratchReader::list(std::span<const platform::FreeTarget> targets) {
  if (!ok_) return false;
  const platform::ReadResult r = job_.io.readFree(unit_, targets);
  if (r.ok()) return true;
  if (r.code == platform::ReadResult::End)
    fail(r.line + 1, "IS MISSING");
  else
    fail(r.line, "HOLDS NO NUMBER WHERE ONE IS EXPECTED");
  return false;
}

void ScratchReader::close() {
  if (ok_) job_.io.close(unit_);
}

}  // namespace quorl::stiffness
