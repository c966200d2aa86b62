#include "input/input_reader.hpp"

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"

namespace quorl::input {
namespace {

const char* kindText(platform::FreeTarget::Kind k) {
  switch (k) {
    case platform::FreeTarget::Int: return "AN INTEGER";
    case platform::FreeTarget::Real: return "A REAL NUMBER";
    case platform::FreeTarget::Text: return "A TEXT";
  }
  return "A VALUE";
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (auto& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

}  // namespace

// The message goes with the final status on the runtime file.
void InputReader::fail(const std::string& where, const std::string& what) {
  job_.faultDetail = {"    " + where, "    " + what};
  status_ = status::INPUT_ERROR;
}

bool InputReader::header(std::string_view section) {
  if (!ok()) return false;
  section_ = upper(section);
  std::string line;
  if (!textLine(line, "THE HEADER LINE")) return false;
  job_.io.write(unit::RUNFILE, R"((5X,"READING ",A80))", {std::string_view(line)});
  return true;
}

bool InputReader::textLine(std::string& out, std::string_view record) {
  if (!ok()) return false;
  auto r = job_.io.readText(unit::INPFILE, 80, out);
  if (r.ok()) {
    lastLine_ = r.line ? r.line : job_.io.lineNumber(unit::INPFILE);
    return true;
  }
  fail("INPUT DATA FILE ENDS AFTER LINE " + std::to_string(job_.io.lineNumber(unit::INPFILE)) +
           ", SECTION " + section_,
       std::string(record) + " IS MISSING");
  return false;
}

bool InputReader::read(std::string_view record, std::span<const platform::FreeTarget> items) {
  if (!ok()) return false;
  nItems_ = items.size() <= kMaxItems ? items.size() : 0;
  auto r = job_.io.readFree(unit::INPFILE, items, nItems_ ? itemLines_.data() : nullptr);
  for (std::size_t k = 0; k < nItems_; ++k) items_[k] = items[k].p;
  lastLine_ = job_.io.lineNumber(unit::INPFILE);
  if (r.ok()) return true;
  const std::span<const platform::FreeTarget> list = items;
  const std::size_t k = r.item >= 1 && static_cast<std::size_t>(r.item) <= list.size()
                            ? static_cast<std::size_t>(r.item - 1)
                            : 0;
  const std::string expected = list.empty() ? std::string("A LINE") : kindText(list[k].kind);
  const std::string item = "RECORD " + std::string(record) + ", VALUE " + std::to_string(r.item) + ": ";
  switch (r.code) {
    case platform::ReadResult::End:
      fail("INPUT DATA FILE ENDS AFTER LINE " + std::to_string(r.line) + ", SECTION " + section_,
           item + expected + " IS MISSING");
      break;
    case platform::ReadResult::BadValue:
      fail("INPUT DATA FILE, LINE " + std::to_string(r.line) + ", SECTION " + section_,
           item + expected + " WAS EXPECTED, FOUND \"" + r.value + "\"");
      break;
    default:
      fail("INPUT DATA FILE CANNOT BE READ, SECTION " + section_, "RECORD " + std::string(record));
      break;
  }
  return false;
}

long InputReader::lineOf(const void* item) const {
  for (std::size_t k = 0; k < nItems_; ++k)
    if (items_[k] == item && itemLines_[k] > 0) return itemLines_[k];
  return lastLine_;
}

bool InputReader::count(const std::int32_t& n, std::int32_t high, std::string_view name) {
  if (!ok()) return false;
  if (n >= 0 && n <= high) return true;
  fail("INPUT DATA FILE, LINE " + std::to_string(lineOf(&n)) + ", SECTION " + section_,
       std::string(name) + " = " + std::to_string(n) + " IS OUTSIDE 0 TO " + std::to_string(high));
  return false;
}

bool InputReader::countAtMost(const std::int32_t& n, std::int32_t high, std::string_view name) {
  if (!ok()) return false;
  if (n <= high) return true;
  fail("INPUT DATA FILE, LINE " + std::to_string(lineOf(&n)) + ", SECTION " + section_,
       std::string(name) + " = " + std::to_string(n) + " IS ABOVE " + std::to_string(high));
  return false;
}

}  // namespace quorl::input
