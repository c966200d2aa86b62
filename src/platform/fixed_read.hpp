// Reading a fixed-column record back by a layout of edit descriptors, as
// the summary tables read the scratch records they wrote.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/edit_format.hpp"

namespace quorl::platform {

// One field taken from a fixed-column record.
using ReadTarget = std::variant<std::int32_t*, double*, std::string*>;

// Reads the record by a layout of input descriptors: nX skips n columns, Iw
// reads an integer and Fw.d, Ew.d, Dw.d, Gw.d a real from the next w
// columns (blanks inside the field ignored, an empty field 0), Aw the next
// w characters (a short record padded with blanks), quoted texts skip
// their length, groups repeat; the read stops when every target is filled.
// False when a field holds no number of its kind.
bool readFields(std::string_view record, const Layout& layout, std::span<const ReadTarget> targets);

}  // namespace quorl::platform
