// The computer player of the desktop program and the command-line tools: the classic levels'
// search over the incremental position.
#pragma once

#include "ai/classic/incremental_position.h"
#include "ai/classic/search.h"

namespace lumora::classic {

using ComputerPlayer = SearchPlayer<IncrementalPosition>;
extern template class SearchPlayer<IncrementalPosition>;

}  // namespace lumora::classic
