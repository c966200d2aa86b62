// The state of one job.
//
// Each call of the export builds one Job, zeroed, and passes it by reference
// to every routine of the run; nothing of a job outlives its call, so a
// second job in the same process starts from empty tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/control_block.hpp"
#include "model/group_state.hpp"
#include "model/springs.hpp"
#include "model/curves.hpp"
#include "model/evaluation.hpp"
#include "model/input.hpp"
#include "model/labels.hpp"
#include "model/nodes.hpp"
#include "model/options.hpp"
#include "model/pile_state.hpp"
#include "model/piles.hpp"
#include "model/pyframe.hpp"
#include "model/result_store.hpp"
#include "model/sections.hpp"
#include "model/soil.hpp"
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

// Large: always allocated on the heap.
struct Job {
  explicit Job(platform::Clock& c) : clock(&c) {}

  platform::FileUnits io;
  platform::Clock* clock;
  RunNames names;
  Timing timing;
  Options opt;
  Constants con;
  Title title;
  CapInput capin;
  LoadInput loads;
  FoundationInput fdn;
  OptionalInput optin;
  PileArrays piles;
  PropertyTables props;
  SectionTable SECTAB;
  CurveTables curves;
  SoilTables soil;
  NodeTables nodes;
  PyTables py;
  ControlBlock ctl;
  LoopState loop;
  UnitLabels lbl;
  ColumnHeaders hdr;

  // The rows every pile computation writes, the threads' workspaces (made
  // and read by the pile layer, pile/pile_work.hpp) and the thread team.
  PileStore work;
  // The results of the latest recording pass of every pile, the envelopes
  // and the equivalent springs of the stiffness pass.
  ResultStore results;
  // The group solver's shared values.
  GroupState grp;
  // The secant springs of a stiffness estimation.
  SpringTables springs;

  // The revision of the input tables that the pile computations take as
  // fixed for the analyses: the soil profile and its layers, the pile
  // properties and their sections, the depth-factor tables.  The echo sets
  // it when it has derived the working data (pile::prepareNodeTables); any
  // code that changes one of those tables afterwards advances it, so that
  // no record a pile keeps of its curves outlives the tables it was made
  // from (model/py_cache.hpp).
  std::uint64_t inputRevision = 0;

  // The pass, the load fraction, the warning switch and the cap movement
  // of an evaluation of the piles are no part of the job: they travel with
  // the evaluation (model/evaluation.hpp).
  bool filesOpen = false;  // the job's files were connected at the start
  // Lines the end-of-run report adds to the message of the final status:
  // what made the input unreadable, or the fault of the program.
  std::vector<std::string> faultDetail;
};

// What a record that pile row IPILE (property IPROP) keeps of its
// depth-only tables is made for, in the job as it stands.
RecordKey recordKeyOf(const Job& job, int IPILE, int IPROP);

}  // namespace quorl::model
