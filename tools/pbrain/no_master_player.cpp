// Built in place of master_player.cpp while the program is built without the strong engine.
#include "tools/pbrain/master_player.h"

namespace lumora::pbrain {

std::unique_ptr<BrainPlayer> makeMasterPlayer(std::uint64_t) {
    return nullptr;
}

}  // namespace lumora::pbrain
