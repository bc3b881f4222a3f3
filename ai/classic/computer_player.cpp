#include "ai/classic/computer_player.h"

namespace lumora::classic {

// The one copy of the player's search, in this file compiled for speed (CMakeLists.txt).
template class SearchPlayer<IncrementalPosition>;

}  // namespace lumora::classic
