// The computer player on the plain position: the same moves, lists, draws and progress as
// ComputerPlayer, many times slower. For cross-checks and benchmarks.
#pragma once

#include "ai/reference/reference_position.h"
#include "ai/search.h"

namespace lumora {

using ReferencePlayer = SearchPlayer<ReferencePosition>;
extern template class SearchPlayer<ReferencePosition>;

}  // namespace lumora
