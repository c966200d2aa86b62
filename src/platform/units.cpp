#include "platform/units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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
  bool connected = false;
  std::string path;
  std::string canonical;
  int fd = -1;
  Form form = Form::Formatted;
  bool created = false;
  bool writing = false;  // the first record has been written
  std::string out;       // output not yet handed to the system
  std::string line;      // the open output line
  bool lineOpen = false;
  bool loaded = false;   // file content read in for input
  std::string data;
  std::size_t rpos = 0;  // bytes consumed by reads
  long lineNo = 0;

  void reset() { *this = Unit{}; }
};

namespace {

constexpr std::size_t kBufferLimit = 1 << 16;

std::string canonicalOf(const std::string& path) {
  std::error_code ec;
  auto c = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  if (ec) return std::filesystem::absolute(std::filesystem::path(path), ec).lexically_normal().string();
  return c.string();
}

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
  for (auto& u : units_) u = std::make_unique<Unit>();
}

FileUnits::~FileUnits() { closeAll(); }

FileUnits::Unit* FileUnits::slot(int unit) const {
  if (unit < 1 || unit > maxUnit) return nullptr;
  return units_[static_cast<std::size_t>(unit)].get();
}

bool FileUnits::open(int unit, const std::string& path, Form form, Existing existing, Access access) {
  Unit* u = slot(unit);
  if (!u || path.empty()) return false;
  std::string canon = canonicalOf(path);
  if (u->connected) {
    if (u->canonical == canon) return true;
    close(unit);
  }
  for (int other = 1; other <= maxUnit; ++other) {
    const Unit* o = slot(other);
    if (other != unit && o->connected && o->canonical == canon) return false;
  }
  struct stat st {};
  bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) return false;
  if (!existed && existing == Existing::MustExist) return false;
  int fd = -1;
  if (access == Access::ReadOnly) {
    if (!existed) return false;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } else {
    int flags = O_RDWR | O_CLOEXEC | (existing == Existing::CreateIfAbsent ? O_CREAT : 0);
    fd = ::open(path.c_str(), flags, 0666);
    // A file without write permission can still be read.
    if (fd < 0 && existed && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return false;
  u->reset();
  u->connected = true;
  u->path = path;
  u->canonical = canonicalOf(path);
  u->fd = fd;
  u->form = form;
  u->created = !existed;
  return true;
}

bool FileUnits::close(int unit) {
  Unit* u = slot(unit);
  if (!u || !u->connected) return true;
  bool ok = true;
  if (u->lineOpen) {
    u->lineOpen = false;
    ok = emit(*u, u->line + "\n");
  }
  ok = flushBuffer(*u) && ok;
  if (::close(u->fd) != 0) ok = false;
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

bool FileUnits::startWriting(Unit& u) {
  if (u.writing) return true;
  // The first record written ends the file at the current position.
  if (::ftruncate(u.fd, static_cast<off_t>(u.rpos)) != 0) return false;
  if (::lseek(u.fd, static_cast<off_t>(u.rpos), SEEK_SET) < 0) return false;
  u.writing = true;
  return true;
}

bool FileUnits::flushBuffer(Unit& u) {
  std::size_t done = 0;
  while (done < u.out.size()) {
    ssize_t n = ::write(u.fd, u.out.data() + done, u.out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      u.out.clear();
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  u.out.clear();
  return true;
}

bool FileUnits::emit(Unit& u, std::string_view bytes) {
  if (!startWriting(u)) return false;
  u.out.append(bytes);
  if (u.out.size() >= kBufferLimit) return flushBuffer(u);
  return true;
}

bool FileUnits::truncate(int unit) {
  Unit* u = slot(unit);
  if (!u || !u->connected) return false;
  u->out.clear();
  u->line.clear();
  u->lineOpen = false;
  u->data.clear();
  u->loaded = false;
  u->rpos = 0;
  u->lineNo = 0;
  u->writing = false;
  return startWriting(*u);
}

bool FileUnits::flush(int unit) {
  Unit* u = slot(unit);
  if (!u || !u->connected) return false;
  return flushBuffer(*u);
}

bool FileUnits::write(int unit, std::string_view layout, std::span<const FmtItem> items) {
  Unit* u = slot(unit);
  if (!u || !u->connected || u->form != Form::Formatted) return false;
  FormattedOutput f = formatRecords(layout, items);
  bool ok = true;
  for (std::size_t i = 0; i < f.records.size(); ++i) {
    std::string rec = std::move(f.records[i]);
    if (i == 0 && u->lineOpen) {
      rec.insert(0, u->line);
      u->line.clear();
      u->lineOpen = false;
    }
    if (i + 1 == f.records.size() && f.leaveOpen) {
      u->line = std::move(rec);
      u->lineOpen = true;
      // The open line counts as written: it ends the file at its opening.
      ok = startWriting(*u) && ok;
    } else {
      rec.push_back('\n');
      ok = emit(*u, rec) && ok;
    }
  }
  return ok;
}

bool FileUnits::writeFree(int unit, std::span<const FmtItem> items) {
  Unit* u = slot(unit);
  if (!u || !u->connected || u->form != Form::Formatted) return false;
  std::string rec = freeRecord(items);
  if (u->lineOpen) {
    rec.insert(0, u->line);
    u->line.clear();
    u->lineOpen = false;
  }
  rec.push_back('\n');
  return emit(*u, rec);
}

bool FileUnits::append(int unit, std::string_view text) {
  Unit* u = slot(unit);
  if (!u || !u->connected || u->form != Form::Formatted) return false;
  if (!startWriting(*u)) return false;
  u->line.append(text);
  u->lineOpen = true;
  return true;
}

bool FileUnits::endLine(int unit) {
  Unit* u = slot(unit);
  if (!u || !u->connected || u->form != Form::Formatted) return false;
  std::string rec = std::move(u->line);
  u->line.clear();
  u->lineOpen = false;
  rec.push_back('\n');
  return emit(*u, rec);
}

bool FileUnits::writeRecord(int unit, const BinaryRecord& rec) {
  Unit* u = slot(unit);
  if (!u || !u->connected || u->form != Form::Unformatted) return false;
  const auto& b = rec.bytes();
  BinaryRecord len;
  len.add(static_cast<std::int32_t>(b.size()));
  std::string bytes;
  bytes.append(reinterpret_cast<const char*>(len.bytes().data()), 4);
  bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  bytes.append(reinterpret_cast<const char*>(len.bytes().data()), 4);
  return emit(*u, bytes);
}

bool FileUnits::loadForReading(Unit& u) {
  if (u.loaded) return true;
  u.data.clear();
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
  std::string line;
  if (!lines.nextLine(line)) {
    r.code = ReadResult::End;
    r.line = u->lineNo;
    r.item = 1;
    return r;
  }
  line.resize(static_cast<std::size_t>(width), ' ');
  out = std::move(line);
  return r;
}

long FileUnits::lineNumber(int unit) const {
  const Unit* u = slot(unit);
  return u ? u->lineNo : 0;
}

}  // namespace quorl::platform
