#include "game/renju.h"

#include <cassert>

namespace lumora {
namespace {

constexpr int Black = static_cast<int>(StoneColour::Black);
constexpr int Directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
// A four, and a three's straight four, lie within this many cells of the new stone.
constexpr int Reach = 4;

}  // namespace

RenjuBoard::RenjuBoard(int size) : size_(size), cells_(static_cast<std::size_t>(size) * size, 0) {
    assert(size > 0);
}

int RenjuBoard::at(int x, int y) const {
    return onBoard(x, y) ? cells_[static_cast<std::size_t>(y) * size_ + x] : OffBoard;
}

void RenjuBoard::place(int x, int y, StoneColour colour) {
    assert(onBoard(x, y));
    cells_[static_cast<std::size_t>(y) * size_ + x] = static_cast<std::uint8_t>(colour);
}

void RenjuBoard::clear(int x, int y) {
    assert(onBoard(x, y));
    cells_[static_cast<std::size_t>(y) * size_ + x] = 0;
}

Foul RenjuBoard::foul(int x, int y) {
    if (at(x, y) != 0) return Foul::None;
    place(x, y, StoneColour::Black);
    const Foul result = judgePlaced(x, y);
    clear(x, y);
    return result;
}

int RenjuBoard::run(int x, int y, int dx, int dy) const {
    int length = 1;
    for (int k = 1; at(x + k * dx, y + k * dy) == Black; ++k) ++length;
    for (int k = 1; at(x - k * dx, y - k * dy) == Black; ++k) ++length;
    return length;
}

Foul RenjuBoard::judgePlaced(int x, int y) {
    // 1. A five wins whatever else the stone makes; six or more is an overline.
    bool overline = false;
    for (const auto& d : Directions) {
        const int length = run(x, y, d[0], d[1]);
        if (length == 5) return Foul::None;
        overline = overline || length > 5;
    }
    if (overline) return Foul::Overline;

    // 2. Fours, then threes on the lines without a four.
    int fourCount = 0;
    bool hasFour[4] = {};
    for (int j = 0; j < 4; ++j) {
        const int n = fours(x, y, Directions[j][0], Directions[j][1]);
        fourCount += n;
        hasFour[j] = n > 0;
    }
    if (fourCount >= 2) return Foul::DoubleFour;
    int threeCount = 0;
    for (int j = 0; j < 4; ++j)
        if (!hasFour[j] && realThree(x, y, Directions[j][0], Directions[j][1]) && ++threeCount >= 2)
            return Foul::DoubleThree;
    return Foul::None;
}

int RenjuBoard::fours(int x, int y, int dx, int dy) {
    int points[2 * Reach];
    int n = 0;
    for (int k = -Reach; k <= Reach; ++k) {
        const int qx = x + k * dx;
        const int qy = y + k * dy;
        if (k == 0 || at(qx, qy) != 0) continue;
        place(qx, qy, StoneColour::Black);
        if (run(x, y, dx, dy) == 5) points[n++] = k;
        clear(qx, qy);
    }
    // The two ends of a straight four are five apart; any other two cells are two fours.
    if (n == 2 && points[1] - points[0] == 5) return 1;
    return n < 2 ? n : 2;
}

bool RenjuBoard::straightFour(int x, int y, int qx, int qy, int dx, int dy) const {
    int lo = 0;
    int hi = 0;
    while (at(x + (lo - 1) * dx, y + (lo - 1) * dy) == Black) --lo;
    while (at(x + (hi + 1) * dx, y + (hi + 1) * dy) == Black) ++hi;
    if (hi - lo + 1 != 4) return false;
    // The new stone is part of the four.
    bool holdsQ = false;
    for (int k = lo; k <= hi; ++k) holdsQ = holdsQ || (x + k * dx == qx && y + k * dy == qy);
    if (!holdsQ) return false;
    // Both ends empty, and a stone on either makes exactly five.
    return at(x + (lo - 1) * dx, y + (lo - 1) * dy) == 0 &&
           at(x + (hi + 1) * dx, y + (hi + 1) * dy) == 0 &&
           at(x + (lo - 2) * dx, y + (lo - 2) * dy) != Black &&
           at(x + (hi + 2) * dx, y + (hi + 2) * dy) != Black;
}

bool RenjuBoard::realThree(int x, int y, int dx, int dy) {
    for (int k = -Reach; k <= Reach; ++k) {
        const int qx = x + k * dx;
        const int qy = y + k * dy;
        if (k == 0 || at(qx, qy) != 0) continue;
        place(qx, qy, StoneColour::Black);
        const bool straight = straightFour(x, y, qx, qy, dx, dy);
        clear(qx, qy);
        if (straight && foul(qx, qy) == Foul::None) return true;
    }
    return false;
}

RenjuBoard renjuBoardOf(const GameState& state) {
    RenjuBoard board(PlaySide);
    const int blackCode = state.computerFirst ? CellComputer : CellHuman;
    for (int c = 1; c <= PlaySide; ++c)
        for (int r = 1; r <= PlaySide; ++r)
            if (state.board[c][r] == CellHuman || state.board[c][r] == CellComputer)
                board.place(toPoint({c, r}), state.board[c][r] == blackCode ? StoneColour::Black
                                                                            : StoneColour::White);
    return board;
}

const FoulWords& foulWords(Foul foul) {
    static constexpr FoulWords None{"", "", "no foul"};
    static constexpr FoulWords DoubleThree{"三三禁手", "三三", "a double three"};
    static constexpr FoulWords DoubleFour{"四四禁手", "四四", "a double four"};
    static constexpr FoulWords Overline{"长连禁手", "长连", "an overline"};
    switch (foul) {
        case Foul::DoubleThree:
            return DoubleThree;
        case Foul::DoubleFour:
            return DoubleFour;
        case Foul::Overline:
            return Overline;
        case Foul::None:
            break;
    }
    return None;
}

const char* foulName(Foul foul) {
    return foulWords(foul).name;
}

}  // namespace lumora
