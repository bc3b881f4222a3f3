// The tuner's games: a record of moves with the outcome, one game a line, read and written as
// text ("B hhgi..." — the winner or D for a draw, then each move as two letters, column and row
// from 'a').
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "ai/master/types.h"

namespace lumora::tune {

enum class Winner { Black, White, Draw };

struct GameRecord {
    int size = 15;
    Rule rule = Rule::ExactFive;
    Winner winner = Winner::Draw;
    std::vector<master::Point> moves;
};

// One line of the file for `game`, without the newline.
std::string formatGame(const GameRecord& game);

// Reads the games of `in` (lines starting with '#' and empty lines are skipped); every game is
// on a board of `size` under `rule`. False with `error` set ("line N: ...") on a bad line.
bool readGames(std::istream& in, int size, Rule rule, std::vector<GameRecord>& games,
               std::string& error);

}  // namespace lumora::tune
