// Reading the input data file record by record, with the sound reaction to
// a malformed file: a value of the wrong type, a count outside its table,
// a value outside its codes or its range (model/input_bounds), or the end of
// the file before the last section ends the run with a fatal input error
// whose message on the runtime file names the line, the section and the
// item expected.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "model/input_bounds.hpp"
#include "model/job.hpp"
#include "platform/free_format.hpp"

namespace quorl::input {

// A real value in the fewest digits that give it back, as the messages of
// the reader show it: 0.035, 500, 1E-320.
std::string realText(double x);
// A real value in `digits` significant digits, as the messages show a
// large one: 1E+30, INF.
std::string realText(double x, int digits);

class InputReader {
 public:
  InputReader(model::Job& job, std::int32_t& status) : job_(job), status_(status) {}

  bool ok() const { return status_ == 0; }

  // The header line of a section: read as text and copied to the runtime
  // file as "     READING " and its 80 characters.
  bool header(std::string_view section);
  // A text line read with A80 into an 80-character text.
  bool textLine(std::string& out, std::string_view record);
  // One free-format read.  record names what is read (for example
  // "LCINT(3,1..7)"); a fault names the value by its position in it.
  bool read(std::string_view record, std::span<const platform::FreeTarget> items);
  bool read(std::string_view record, std::initializer_list<platform::FreeTarget> items) {
    return read(record, std::span<const platform::FreeTarget>(items.begin(), items.size()));
  }
  // A count that decides how many records or values follow: it must lie
  // from 0 to high.  The message names the line the count stands on.
  bool count(const std::int32_t& n, std::int32_t high, std::string_view name);
  // A count whose values of 0 or less mean none: only its upper limit.
  bool countAtMost(const std::int32_t& n, std::int32_t high, std::string_view name);

  // Checks of a value of the last reads; name says what the value is and
  // its record (for example "ANALYSIS TYPE KANALYS OPTREC(2)").  The message
  // names the line the value stands on, the value and what is allowed.
  bool code(const std::int32_t& v, const model::bounds::Codes& codes, std::string_view name);
  bool code(const double& v, const model::bounds::Codes& codes, std::string_view name);
  bool within(const std::int32_t& v, const model::bounds::Count& range, std::string_view name);
  bool within(const double& v, const model::bounds::Range& range, std::string_view name);
  bool magnitude(const double& v, const model::bounds::Magnitude& range, std::string_view name);
  // The same for a value of an earlier read, on the line given.
  bool magnitude(const double& v, long line, const model::bounds::Magnitude& range, std::string_view name);
  // Ends the run at the value: what says what is wrong with it.
  bool refuse(const void* item, const std::string& what);
  // The line of the last read.
  long lastLine() const { return lastLine_; }
  // One more line for the message of a fatal input error already set.
  void note(const std::string& line);

 private:
  void fail(const std::string& where, const std::string& what);
  bool refuseAt(long line, const std::string& what);
  long lineOf(const void* item) const;

  model::Job& job_;
  std::int32_t& status_;
  std::string section_ = "TITLE";
  long lastLine_ = 0;  // the line of the last read
  // The items of the last read and the line each value came from.
  static constexpr std::size_t kMaxItems = 64;
  std::array<const void*, kMaxItems> items_{};
  std::array<long, kMaxItems> itemLines_{};
  std::size_t nItems_ = 0;
};

}  // namespace quorl::input
