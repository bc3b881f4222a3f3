#include "ai/classic/reference/reference_player.h"

namespace lumora::classic {

template class SearchPlayer<reference::ReferencePosition>;

}  // namespace lumora::classic
