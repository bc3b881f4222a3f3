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
enum class Rule { Lumora, ExactFive, Freestyle };

inline constexpr Rule AllRules[] = {Rule::Lumora, Rule::ExactFive, Rule::Freestyle};

// What the lines through a newly placed stone mean for the side that placed it.
enum class LineResult : std::uint8_t { None, Wins, Loses };

// What one run of `length` stones of one colour (the new stone among them) means under `rule`.
constexpr LineResult lineResult(Rule rule, int length) {
    switch (rule) {
        case Rule::Lumora:
            return length == 5  ? LineResult::Wins
                   : length > 5 ? LineResult::Loses
                                : LineResult::None;
        case Rule::ExactFive:
            return length == 5 ? LineResult::Wins : LineResult::None;
        case Rule::Freestyle:
            return length >= 5 ? LineResult::Wins : LineResult::None;
    }
    return LineResult::None;
}

// The result of a stone from the results of its runs: a run that loses outweighs one that wins
// (six or more loses under Lumora's rule even when the same stone also makes five).
constexpr LineResult strongerResult(LineResult a, LineResult b) {
    return static_cast<std::uint8_t>(a) > static_cast<std::uint8_t>(b) ? a : b;
}

}  // namespace lumora
