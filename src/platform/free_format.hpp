// Free-format (list-directed) records.
//
// A free-format read takes values separated by blanks, tabs or commas and
// continues over as many lines as its items need; whatever follows its last
// value on its last line is dropped.  r*v stands for r equal values, r* for
// r null values; a null value (nothing between two commas, or a leading
// comma) leaves its item unchanged; a slash ends the read and leaves the
// remaining items unchanged.  Text values are quoted (apostrophes or
// quotation marks, a doubled quote standing for one) or bare, ending at the
// first blank, comma or slash.  Integer items take only integers; real items
// take integers and the usual real forms (with E, D or a signed exponent).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/edit_format.hpp"

namespace quorl::platform {

// Where a read takes its lines from.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end; false at the end of the file.
  virtual bool nextLine(std::string& line) = 0;
  // Number of the line last returned by nextLine (0 before the first).
  virtual long lineNumber() const = 0;
};

// One item of an input list.
struct FreeTarget {
  enum Kind { Int, Real, Text } kind;
  void* p;
  int len;  // length of a text item; the value is cut or padded with blanks
};

inline FreeTarget freeRef(std::int32_t& v) { return {FreeTarget::Int, &v, 0}; }
inline FreeTarget freeRef(double& v) { return {FreeTarget::Real, &v, 0}; }
inline FreeTarget freeText(std::string& v, int len) { return {FreeTarget::Text, &v, len}; }

struct ReadResult {
  enum Code { Ok, End, BadValue, NotConnected, IoError } code = Ok;
  long line = 0;       // line of the fault (End: the last line of the file)
  int item = 0;        // 1-based item of the read at fault
  std::string value;   // the offending text of a BadValue
  bool ok() const { return code == Ok; }
  explicit operator bool() const { return ok(); }
};

// Reads one free-format record set into the targets.  An empty target list
// skips one line.  When itemLines is given (one entry per target), it
// receives the line number of each value stored, and 0 for items left
// unchanged.
ReadResult readFree(LineSource& src, std::span<const FreeTarget> targets, long* itemLines = nullptr);

// One free-format output record: it begins with a blank (a record of no
// items is an empty line); text items stand
// as they are, next to their neighbours; a number follows a number after
// one blank.  Reals take their shortest form that reads back exactly.
std::string freeRecord(std::span<const FmtItem> items);
// The same record appended to out, with its '\n'.
void appendFreeRecord(std::string& out, std::span<const FmtItem> items);

// Real and integer conversions of a free-format value (exposed for tests).
bool parseFreeInt(std::string_view s, std::int32_t& v);
bool parseFreeReal(std::string_view s, double& v);

}  // namespace quorl::platform
