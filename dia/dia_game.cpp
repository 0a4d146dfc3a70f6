/*
 * Builds an empty match list with its whole capacity reserved at once.
 */
#include "dia/dia_game.h"

namespace keltar::dia {

MatchList::MatchList(std::size_t capacity) : capacity_(capacity) {
  entries_.reserve(capacity);
}

}  // namespace keltar::dia
