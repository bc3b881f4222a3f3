#include "ui/analysis/position_judge.h"

#include <algorithm>

#include "game/board.h"
#include "game/renju.h"

namespace lumora::ui {

namespace {

RenjuBoard boardOf(std::span<const TreeStone> stones) {
    RenjuBoard board(PlaySide);
    for (const TreeStone& s : stones) board.place(s.at, s.colour);
    return board;
}

}  // namespace

GameEnd gameEnd(std::span<const TreeStone> stones, Rule rule) {
    RenjuBoard board(PlaySide);
    GameEnd end;
    int placed = 0;
    for (const TreeStone& s : stones) {
        ++placed;
        end.mover = s.colour;
        const Foul foul =
            rule == Rule::Renju && s.colour == StoneColour::Black ? board.foul(s.at) : Foul::None;
        board.place(s.at, s.colour);
        const auto code = static_cast<int>(s.colour);
        LineResult result = LineResult::None;
        int longest = 0;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}}) {
            int run = 1;
            for (int k = 1; board.at(s.at.x + k * dx, s.at.y + k * dy) == code; ++k) ++run;
            for (int k = 1; board.at(s.at.x - k * dx, s.at.y - k * dy) == code; ++k) ++run;
            longest = std::max(longest, run);
            result = strongerResult(rule, result, lineResult(rule, s.colour, run));
        }
        const bool full = placed == PlaySide * PlaySide;
        const StoneColour opponent =
            s.colour == StoneColour::Black ? StoneColour::White : StoneColour::Black;
        end.line = longest;
        if (foul != Foul::None) {
            end.foul = foul;
            end.winner = opponent;
        } else if (full && rule == Rule::Lumora) {
            end.winner.reset();  // the stone that fills the board draws, whatever it makes
        } else if (result == LineResult::Wins) {
            end.winner = s.colour;
        } else if (result == LineResult::Loses) {
            end.winner = opponent;
        } else if (!full) {
            continue;
        }
        end.stone = placed;
        return end;
    }
    return GameEnd{};
}

Foul foulAmong(std::span<const TreeStone> stones, BoardPoint at) {
    RenjuBoard board = boardOf(stones);
    return board.foul(at);
}

std::vector<BoardPoint> forbiddenPoints(std::span<const TreeStone> stones) {
    RenjuBoard board = boardOf(stones);
    std::vector<BoardPoint> points;
    for (int y = 0; y < PlaySide; ++y)
        for (int x = 0; x < PlaySide; ++x)
            if (board.foul(x, y) != Foul::None) points.push_back({x, y});
    return points;
}

}  // namespace lumora::ui
