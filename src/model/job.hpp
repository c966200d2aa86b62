// The state of one job.
//
// Each call of the export builds one Job, zeroed, and passes it by reference
// to every routine of the run; nothing of a job outlives its call, so a
// second job in the same process starts from empty tables.
#pragma once

#include <cstdint>
#include <string>

#include "model/labels.hpp"
#include "model/options.hpp"
#include "model/table.hpp"
#include "model/timing.hpp"
#include "platform/clock.hpp"
#include "platform/units.hpp"

namespace quorl::model {

// The records of the run-control file.
struct RunNames {
  std::string VERSTXT;  // 12 characters
  std::string BANTXT1;  // 256
  std::string BANTXT2;  // 256
  std::string BANTXT3;  // 12
  Table<std::string, 26> record;  // every record as read, 5 to 26 the file names

  // The file name of a record with its trailing blanks removed.
  std::string file(int rec) const;
};

struct Job {
  explicit Job(platform::Clock& c) : clock(&c) {}

  platform::FileUnits io;
  platform::Clock* clock;
  RunNames names;
  Timing timing;
  Options opt;
  UnitLabels lbl;
  ColumnHeaders hdr;

  std::int32_t KPASS = 0;  // pass flag of the group solver
  bool filesOpen = false;  // the job's files were connected at the start
  std::string internalError;  // what ended the run with the internal-error status
};

}  // namespace quorl::model
