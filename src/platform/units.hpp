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
// write to the unit continues it.  Records are formatted straight into the
// unit's output buffer, whose end is the open line; the buffer is handed to
// the system when it holds 64 KiB of complete records, on flush and on
// close.
//
// Units are independent slots: two threads may use two different units at
// the same time, never the same unit.
//
// A write, flush, truncation or close that the system refuses is never
// lost: the first failure of each unit number is kept, with the file's name
// and the system's error number, until the FileUnits object ends, so that
// the run can end with the name of the file and the reason.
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
// ReadWrite: read and write; a file that the process may not write is
// connected for reading only, and every write to it then fails (with the
// reason of the refused open).  Writable: read and write; the open fails
// when the file cannot be opened for writing.  ReadOnly: read only.
enum class Access { ReadWrite, Writable, ReadOnly };

// The first failed output operation of a unit.
struct IoFailure {
  std::string path;  // the file's name as given to open
  int error = 0;     // the system's error number
};

// What trying to lock a file gave.
enum class LockResult { Locked, Busy, NotLockable };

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
  // when the file cannot be opened (or does not exist, with MustExist), with
  // the reason in openError.  A read-only connection protects a file the
  // run only reads.
  bool open(int unit, const std::string& path, Form form = Form::Formatted,
            Existing existing = Existing::CreateIfAbsent, Access access = Access::ReadWrite);
  // The system's error number of the unit's last failed open.
  int openError(int unit) const;
  // The first failed write, flush, truncation or close on the unit number,
  // or nullptr.
  const IoFailure* failure(int unit) const;

  // Takes an exclusive advisory lock on the unit's whole file without
  // waiting (a shared one when the unit could not be opened for writing).
  // The lock belongs to the process: another process that asks for it is
  // refused, and it is released when the process closes any descriptor of
  // the file, so the file is to be read and closed through this unit only.
  // NotLockable when the file is not a regular file or its file system
  // keeps no locks.
  LockResult lock(int unit);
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
  // The records written to the connected unit replace the file's content
  // over it, from the position of the first one, and the file is ended
  // after the last one when the unit is closed (or read): a file that the
  // new records fill to at least its old length is never cut.  For a small
  // file rewritten over and over (the progress of every iteration): a cut,
  // even to 0, has some file systems write the file out at its close.
  void replaceOnClose(int unit);
  // The bytes written to the unit since it was connected or emptied, those
  // not yet handed to the system (the open line among them) included; 0
  // for a unit that is not connected.
  std::uint64_t written(int unit) const;
  bool flush(int unit);

  // Formatted output under an edit-descriptor layout.  A FormatError leaves
  // the unit as it was.
  bool write(int unit, const Layout& layout, std::span<const FmtItem> items);
  bool write(int unit, const Layout& layout, std::initializer_list<FmtItem> items = {}) {
    return write(unit, layout, std::span<const FmtItem>(items.begin(), items.size()));
  }
  // Records formatted earlier (appendRecords, appendFreeRecord), each ended
  // by '\n', written as if each had been written by write: a line left open
  // on the unit is continued by the first record.  Text after the last '\n'
  // is left open on the unit.
  bool writeRaw(int unit, std::string_view records);
  // Free-format output record.
  bool writeFree(int unit, std::span<const FmtItem> items);
  bool writeFree(int unit, std::initializer_list<FmtItem> items) {
    return writeFree(unit, std::span<const FmtItem>(items.begin(), items.size()));
  }
  // Appends text to the unit's open line and leaves it open.
  bool append(int unit, std::string_view text);
  // The unit's output buffer, whose end is its open line (opened now if
  // there is none), for the print helpers to append fields to; nullptr when
  // the unit is not connected for formatted output.  What is appended
  // stays on the open line.
  std::string* openLine(int unit);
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
  Unit* formatted(int unit) const;
  static void lineAfter(Unit& u, std::size_t mark, bool open);
  // Hands the buffer to the system once it holds enough.
  bool drain(Unit& u);
  bool flushBuffer(Unit& u);
  // cutNow: the file is ended at the position now, also on a replacing
  // unit (an emptying).
  bool startWriting(Unit& u, bool cutNow = false);
  bool endReplaced(Unit& u);
  bool loadForReading(Unit& u);
  // The unit ready for input, or nullptr with the reason in r.
  Unit* readable(int unit, ReadResult& r);

  // Keeps the first failure of the unit number.
  void fail(Unit& u, int unit, int error);

  std::array<std::unique_ptr<Unit>, maxUnit + 1> units_;
  std::array<IoFailure, maxUnit + 1> failures_;
};

}  // namespace quorl::platform
