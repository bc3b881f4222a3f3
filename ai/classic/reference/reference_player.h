// The computer player on the plain position: the same moves, lists, draws and progress as
// ComputerPlayer, many times slower. For cross-checks and benchmarks.
#pragma once

#include "ai/classic/reference/reference_position.h"
#include "ai/classic/search.h"

namespace lumora::classic {
extern template class SearchPlayer<reference::ReferencePosition>;
}  // namespace lumora::classic

namespace lumora::classic::reference {

using ReferencePlayer = SearchPlayer<ReferencePosition>;

}  // namespace lumora::classic::reference
