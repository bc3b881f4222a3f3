// Setting the engine's board up from the stones of a game kept elsewhere.
#pragma once

#include <span>

#include "ai/master/engine.h"

namespace lumora::master {

// Brings the engine's board to black[0], white[0], black[1], white[1], ... (black has as many
// stones as white, or one more). The stones the engine already holds in that order stay, with
// what its table learnt from them; the rest are taken back and the others played. False when
// the counts do not alternate or a stone cannot be played (the board then holds the stones up
// to it).
bool playAlternating(Engine& engine, std::span<const Point> black, std::span<const Point> white);

// Brings the engine's board to the stones of `order`, played in turn from black, in the same
// way: the common start stays, the rest is taken back and played. False when a stone cannot be
// played.
bool playInOrder(Engine& engine, std::span<const Point> order);

}  // namespace lumora::master
