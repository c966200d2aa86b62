#include "plate/feinput.hpp"

#include "model/status_codes.hpp"

namespace quorl::plate {

// The deck reader is not part of the engine yet: every deck is refused.
DeckRead readPlateDeck(platform::FileUnits&, std::string_view) {
  DeckRead r;
  r.status = status::PLATE_DECK_ERROR;
  return r;
}

}  // namespace quorl::plate
