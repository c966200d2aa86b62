#include "platform/fixed_read.hpp"

#include "platform/free_format.hpp"

namespace quorl::platform {
namespace {

// The characters of a numeric field without its blanks.
std::string packed(std::string_view field) {
  std::string s;
  for (char c : field)
    if (c != ' ') s.push_back(c);
  return s;
}

// A numeric field by the rules of a free-format value; an empty field is 0.
bool readInt(std::string_view field, std::int32_t& v) {
  const std::string s = packed(field);
  if (s.empty()) {
    v = 0;
    return true;
  }
  return parseFreeInt(s, v);
}

bool readReal(std::string_view field, double& v) {
  const std::string s = packed(field);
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
  // The w characters from the current column, blank beyond the record.
  auto take = [&](std::size_t w) {
    std::string f(w, ' ');
    for (std::size_t i = 0; i < w && col + i < record.size(); ++i) f[i] = record[col + i];
    col += w;
    return f;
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
          const std::string f = take(op.w);
          const ReadTarget& t = targets[next++];
          bool ok = true;
          if (auto* pi = std::get_if<std::int32_t*>(&t)) ok = op.code == Code::I && readInt(f, **pi);
          else if (auto* pd = std::get_if<double*>(&t)) ok = op.code != Code::I && op.code != Code::A && readReal(f, **pd);
          else if (auto* ps = std::get_if<std::string*>(&t)) {
            ok = op.code == Code::A;
            **ps = f;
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
