#include "game/move_chooser.h"

namespace lumora {

MoveChooser::~MoveChooser() = default;

}  // namespace lumora
