// The computer player of the desktop program and the command-line tools: the described levels'
// search over the incremental position.
#pragma once

#include "ai/incremental_position.h"
#include "ai/search.h"

namespace lumora {

using ComputerPlayer = SearchPlayer<IncrementalPosition>;
extern template class SearchPlayer<IncrementalPosition>;

}  // namespace lumora
