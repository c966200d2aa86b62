// A text of 80 characters as twenty words of four, the items of a 20A4
// record.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/edit_format.hpp"

namespace quorl::report {

class Words20A4 {
 public:
  explicit Words20A4(std::string_view text) {
    std::string t(text.substr(0, 80));
    t.resize(80, ' ');
    for (std::size_t w = 0; w < 20; ++w) {
      words_[w] = t.substr(4 * w, 4);
      items_[w] = std::string_view(words_[w]);
    }
  }
  Words20A4(const Words20A4&) = delete;
  Words20A4& operator=(const Words20A4&) = delete;

  std::span<const platform::FmtItem> items() const { return items_; }

 private:
  std::array<std::string, 20> words_;
  std::array<platform::FmtItem, 20> items_;
};

}  // namespace quorl::report
