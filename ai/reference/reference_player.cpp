#include "ai/reference/reference_player.h"

namespace lumora {

template class SearchPlayer<ReferencePosition>;

}  // namespace lumora
