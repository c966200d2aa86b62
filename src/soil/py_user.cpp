// User p-y curves within a layer (soil type 5).
#include "soil/pyframe.hpp"

namespace quorl::soil {

void PYUSER(PyCall&) {}

}  // namespace quorl::soil
