// The rules of five in a row a game can be played under, and what a run of stones means under
// each. Plain and header-only, so that every player and referee of the program judges lines the
// same way.
#pragma once

#include <cstdint>

namespace lumora {

// Lumora: exactly five wins, six or more in a row loses for the side that made it (even when the
// same stone also makes five), and the stone that fills the board draws.
// ExactFive: exactly five wins; six or more is an ordinary move.
// Freestyle: five or more wins.
// Renju (连珠): black, who opens, wins with exactly five and may not make six or more, two fours
// or two threes with one stone (forbidden points, 禁手; game/renju.h judges them), unless the
// same stone makes five; white wins with five or more and is free.
enum class Rule { Lumora, ExactFive, Freestyle, Renju };

inline constexpr Rule AllRules[] = {Rule::Lumora, Rule::ExactFive, Rule::Freestyle, Rule::Renju};

// The two sides where a rule tells them apart; black places the first stone. The values are the
// stones' codes on the boards that judge by colour.
enum class StoneColour : std::uint8_t { Black = 1, White = 2 };

// What the lines through a newly placed stone mean for the side that placed it.
enum class LineResult : std::uint8_t { None, Wins, Loses };

// What one run of `length` stones of `colour` (the new stone among them) means under `rule`.
constexpr LineResult lineResult(Rule rule, StoneColour colour, int length) {
    switch (rule) {
        case Rule::Lumora:
            return length == 5  ? LineResult::Wins
                   : length > 5 ? LineResult::Loses
                                : LineResult::None;
        case Rule::ExactFive:
            return length == 5 ? LineResult::Wins : LineResult::None;
        case Rule::Freestyle:
            return length >= 5 ? LineResult::Wins : LineResult::None;
        case Rule::Renju:
            if (colour == StoneColour::White)
                return length >= 5 ? LineResult::Wins : LineResult::None;
            return length == 5  ? LineResult::Wins
                   : length > 5 ? LineResult::Loses
                                : LineResult::None;
    }
    return LineResult::None;
}

// What a forbidden point of black under renju breaks: two threes (三三), two fours (四四), or six
// or more in a row (长连); None for a stone that is allowed.
enum class Foul : std::uint8_t { None, DoubleThree, DoubleFour, Overline };

// The result of a stone from the results of two of its runs. Under Lumora's rule a run that
// loses outweighs one that wins (six or more loses even when the same stone also makes five);
// under renju a five outweighs black's overline on another line.
constexpr LineResult strongerResult(Rule rule, LineResult a, LineResult b) {
    if (rule == Rule::Renju && (a == LineResult::Wins || b == LineResult::Wins))
        return LineResult::Wins;
    return static_cast<std::uint8_t>(a) > static_cast<std::uint8_t>(b) ? a : b;
}

}  // namespace lumora
