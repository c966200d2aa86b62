/*
 * Each call opens its file by the name held in the job's records, does its transfer and closes it
 * again, so neither unit stays connected between calls.
 */
#include "control/channel.hpp"

#include "model/unit_table.hpp"

namespace quorl::control {

void progressMessage(model::Job& job, const platform::Layout& layout,
                     std::initializer_list<platform::FmtItem> items) {
  const std::string name = job.names.file(rec::PROGFILE);
  if (!job.io.open(unit::PROGFILE, name)) return;
  job.io.write(unit::PROGFILE, layout, items);
  job.io.close(unit::PROGFILE);
}

void progressFree(model::Job& job, std::initializer_list<platform::FmtItem> items) {
  const std::string name = job.names.file(rec::PROGFILE);
  if (!job.io.open(unit::PROGFILE, name)) return;
  // The empty record is written only after the first one succeeded.
  if (job.io.writeFree(unit::PROGFILE, items)) job.io.writeFree(unit::PROGFILE, {});
  job.io.close(unit::PROGFILE);
}

bool stopRequested(model::Job& job) {
  std::int32_t stop = 0;
  const std::string name = job.names.file(rec::STOPFILE);
  if (!job.io.open(unit::STOPFILE, name)) return false;
  // Whatever a failed read left in stop is discarded, so only a good read can return true.
  if (!job.io.readFree(unit::STOPFILE, {platform::freeRef(stop)}).ok()) stop = 0;
  job.io.close(unit::STOPFILE);
  return stop == 1;
}

}  // namespace quorl::control
