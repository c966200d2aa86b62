#include "platform/units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorl::platform {

BinaryRecord& BinaryRecord::add(std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>(u >> (8 * i)));
  return *this;
}

BinaryRecord& BinaryRecord::add(double v) {
  std::uint64_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<unsigned char>(u >> (8 * i)));
  return *this;
}

struct FileUnits::Unit {
  int number = 0;  // the unit number, kept by reset
  int openError = 0;  // errno of the last failed open, kept by reset
  bool connected = false;
  std::string path;
  // The identity of the connected file (device and inode), which two names
  // of one file share however they spell it.
  dev_t dev = 0;
  ino_t ino = 0;
  int fd = -1;
  Form form = Form::Formatted;
  bool created = false;
  bool regular = false;  // a regular file, which the first record ends
  int writeDenied = 0;   // connected for reading only: why it may not be written
  bool writing = false;  // the first record has been written
  // replaceOnClose: the records end the file when the unit is closed or
  // read, not when the first one is written (cutFrom: where they began).
  bool replacing = false;
  bool cutPending = false;
  off_t cutFrom = 0;
  std::string out;       // output not yet handed to the system, the open line last
  std::uint64_t handed = 0;  // output taken from out for the system since the connection or emptying
  std::size_t lineStart = 0;  // where the open line begins in out
  bool lineOpen = false;
  bool loaded = false;   // file content read in for input
  std::string data;
  std::size_t rpos = 0;  // bytes consumed by reads
  long lineNo = 0;

  void reset() {
    const int n = number, e = openError;
    *this = Unit{};
    number = n;
    openError = e;
  }
};

namespace {

constexpr std::size_t kBufferLimit = 1 << 16;

bool sameFile(const struct stat& st, dev_t dev, ino_t ino) { return st.st_dev == dev && st.st_ino == ino; }

// Lines of a unit opened for input.
class UnitLines : public LineSource {
 public:
  UnitLines(std::string& data, std::size_t& pos, long& lineNo, bool ended)
      : data_(data), pos_(pos), lineNo_(lineNo), ended_(ended) {}

  bool nextLine(std::string& line) override {
    if (ended_ || pos_ >= data_.size()) return false;
    std::size_t nl = data_.find('\n', pos_);
    std::size_t end = nl == std::string::npos ? data_.size() : nl;
    std::size_t len = end - pos_;
    if (len > 0 && data_[end - 1] == '\r') --len;
    line.assign(data_, pos_, len);
    pos_ = nl == std::string::npos ? data_.size() : nl + 1;
    ++lineNo_;
    return true;
  }
  long lineNumber() const override { return lineNo_; }

 private:
  std::string& data_;
  std::size_t& pos_;
  long& lineNo_;
  bool ended_;
};

}  // namespace

FileUnits::FileUnits() {
  for (std::size_t i = 0; i < units_.size(); ++i) {
    units_[i] = std::make_unique<Unit>();
    units_[i]->number = static_cast<int>(i);
  }
}

FileUnits::~FileUnits() { closeAll(); }

FileUnits::Unit* FileUnits::slot(int unit) const {
  if (unit < 1 || unit > maxUnit) return nullptr;
  return units_[static_cast<std::size_t>(unit)].get();
}

bool FileUnits::open(int unit, const std::string& path, Form form, Existing existing, Access access) {
  Unit* u = slot(unit);
  if (!u) return false;
  auto refuse = [u](int error) {
    u->openError = error;
    return false;
  };
  if (path.empty()) return refuse(ENOENT);
  // A name that does not exist yet is no file that a unit holds.
  struct stat st {};
  const bool existed = ::stat(path.c_str(), &st) == 0;
  if (u->connected) {
    if (existed && sameFile(st, u->dev, u->ino)) return true;
    close(unit);
  }
  if (existed)
    for (int other = 1; other <= maxUnit; ++other) {
      const Unit* o = slot(other);
      if (other != unit && o->connected && sameFile(st, o->dev, o->ino)) return refuse(EBUSY);
    }
  if (existed && S_ISDIR(st.st_mode)) return refuse(EISDIR);
  if (!existed && (existing == Existing::MustExist || access == Access::ReadOnly)) return refuse(ENOENT);
  int fd = -1;
  int denied = 0;
  if (access == Access::ReadOnly) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } else {
    int flags = O_RDWR | O_CLOEXEC | (existing == Existing::CreateIfAbsent ? O_CREAT : 0);
    fd = ::open(path.c_str(), flags, 0666);
    // A file without write permission can still be read; writing it fails.
    if (fd < 0 && access == Access::ReadWrite && existed && (errno == EACCES || errno == EROFS)) {
      denied = errno;
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
  }
  if (fd < 0) return refuse(errno);
  struct stat opened {};
  const bool known = ::fstat(fd, &opened) == 0;
  const bool regular = known && S_ISREG(opened.st_mode);
  u->reset();
  u->connected = true;
  u->path = path;
  // The file opened, also when the open created it.
  if (known) {
    u->dev = opened.st_dev;
    u->ino = opened.st_ino;
  }
  u->fd = fd;
  u->form = form;
  u->created = !existed;
  u->regular = regular;
  u->writeDenied = access == Access::ReadOnly ? EBADF : denied;
  return true;
}

int FileUnits::openError(int unit) const {
  const Unit* u = slot(unit);
  return u ? u->openError : 0;
}

const IoFailure* FileUnits::failure(int unit) const {
  if (unit < 1 || unit > maxUnit) return nullptr;
  const IoFailure& f = failures_[static_cast<std::size_t>(unit)];
  return f.error != 0 ? &f : nullptr;
}

void FileUnits::fail(Unit& u, int unit, int error) {
  IoFailure& f = failures_[static_cast<std::size_t>(unit)];
  if (f.error != 0) return;
  f.path = u.path;
  f.error = error != 0 ? error : EIO;
}

LockResult FileUnits::lock(int unit) {
  Unit* u = slot(unit);
  if (!u || !u->connected || !u->regular) return LockResult::NotLockable;
  struct flock fl {};
  fl.l_type = u->writeDenied ? F_RDLCK : F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // the whole file, however long it grows
  while (::fcntl(u->fd, F_SETLK, &fl) != 0) {
    if (errno == EINTR) continue;
    if (errno == EACCES || errno == EAGAIN) return LockResult::Busy;
    return LockResult::NotLockable;
  }
  return LockResult::Locked;
}

bool FileUnits::close(int unit) {
  Unit* u = slot(unit);
  if (!u || !u->connected) return true;
  if (u->lineOpen) {
    u->out.push_back('\n');
    u->lineOpen = false;
  }
  bool ok = flushBuffer(*u);
  ok = endReplaced(*u) && ok;
  if (::close(u->fd) != 0 && !u->writeDenied) {
    ok = false;
    fail(*u, unit, errno);
  }
  u->reset();
  return ok;
}

void FileUnits::closeAll() {
  for (int i = 1; i <= maxUnit; ++i) close(i);
}

bool FileUnits::isOpen(int unit) const {
  const Unit* u = slot(unit);
  return u && u->connected;
}

bool FileUnits::createdByOpen(int unit) const {
  const Unit* u = slot(unit);
  return u && u->connected && u->created;
}

const std::string& FileUnits::path(int unit) const {
  static const std::string none;
  const Unit* u = slot(unit);
  return u ? u->path : none;
}

bool FileUnits::startWriting(Unit& u, bool cutNow) {
  if (u.writing) return true;
  if (u.writeDenied) {
    fail(u, u.number, u.writeDenied);
    return false;
  }
  // The first record written ends the file at the current position (a
  // device or a pipe has no end to set).  A file that already ends there is
  // not truncated: a truncation, even to the same length, has some file
  // systems write the file out at its close.
  if (u.regular) {
    const auto at = static_cast<off_t>(u.rpos);
    struct stat st {};
    const bool known = ::fstat(u.fd, &st) == 0;
    const bool ends = known && st.st_size == at;
    // A replacing unit leaves a longer file as it is until the records end
    // it (endReplaced), unless it is emptied now.
    const bool later = u.replacing && !cutNow && known && st.st_size > at;
    if ((!ends && !later && ::ftruncate(u.fd, at) != 0) || ::lseek(u.fd, at, SEEK_SET) < 0) {
      fail(u, u.number, errno);
      return false;
    }
    u.cutPending = later;
    u.cutFrom = at;
  }
  u.writing = true;
  return true;
}

// Hands out the records of a replacing unit and ends the file after them,
// where it is longer.
bool FileUnits::endReplaced(Unit& u) {
  if (!u.cutPending) return true;
  u.cutPending = false;
  if (!flushBuffer(u)) return false;
  const auto end = u.cutFrom + static_cast<off_t>(u.handed);
  struct stat st {};
  if (::fstat(u.fd, &st) == 0 && st.st_size <= end) return true;
  if (::ftruncate(u.fd, end) != 0) {
    fail(u, u.number, errno);
    return false;
  }
  return true;
}

void FileUnits::replaceOnClose(int unit) {
  if (Unit* u = slot(unit); u && u->connected) u->replacing = true;
}

// Writes the complete records of the buffer; the open line stays.
bool FileUnits::flushBuffer(Unit& u) {
  const std::size_t end = u.lineOpen ? u.lineStart : u.out.size();
  std::size_t done = 0;
  bool ok = true;
  while (done < end) {
    ssize_t n = ::write(u.fd, u.out.data() + done, end - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(u, u.number, errno);
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  u.out.erase(0, end);
  u.handed += end;
  u.lineStart = 0;
  return ok;
}

bool FileUnits::drain(Unit& u) { return u.out.size() < kBufferLimit || flushBuffer(u); }

// The line state after text was appended to out from mark on: open from the
// last line end on (or still the line that was open), or closed.
void FileUnits::lineAfter(Unit& u, std::size_t mark, bool open) {
  if (!open) {
    u.lineOpen = false;
    return;
  }
  const std::size_t nl = std::string_view(u.out).substr(mark).rfind('\n');
  if (nl != std::string_view::npos) u.lineStart = mark + nl + 1;
  else if (!u.lineOpen) u.lineStart = mark;
  u.lineOpen = true;
}

bool FileUnits::truncate(int unit) {
  Unit* u = slot(unit);
  if (!u || !u->connected) return false;
  u->out.clear();
  u->handed = 0;
  u->lineStart = 0;
  u->lineOpen = false;
  u->data.clear();
  u->loaded = false;
  u->rpos = 0;
  u->lineNo = 0;
  u->writing = false;
  return startWriting(*u, true);
}

std::uint64_t FileUnits::written(int unit) const {
  const Unit* u = slot(unit);
  return u && u->connected ? u->handed + u->out.size() : 0;
}

bool FileUnits::flush(int unit) {
  Unit* u = slot(unit);
  if (!u || !u->connected) return false;
  return flushBuffer(*u);
}

FileUnits::Unit* FileUnits::formatted(int unit) const {
  Unit* u = slot(unit);
  return u && u->connected && u->form == Form::Formatted ? u : nullptr;
}

bool FileUnits::write(int unit, const Layout& layout, std::span<const FmtItem> items) {
  Unit* u = formatted(unit);
  if (!u) return false;
  const std::size_t mark = u->out.size();
  const bool open = appendRecords(u->out, layout, items);
  // The records (an open line too) end the file at its opening.
  if (!startWriting(*u)) {
    u->out.resize(mark);
    return false;
  }
  lineAfter(*u, mark, open);
  return drain(*u);
}

bool FileUnits::writeRaw(int unit, std::string_view records) {
  Unit* u = formatted(unit);
  if (!u) return false;
  if (records.empty()) return true;
  if (!startWriting(*u)) return false;
  const std::size_t mark = u->out.size();
  u->out.append(records);
  lineAfter(*u, mark, records.back() != '\n');
  return drain(*u);
}

bool FileUnits::writeFree(int unit, std::span<const FmtItem> items) {
  Unit* u = formatted(unit);
  if (!u || !startWriting(*u)) return false;
  appendFreeRecord(u->out, items);
  u->lineOpen = false;
  return drain(*u);
}

std::string* FileUnits::openLine(int unit) {
  Unit* u = formatted(unit);
  if (!u || !startWriting(*u)) return nullptr;
  if (!u->lineOpen) {
    u->lineStart = u->out.size();
    u->lineOpen = true;
  }
  return &u->out;
}

bool FileUnits::append(int unit, std::string_view text) {
  std::string* line = openLine(unit);
  if (!line) return false;
  line->append(text);
  return true;
}

bool FileUnits::endLine(int unit) {
  Unit* u = formatted(unit);
  if (!u || !startWriting(*u)) return false;
  u->out.push_back('\n');
  u->lineOpen = false;
  return drain(*u);
}

bool FileUnits::writeRecord(int unit, const BinaryRecord& rec) {
  Unit* u = slot(unit);
  if (!u || !u->connected || u->form != Form::Unformatted) return false;
  if (!startWriting(*u)) return false;
  const auto& b = rec.bytes();
  const auto n = static_cast<std::uint32_t>(b.size());
  const char len[4] = {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF),
                       static_cast<char>(n >> 16 & 0xFF), static_cast<char>(n >> 24 & 0xFF)};
  u->out.append(len, 4);
  u->out.append(reinterpret_cast<const char*>(b.data()), b.size());
  u->out.append(len, 4);
  return drain(*u);
}

bool FileUnits::loadForReading(Unit& u) {
  if (u.loaded) return true;
  if (!endReplaced(u)) return false;
  u.data.clear();
  // The room of a regular file's text made at once, not grown as it is
  // read (a scratch file read back is a megabyte and more).
  struct stat st;
  if (::fstat(u.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    u.data.reserve(static_cast<std::size_t>(st.st_size));
  // Read from the position of the opening (the beginning) to the end; a
  // plain sequential read also serves pipes.
  char buf[1 << 15];
  while (true) {
    ssize_t n = ::read(u.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    u.data.append(buf, static_cast<std::size_t>(n));
  }
  u.loaded = true;
  return true;
}

FileUnits::Unit* FileUnits::readable(int unit, ReadResult& r) {
  Unit* u = slot(unit);
  if (!u || !u->connected || u->form != Form::Formatted) {
    r.code = ReadResult::NotConnected;
    return nullptr;
  }
  if (!loadForReading(*u)) {
    r.code = ReadResult::IoError;
    r.line = u->lineNo;
    return nullptr;
  }
  return u;
}

ReadResult FileUnits::readFree(int unit, std::span<const FreeTarget> targets, long* itemLines) {
  ReadResult r;
  Unit* u = readable(unit, r);
  if (!u) return r;
  UnitLines lines(u->data, u->rpos, u->lineNo, u->writing);
  return platform::readFree(lines, targets, itemLines);
}

ReadResult FileUnits::readText(int unit, int width, std::string& out) {
  ReadResult r;
  Unit* u = readable(unit, r);
  if (!u) return r;
  UnitLines lines(u->data, u->rpos, u->lineNo, u->writing);
  // The record goes straight into the caller's text, whose room a reader
  // of many records keeps from one record to the next; at the end of the
  // file the text is left as it was.
  if (!lines.nextLine(out)) {
    r.code = ReadResult::End;
    r.line = u->lineNo;
    r.item = 1;
    return r;
  }
  out.resize(static_cast<std::size_t>(width), ' ');
  return r;
}

long FileUnits::lineNumber(int unit) const {
  const Unit* u = slot(unit);
  return u ? u->lineNo : 0;
}

}  // namespace quorl::platform
