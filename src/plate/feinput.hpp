// Reading the plate data deck of a flexible cap.
//
// readPlateDeck takes the whole deck as text: the title, the control
// values and the load-stepping values, then the blocks that the control
// values count (elements, nodes, restraints, materials, loads and added
// stiffnesses per node, per element area, at a point and along an element
// side, pile points).  It echoes the deck to the plate listing (unit
// plateunit::LISTING, connected by the caller), checks the control values
// and the mesh, and locates the points of the deck in the mesh.  A deck
// that fails a check gets its diagnosis and the listing of the rest of the
// deck on the plate listing and the status PLATE_DECK_ERROR; the process
// goes on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/units.hpp"
#include "plate/deck.hpp"

namespace quorl::plate {

struct DeckRead {
  std::int32_t status = 0;        // 0, or the run status of a deck that failed a check
  std::string title;              // the deck's title (72 characters at most)
  std::optional<PlateDeck> deck;  // the deck, when status is 0
};

DeckRead readPlateDeck(platform::FileUnits& io, std::string_view text);

}  // namespace quorl::plate
