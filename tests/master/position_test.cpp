// The incremental position: undo restores every field, the order of the stones does not matter,
// and the look-ups of a cell of a kind agree with a scan of the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ai/master/position.h"
#include "tests/master/fixtures.h"

namespace lumora::master {
namespace {

using namespace lumora::master::testing;

// Everything a position keeps, cell by cell.
std::vector<long long> snapshot(const Position& pos) {
    std::vector<long long> s{static_cast<long long>(pos.hash()), static_cast<long long>(pos.side()),
                             pos.stones(), pos.total(Colour::Black), pos.total(Colour::White)};
    for (const Colour colour : {Colour::Black, Colour::White})
        for (int k = 0; k < KindCount; ++k) s.push_back(pos.count(colour, static_cast<Kind>(k)));
    for (int y = 0; y < pos.size(); ++y)
        for (int x = 0; x < pos.size(); ++x) {
            const int i = Position::index(x, y);
            s.push_back(pos.cell(i));
            s.push_back(pos.near(i));
            if (!pos.empty(i)) continue;
            for (const Colour colour : {Colour::Black, Colour::White}) {
                s.push_back(pos.kind(colour, i));
                s.push_back(pos.score(colour, i));
                for (int d = 0; d < 4; ++d) s.push_back(pos.shape(colour, i, d));
            }
        }
    return s;
}

TEST(MasterPosition, UndoRestoresAndOrderDoesNotMatter) {
    for (const int size : {15, 20}) {
        for (const Rule rule : {Rule::Lumora, Rule::ExactFive, Rule::Freestyle}) {
            std::mt19937 random(size * 10 + static_cast<int>(rule));
            Position pos;
            pos.reset(size, rule);
            const auto fresh = snapshot(pos);
            // Stones clustered in the middle and along the edges, where lines meet the wall.
            std::vector<int> moves;
            std::uniform_int_distribution<int> any(0, size - 1);
            while (moves.size() < 60) {
                int x = any(random), y = any(random);
                if (random() % 3) x = std::clamp(x / 3 + size / 3, 0, size - 1);
                const int i = Position::index(x, y);
                if (!pos.empty(i)) continue;
                pos.play(i);
                moves.push_back(i);
            }
            const auto full = snapshot(pos);
            for (std::size_t k = 0; k < moves.size(); ++k) pos.undo();
            EXPECT_EQ(snapshot(pos), fresh);

            // The same stones with each colour's moves in reverse order.
            std::vector<int> black, white;
            for (std::size_t k = 0; k < moves.size(); ++k)
                (k % 2 ? white : black).push_back(moves[k]);
            std::reverse(black.begin(), black.end());
            std::reverse(white.begin(), white.end());
            for (std::size_t k = 0; k < black.size(); ++k) {
                pos.play(black[k]);
                pos.play(white[k]);
            }
            EXPECT_EQ(snapshot(pos), full);
        }
    }
}

// The look-ups of a cell of a kind (the five to block, the open four to make) agree with a scan
// of the whole board, whether the cell lies on the last stone's lines or elsewhere.
TEST(MasterPosition, FindsTheCellsOfAKindWhereverTheyLie) {
    for (const Rule rule : {Rule::ExactFive, Rule::Renju}) {
        std::mt19937 random(7 + static_cast<int>(rule));
        int checked = 0;
        for (int game = 0; game < 30; ++game) {
            Position pos;
            pos.reset(15, rule);
            // Stones in a few rows and columns, so that fours and fives come often; the last stone
            // is as often far from them as near.
            std::uniform_int_distribution<int> any(0, 14), near(5, 9);
            for (int stones = 0; stones < 70; ++stones) {
                int i;
                do i = Position::index(random() % 4 ? near(random) : any(random), any(random));
                while (!pos.empty(i));
                pos.play(i);
                for (const Colour colour : {Colour::Black, Colour::White})
                    for (const Kind kind : {MakesFive, MakesFlex4}) {
                        std::vector<int> all;
                        int firstLegal = -1;
                        for (int y = 0; y < 15; ++y)
                            for (int x = 0; x < 15; ++x) {
                                const int cell = Position::index(x, y);
                                if (!pos.empty(cell) || pos.kind(colour, cell) != kind) continue;
                                all.push_back(cell);
                                if (firstLegal < 0 && pos.legal(colour, cell)) firstLegal = cell;
                            }
                        int found[2] = {-1, -1};
                        const int n = pos.findKind(colour, kind, found, 2);
                        ASSERT_EQ(n, std::min<int>(static_cast<int>(all.size()), 2));
                        for (int j = 0; j < n; ++j) EXPECT_EQ(found[j], all[j]);
                        EXPECT_EQ(pos.findLegal(colour, kind), firstLegal);
                        checked += all.size() == 1;
                    }
            }
        }
        EXPECT_GT(checked, 100);  // the fixture reaches the case of a single such cell often
    }
}

}  // namespace
}  // namespace lumora::master
