#include "ai/computer_player.h"

namespace lumora {

// The one copy of the player's search, in this file compiled for speed (ai/CMakeLists.txt).
template class SearchPlayer<IncrementalPosition>;

}  // namespace lumora
