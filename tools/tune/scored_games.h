// The fitter's large data: self-play games under any rule, each move with the score of the search
// that chose it, one game a line:
//
//   RULE SIZE NODES WINNER MOVES SCORE...
//   exact 15 12000 B hhgihjhk . . . 35 -12 ...
//
// RULE is lumora, exact, freestyle or renju; NODES the search's budget a move; WINNER B, W or D;
// MOVES two letters a stone (column and row from 'a'); then one field a stone: the score of the
// search that placed it, for the side that placed it, or '.' for a stone of the random opening.
// A score may be followed by the search's own move where it is not the game's (a deeper search
// of the position, lumora-tune relabel): "35:hg".
// Lines starting with '#' and empty lines are skipped.
#pragma once

#include <climits>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/tune/games.h"

namespace lumora::tune {

inline constexpr int NoScore = INT_MIN;

struct ScoredGame {
    GameRecord game;
    std::uint64_t nodes = 0;  // the search's budget a move
    std::vector<int> scores;  // a stone's search score, NoScore for an opening stone
    // Per stone, the move the scoring search chose where it names one (else {-1, -1}).
    std::vector<master::Point> searched;
};

// The name of `rule` in the file, and the rule of a name (false for none).
const char* ruleName(Rule rule);
bool ruleFromName(const std::string& name, Rule& rule);

std::string formatScoredGame(const ScoredGame& game);

// Appends the games of `in`; false with `error` set ("line N: ...") on a bad line.
bool readScoredGames(std::istream& in, std::vector<ScoredGame>& games, std::string& error);

}  // namespace lumora::tune
