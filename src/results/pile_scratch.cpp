#include "results/pile_scratch.hpp"

#include <cstdlib>

#include "model/unit_table.hpp"

namespace quorl::results {

void writeTopRecords(platform::FileUnits& io, int p, const PileTop& t) {
  constexpr int u = unit::PILESCR;
  if (t.ndof == 3) {
    io.write(u, "(5X,I6,6X,6(E11.4,2X))", {p, t.Ug(1), t.Ug(2), t.Ug(3)});
    io.write(u, "(5X,I6,6X,3(E11.4,2X),3(E11.4,2X),E11.4)", {p, t.Fg(1), t.Fg(2), t.Fg(3), t.stress});
    io.write(u, "(5X,I6,6X,6(E11.4,2X))", {p, t.Ul(1), t.Ul(2), t.Ul(3)});
    io.write(u, "(5X,I6,6X,3(E11.4,2X),3(E11.4,2X),E11.4)", {p, t.Fl(1), t.Fl(2), t.Fl(3), t.stress});
    return;
  }
  io.write(u, "(5X,I6,6X,1P,6(G12.5,2X))", {p, t.Ug(1), t.Ug(2), t.Ug(3), t.Ug(4), t.Ug(5), t.Ug(6)});
  io.write(u, "(5X,I6,6X,1P,3(G12.5,2X),3(G12.5,2X),G12.5)",
           {p, t.Fg(1), t.Fg(2), t.Fg(3), t.Fg(4), t.Fg(5), t.Fg(6), t.stress});
  io.write(u, "(5X,I6,6X,1P,6(G12.5,2X))", {p, t.Ul(1), t.Ul(2), t.Ul(3), t.Ul(4), t.Ul(5), t.Ul(6)});
  io.write(u, "(5X,I6,6X,1P,3(G12.5,2X),3(G12.5,2X),G12.5)",
           {p, t.Fl(1), t.Fl(2), t.Fl(3), t.Fl(4), t.Fl(5), t.Fl(6), t.stress});
}

namespace {

void writeValues(platform::FileUnits& io, int p, const Table<double, model::kNodeCols>& v) {
  std::array<platform::FmtItem, model::kNodeCols + 1> items;
  items[0] = std::int32_t{p};
  for (int j = 1; j <= model::kNodeCols; ++j) items[static_cast<std::size_t>(j)] = v(j);
  io.write(unit::PILESCR, "(1X,I8,2X,25(2X,E12.5))", items);
}

void writeDepths(platform::FileUnits& io, std::string_view label, const Table<double, model::kNodeCols>& x) {
  std::array<platform::FmtItem, model::kNodeCols + 1> items;
  items[0] = label;
  for (int j = 1; j <= model::kNodeCols; ++j) items[static_cast<std::size_t>(j)] = x(j);
  io.write(unit::PILESCR, R"~((1X,4X,"x(",A2,")",1X,25(3X,F11.4)))~", items);
}

// The characters of a numeric field without its blanks; D exponents as E.
std::string packed(std::string_view field) {
  std::string s;
  for (char c : field) {
    if (c == ' ') continue;
    s.push_back(c == 'D' || c == 'd' ? 'E' : c);
  }
  return s;
}

bool readInt(std::string_view field, std::int32_t& v) {
  const std::string s = packed(field);
  if (s.empty()) {
    v = 0;
    return true;
  }
  char* end = nullptr;
  const long r = std::strtol(s.c_str(), &end, 10);
  if (end != s.c_str() + s.size()) return false;
  v = static_cast<std::int32_t>(r);
  return true;
}

bool readReal(std::string_view field, double& v) {
  const std::string s = packed(field);
  if (s.empty()) {
    v = 0.0;
    return true;
  }
  char* end = nullptr;
  const double r = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return false;
  v = r;
  return true;
}

}  // namespace

void writeExtremeRecords(platform::FileUnits& io, int p, const NodeExtremes& e, std::string_view label) {
  writeValues(io, p, e.low);
  writeDepths(io, label, e.lowAt);
  writeValues(io, p, e.high);
  writeDepths(io, label, e.highAt);
}

bool readFields(std::string_view record, const platform::Layout& layout, std::span<const ReadTarget> targets) {
  using Code = platform::Layout::Code;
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
  Frame frames[platform::Layout::kMaxDepth + 1];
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

}  // namespace quorl::results
