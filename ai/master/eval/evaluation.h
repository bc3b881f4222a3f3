// The value of a position at the end of the strong player's searches, the one entry they call:
// the evaluation the position is set to (the pattern tables, pattern.h; the hand-set line values,
// hand_set.h; or the linear features before the tables, learned.h), with what black's forbidden
// cells cost black under renju, within the bounds of forced results. Another evaluation comes in
// as files of its own beside those and a case in evaluatePosition.
#pragma once

#include <cstdint>

#include "ai/master/position.h"

namespace lumora::master::eval {

// Whose search asks for a value, as far as black's forbidden cells under renju go. Black places
// the board's last stone, and white can leave black's forbidden cells empty to the end so that
// black must finally play one and lose. Any search counts that near the end; black's own also
// counts each overline point long before, since an overline point stays one and the stone that
// makes it decides a full board a hundred moves later.
enum class ForbiddenCare : std::uint8_t {
    Endgame,  // black's forbidden cells as one, from 100 empty cells down
    Black,    // and each overline point (up to four), from the first stone on
};

// From this many empty cells down, black's forbidden cells under renju cost black more and more
// (and the searches no longer pass there, where having to move may force black onto one).
inline constexpr int RenjuEndgameHorizon = 100;

// Static value of the position for the side to move (positive: better for it).
int evaluatePosition(const Position& pos, ForbiddenCare care = ForbiddenCare::Endgame);

}  // namespace lumora::master::eval
