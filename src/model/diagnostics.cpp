#include "model/diagnostics.hpp"

#include "platform/edit_format.hpp"
#include "platform/free_format.hpp"

namespace quorl::model {
namespace {

// Writes text made of whole records to a unit, record by record.
void writeLines(platform::FileUnits& io, int unit, std::string_view text) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    io.append(unit, text.substr(0, end));
    io.endLine(unit);
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

void Diagnostics::fail(std::int32_t code, std::vector<std::string> detail) {
  if (status_ != 0) return;
  status_ = code;
  detail_ = std::move(detail);
}

void Diagnostics::keep(int unit, std::string_view text) {
  records_.push_back(static_cast<char>(unit));
  records_.append(text);
  records_.push_back('\0');
}

void Diagnostics::write(int unit, std::string_view layout, std::span<const platform::FmtItem> items) {
  if (direct_) {
    direct_->write(unit, layout, items);
    return;
  }
  const platform::FormattedOutput f = platform::formatRecords(layout, items);
  records_.push_back(static_cast<char>(unit));
  for (const auto& r : f.records) {
    records_.append(r);
    records_.push_back('\n');
  }
  records_.push_back('\0');
}

void Diagnostics::writeFree(int unit, std::initializer_list<platform::FmtItem> items) {
  const std::span<const platform::FmtItem> list(items.begin(), items.size());
  if (direct_) {
    direct_->writeFree(unit, list);
    return;
  }
  std::string rec = platform::freeRecord(list);
  rec.push_back('\n');
  keep(unit, rec);
}

void Diagnostics::flush(platform::FileUnits& io) {
  std::string_view rest(records_);
  while (!rest.empty()) {
    const int unit = static_cast<unsigned char>(rest.front());
    rest.remove_prefix(1);
    const auto end = rest.find('\0');
    writeLines(io, unit, rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  records_.clear();
}

void Diagnostics::clear() {
  status_ = 0;
  detail_.clear();
  records_.clear();
  notClosed = false;
  NFAILB = NFAILP = NFAILT = 0;
}

}  // namespace quorl::model
