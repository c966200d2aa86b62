#include "platform/fixed_read.hpp"

#include "platform/free_format.hpp"

namespace quorl::platform {
namespace {

// The characters of a numeric field without its blanks.  A written
// number stands in its field without blanks inside: its view between the
// leading and the trailing blanks serves as it is.  Otherwise they are
// gathered in a room of the reader's that keeps its size from one field to
// the next.
std::string_view packed(std::string_view field, std::string& room) {
  const std::size_t from = field.find_first_not_of(' ');
  if (from == std::string_view::npos) return {};
  const std::string_view inner = field.substr(from, field.find_last_not_of(' ') - from + 1);
  if (inner.find(' ') == std::string_view::npos) return inner;
  room.clear();
  for (char c : inner)
    if (c != ' ') room.push_back(c);
  return room;
}

// A numeric field by the rules of a free-format value; an empty field is 0.
bool readInt(std::string_view field, std::string& room, std::int32_t& v) {
  const std::string_view s = packed(field, room);
  if (s.empty()) {
    v = 0;
    return true;
  }
  return parseFreeInt(s, v);
}

bool readReal(std::string_view field, std::string& room, double& v) {
  const std::string_view s = packed(field, room);
  if (s.empty()) {
    v = 0.0;
    return true;
  }
  return parseFreeReal(s, v);
}

}  // namespace

bool readFields(std::string_view record, const Layout& layout, std::span<const ReadTarget> targets) {
  using Code = Layout::Code;
  const auto ops = layout.ops();
  std::size_t col = 0, next = 0;
  std::string room;
  // The w characters from the current column that lie in the record; the
  // columns beyond it are blanks, which a numeric field ignores and a text
  // field is padded with.
  auto take = [&](std::size_t w) {
    const std::size_t from = col < record.size() ? col : record.size();
    col += w;
    return record.substr(from, w);
  };
  struct Frame {
    std::size_t open;
    std::uint32_t left;
  };
  Frame frames[Layout::kMaxDepth + 1];
  std::size_t depth = 0;
  for (std::size_t i = 0; i < ops.size() && next < targets.size(); ++i) {
    const auto& op = ops[i];
    switch (op.code) {
      case Code::Open:
        if (op.n == 0) i = op.w;
        else frames[depth++] = {i, op.n};
        break;
      case Code::Close:
        if (--frames[depth - 1].left > 0) i = frames[depth - 1].open;
        else --depth;
        break;
      case Code::Text: col += op.pre + op.n; break;
      case Code::Skip: col += op.n; break;
      case Code::I:
      case Code::F:
      case Code::E:
      case Code::D:
      case Code::G:
      case Code::A:
        col += op.pre;
        for (unsigned r = 0; r < op.n && next < targets.size(); ++r) {
          const std::string_view f = take(op.w);
          const ReadTarget& t = targets[next++];
          bool ok = true;
          if (auto* pi = std::get_if<std::int32_t*>(&t)) ok = op.code == Code::I && readInt(f, room, **pi);
          else if (auto* pd = std::get_if<double*>(&t))
            ok = op.code != Code::I && op.code != Code::A && readReal(f, room, **pd);
          else if (auto* ps = std::get_if<std::string*>(&t)) {
            ok = op.code == Code::A;
            (*ps)->assign(f);
            (*ps)->resize(op.w, ' ');
          }
          if (!ok) return false;
        }
        break;
      default: break;
    }
  }
  return next == targets.size();
}

}  // namespace quorl::platform
