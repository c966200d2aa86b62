/*
 * Keeps the first fault of a computation and routes its warnings, either straight to the files or
 * into one string. The write functions frame each entry in that string and flush() takes the
 * frames apart, so they must change together. Calling clear() before flush() drops what was
 * buffered.
 */
#include "model/diagnostics.hpp"

#include "platform/edit_format.hpp"
#include "platform/free_format.hpp"

namespace quorl::model {

void Diagnostics::fail(std::int32_t code, std::vector<std::string> detail) {
  if (status_ != 0) return;
  status_ = code;
  detail_ = std::move(detail);
}

void Diagnostics::write(int unit, const platform::Layout& layout, std::span<const platform::FmtItem> items) {
  if (direct_) {
    direct_->write(unit, layout, items);
    return;
  }
  // A throw midway must not leave an unterminated entry, or flush() would read the next entry's
  // unit byte as text.
  const std::size_t mark = records_.size();
  // The unit must fit one byte: 200 comes back from flush() as 200, but 256 would come back as 0.
  records_.push_back(static_cast<char>(unit));
  try {
    // A layout that leaves its last record open still ends it here: a
    // warning is a set of whole records.
    if (platform::appendRecords(records_, layout, items)) records_.push_back('\n');
  } catch (...) {
    records_.resize(mark);
    throw;
  }
  records_.push_back('\0');
}

void Diagnostics::writeFree(int unit, std::initializer_list<platform::FmtItem> items) {
  const std::span<const platform::FmtItem> list(items.begin(), items.size());
  if (direct_) {
    direct_->writeFree(unit, list);
    return;
  }
  records_.push_back(static_cast<char>(unit));
  platform::appendFreeRecord(records_, list);
  records_.push_back('\0');
}

void Diagnostics::flush(platform::FileUnits& io) {
  std::string_view rest(records_);
  while (!rest.empty()) {
    const int unit = static_cast<unsigned char>(rest.front());
    rest.remove_prefix(1);
    // The unit byte is already removed, so a unit of 0 is not taken for the terminator.
    const auto stop = rest.find('\0');
    io.writeRaw(unit, rest.substr(0, stop));
    rest.remove_prefix(stop == std::string_view::npos ? rest.size() : stop + 1);
  }
  records_.clear();
}

void Diagnostics::clear() {
  status_ = 0;
  detail_.clear();
  records_.clear();
  notClosed = false;
  axialNotConverged = false;
  NFAILB = NFAILP = NFAILT = 0;
}

}  // namespace quorl::model
