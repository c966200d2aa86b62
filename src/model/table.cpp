#include "model/table.hpp"

namespace quorl {

void throwTableIndex(long index, long first, long last) {
  throw TableIndexError("table index " + std::to_string(index) + " outside " +
                        std::to_string(first) + ".." + std::to_string(last));
}

}  // namespace quorl
