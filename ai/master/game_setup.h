// Setting the engine's board up from the stones of a game kept elsewhere.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "ai/master/engine.h"

namespace lumora::master {

// The stones of both colours in the order they were placed, taking turns from black: black[0],
// white[0], black[1], white[1], ... None when they cannot have taken turns (black must have as
// many stones as white, or one more).
std::optional<std::vector<Point>> playingOrder(std::span<const Point> black,
                                               std::span<const Point> white);

// Brings the engine's board to the stones of `order`, played in turn from black. The stones the
// engine already holds in that order stay, with what its table learnt from them; the rest are
// taken back and the others played. False when a stone cannot be played (the board then holds
// the stones up to it).
bool playInOrder(Engine& engine, std::span<const Point> order);

}  // namespace lumora::master
