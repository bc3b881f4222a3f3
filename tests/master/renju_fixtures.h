// What the renju tests share: positions drawn on the 15 x 15 board and set up on an engine with
// black's stones in an order that fouls nowhere.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ai/master/engine.h"

namespace lumora::master::testing {

using Rows = std::vector<std::string>;

inline constexpr int BoardSize = 15;

// A fixture: rows drawn on the 15 x 15 board from its top-left corner ('X' black, 'O' white,
// '*' the cell judged, anything else empty).
struct Drawing {
    std::vector<Point> black;
    std::vector<Point> white;
    Point marked{-1, -1};
};

inline Drawing read(const Rows& rows) {
    Drawing d;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            const char c = rows[y][x];
            if (c == 'X') d.black.push_back({x, y});
            if (c == 'O') d.white.push_back({x, y});
            if (c == '*') d.marked = {x, y};
        }
    return d;
}

// Plays the drawing's stones on a new game, black and white alternately, with `toMove` to move
// after them; white's missing stones go to every other cell of the bottom rows, and each black
// stone is one that is not forbidden at its turn.
inline ::testing::AssertionResult arrange(Engine& engine, Rule rule, const Drawing& d,
                                          Colour toMove = Colour::White) {
    std::vector<Point> black = d.black;
    std::vector<Point> white = d.white;
    const std::size_t whiteCount = black.size() - (toMove == Colour::White ? 1 : 0);
    for (int k = 0; white.size() < whiteCount; ++k)
        white.push_back({BoardSize - 1 - 2 * (k % 7), BoardSize - 1 - 2 * (k / 7)});
    if (white.size() != whiteCount) return ::testing::AssertionFailure() << "too many white stones";
    engine.newGame(BoardSize, rule);
    while (!black.empty()) {
        std::size_t k = 0;
        while (k < black.size() && engine.foulAt(black[k]) != Foul::None) ++k;
        if (k == black.size()) return ::testing::AssertionFailure() << "every black stone fouls";
        engine.play(black[k]);
        black.erase(black.begin() + static_cast<std::ptrdiff_t>(k));
        if (!white.empty()) {
            engine.play(white.front());
            white.erase(white.begin());
        }
    }
    if (engine.outcome() != Engine::Outcome::None)
        return ::testing::AssertionFailure() << "the fixture is already decided";
    return ::testing::AssertionSuccess();
}

}  // namespace lumora::master::testing
