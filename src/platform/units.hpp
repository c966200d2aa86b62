// Sequential files by unit number.
//
// Every file of a job is addressed by a small integer unit that is connected
// to a file name.  Opening connects the file at its beginning without
// emptying it (an absent file is created empty unless the open asks for an
// existing file); the first record written ends the file there, so a file
// never written keeps its content and a file written anew holds only what
// was written since its opening.  Records are text lines ending in LF (a CR
// before the LF is dropped on reading), or unformatted records framed by a
// 32-bit little-endian byte count before and after their data.
//
// Each unit keeps at most one open output line: a write whose layout ends
// with a backslash, and the print helpers, leave the line open, and the next
// write to the unit continues it.
//
// Units are independent slots: two threads may use two different units at
// the same time, never the same unit.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit_format.hpp"
#include "platform/free_format.hpp"

namespace quorl::platform {

enum class Form { Formatted, Unformatted };
enum class Existing { CreateIfAbsent, MustExist };
enum class Access { ReadWrite, ReadOnly };

// Builder of one unformatted record: 32-bit integers and 64-bit reals,
// little-endian, in the order added.
class BinaryRecord {
 public:
  BinaryRecord& add(std::int32_t v);
  BinaryRecord& add(double v);
  const std::vector<unsigned char>& bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
};

class FileUnits {
 public:
  static constexpr int maxUnit = 99;

  FileUnits();
  ~FileUnits();
  FileUnits(const FileUnits&) = delete;
  FileUnits& operator=(const FileUnits&) = delete;

  // Connects the unit to the file.  Reconnecting a unit to the file it holds
  // is a no-op; connecting it to another file closes the first one.  False
  // when the file cannot be opened (or does not exist, with MustExist).  A
  // read-only connection protects a file the run only reads.
  bool open(int unit, const std::string& path, Form form = Form::Formatted,
            Existing existing = Existing::CreateIfAbsent, Access access = Access::ReadWrite);
  // Closes the unit, ending an open line; closing an unconnected unit is a
  // no-op.  False when pending output could not be written.
  bool close(int unit);
  // Closes every connected unit.
  void closeAll();

  bool isOpen(int unit) const;
  // True when the file did not exist before this unit's open created it.
  bool createdByOpen(int unit) const;
  const std::string& path(int unit) const;

  // Empties the connected file now.
  bool truncate(int unit);
  bool flush(int unit);

  // Formatted output under an edit-descriptor layout.
  bool write(int unit, std::string_view layout, std::span<const FmtItem> items);
  bool write(int unit, std::string_view layout, std::initializer_list<FmtItem> items = {}) {
    return write(unit, layout, std::span<const FmtItem>(items.begin(), items.size()));
  }
  // Free-format output record.
  bool writeFree(int unit, std::span<const FmtItem> items);
  bool writeFree(int unit, std::initializer_list<FmtItem> items) {
    return writeFree(unit, std::span<const FmtItem>(items.begin(), items.size()));
  }
  // Appends text to the unit's open line and leaves it open.
  bool append(int unit, std::string_view text);
  // Ends the unit's open line (an empty record when none is open).
  bool endLine(int unit);
  // One unformatted record.
  bool writeRecord(int unit, const BinaryRecord& rec);

  // Free-format input.
  ReadResult readFree(int unit, std::span<const FreeTarget> targets, long* itemLines = nullptr);
  ReadResult readFree(int unit, std::initializer_list<FreeTarget> targets) {
    return readFree(unit, std::span<const FreeTarget>(targets.begin(), targets.size()));
  }
  // One record read as text of the given width: cut, or padded with blanks.
  ReadResult readText(int unit, int width, std::string& out);
  // Number of the last line read on the unit.
  long lineNumber(int unit) const;

 private:
  struct Unit;
  Unit* slot(int unit) const;
  bool emit(Unit& u, std::string_view bytes);
  bool flushBuffer(Unit& u);
  bool startWriting(Unit& u);
  bool loadForReading(Unit& u);
  // The unit ready for input, or nullptr with the reason in r.
  Unit* readable(int unit, ReadResult& r);

  std::array<std::unique_ptr<Unit>, maxUnit + 1> units_;
};

}  // namespace quorl::platform
