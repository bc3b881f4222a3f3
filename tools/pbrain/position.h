// The game as the manager tells it: board size, the rule, and the stones in the order they were
// placed, each owned by the brain or by its opponent. Nothing here knows any computer player.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/master/types.h"
#include "game/line_rule.h"

namespace lumora::pbrain {

// The rules and the points are the strong engine's: 0-based protocol coordinates, x the column
// and y the row.
using lumora::Rule;
using master::Point;

// The rule of a Gomocup `INFO rule` code: 0 five or more, 1 exactly five, 4 renju. Every other
// code (2 continuous game, 8 caro, their combinations, anything else) is none the brain plays.
std::optional<Rule> ruleFromGomocup(long long code);

// "freestyle", "exact five", "Lumora's rule", "renju".
std::string ruleName(Rule rule);

// "x,y" as the protocol writes a move.
std::string moveText(Point p);

enum class Owner : std::uint8_t { Brain, Opponent };

struct Stone {
    Point at;
    Owner owner;
    bool operator==(const Stone&) const = default;
};

enum class Outcome { None, BrainWins, OpponentWins, Draw };

// Board sizes the brain accepts in START; which of them a player plays is the player's business.
inline constexpr int MinBrainBoardSize = 5;
inline constexpr int MaxBrainBoardSize = 32;

// Invariant: cells_ holds exactly the stones of stones_, each on its own cell inside the board.
class BrainPosition {
  public:
    explicit BrainPosition(int size = 15, Rule rule = Rule::Lumora);

    int size() const { return size_; }
    Rule rule() const { return rule_; }
    void setRule(Rule rule) { rule_ = rule; }

    const std::vector<Stone>& stones() const { return stones_; }
    int cellCount() const { return size_ * size_; }
    int emptyCells() const { return cellCount() - static_cast<int>(stones_.size()); }
    bool full() const { return emptyCells() == 0; }

    bool onBoard(Point p) const { return p.x >= 0 && p.x < size_ && p.y >= 0 && p.y < size_; }
    // The owner of the stone on p; none for an empty cell or one off the board.
    std::optional<Owner> at(Point p) const;
    bool isEmpty(Point p) const { return onBoard(p) && !at(p); }

    // An empty board of the given size (MinBrainBoardSize..MaxBrainBoardSize); the rule stays.
    void clear(int size);
    // p must be an empty cell of the board.
    void place(Point p, Owner owner);
    // Takes the stone on p away, the others keep their order; false when p holds none.
    bool remove(Point p);

    // The colour of `owner`'s stones: black is the side with more stones, or with as many the
    // owner of the first stone; on an empty board the brain, which is to move.
    StoneColour colourOf(Owner owner) const;

    // Length of the run of `owner`'s stones through p along (dx, dy), p itself counted as one of
    // them whatever it holds.
    int runThrough(Point p, int dx, int dy, Owner owner) const;
    // Whether a stone of `owner` on the empty cell p would win at once under the rule.
    bool winsAt(Point p, Owner owner) const;
    // Whether a stone of `owner` on the empty cell p would lose at once under the rule: a six
    // under Lumora's rule, a forbidden point of black under renju.
    bool losesAt(Point p, Owner owner) const;
    // The result of the stones in their order under the rule: the first stone that makes a
    // five (or, under Lumora's rule, six or more; under renju, a forbidden point of black)
    // decides; a full board without one is a draw.
    Outcome outcome() const;

    // The invariant holds; for tests and the fuzz target.
    bool consistent() const;

  private:
    int index(Point p) const { return p.y * size_ + p.x; }

    int size_;
    Rule rule_;
    std::vector<Stone> stones_;
    std::vector<std::uint8_t> cells_;  // 0 empty, 1 + Owner
};

// A plain choice without search, for positions no search can take: the own winning cell, else
// the cell that stops the opponent's win, else the cell with the longest runs through it
// (own runs first), the one nearest the centre among equals; a cell that loses at once only
// when nothing else is left. The board must have an empty cell.
Point lineLengthChoice(const BrainPosition& position);

}  // namespace lumora::pbrain
