#include "tools/pbrain/position.h"

#include <algorithm>
#include <cassert>

#include "game/renju.h"

namespace lumora::pbrain {

namespace {

constexpr int Directions[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};

// What a stone of `owner` on p makes of the runs through it under the rule.
LineResult resultAt(const BrainPosition& position, Point p, Owner owner) {
    const Rule rule = position.rule();
    const StoneColour colour = position.colourOf(owner);
    LineResult result = LineResult::None;
    for (const auto& d : Directions)
        result = strongerResult(
            rule, result, lineResult(rule, colour, position.runThrough(p, d[0], d[1], owner)));
    return result;
}

// The stones of `position` on a board that judges black's forbidden points.
RenjuBoard renjuBoard(const BrainPosition& position) {
    RenjuBoard board(position.size());
    for (const Stone& s : position.stones())
        board.place(s.at.x, s.at.y, position.colourOf(s.owner));
    return board;
}

}  // namespace

std::optional<Rule> ruleFromGomocup(long long code) {
    switch (code) {
        case 0:
            return Rule::Freestyle;
        case 1:
            return Rule::ExactFive;
        case 4:
            return Rule::Renju;
        default:
            return std::nullopt;
    }
}

std::string ruleName(Rule rule) {
    switch (rule) {
        case Rule::Lumora:
            return "Lumora's rule";
        case Rule::ExactFive:
            return "exact five";
        case Rule::Freestyle:
            return "freestyle";
        case Rule::Renju:
            return "renju";
    }
    return "?";
}

std::string moveText(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

BrainPosition::BrainPosition(int size, Rule rule) : size_(size), rule_(rule) {
    clear(size);
}

std::optional<Owner> BrainPosition::at(Point p) const {
    if (!onBoard(p) || cells_[index(p)] == 0) return std::nullopt;
    return static_cast<Owner>(cells_[index(p)] - 1);
}

void BrainPosition::clear(int size) {
    assert(size >= MinBrainBoardSize && size <= MaxBrainBoardSize);
    size_ = size;
    stones_.clear();
    stones_.reserve(static_cast<std::size_t>(size) * size);
    cells_.assign(static_cast<std::size_t>(size) * size, 0);
}

void BrainPosition::place(Point p, Owner owner) {
    assert(isEmpty(p));
    cells_[index(p)] = static_cast<std::uint8_t>(static_cast<int>(owner) + 1);
    stones_.push_back({p, owner});
}

bool BrainPosition::remove(Point p) {
    if (!at(p)) return false;
    cells_[index(p)] = 0;
    std::erase_if(stones_, [&](const Stone& s) { return s.at == p; });
    return true;
}

int BrainPosition::runThrough(Point p, int dx, int dy, Owner owner) const {
    int run = 1;
    for (const int sign : {1, -1}) {
        Point q{p.x + sign * dx, p.y + sign * dy};
        while (at(q) == owner) {
            ++run;
            q = {q.x + sign * dx, q.y + sign * dy};
        }
    }
    return run;
}

StoneColour BrainPosition::colourOf(Owner owner) const {
    const auto own = std::count_if(stones_.begin(), stones_.end(),
                                   [](const Stone& s) { return s.owner == Owner::Brain; });
    const auto others = static_cast<std::ptrdiff_t>(stones_.size()) - own;
    Owner black = Owner::Brain;
    if (own != others)
        black = own > others ? Owner::Brain : Owner::Opponent;
    else if (!stones_.empty())
        black = stones_.front().owner;
    return owner == black ? StoneColour::Black : StoneColour::White;
}

bool BrainPosition::winsAt(Point p, Owner owner) const {
    return isEmpty(p) && resultAt(*this, p, owner) == LineResult::Wins;
}

bool BrainPosition::losesAt(Point p, Owner owner) const {
    if (!isEmpty(p)) return false;
    const LineResult result = resultAt(*this, p, owner);
    if (result != LineResult::None) return result == LineResult::Loses;
    if (rule_ != Rule::Renju || colourOf(owner) != StoneColour::Black) return false;
    return renjuBoard(*this).foul(p.x, p.y) != Foul::None;
}

Outcome BrainPosition::outcome() const {
    BrainPosition replay(size_, rule_);
    RenjuBoard judge(size_);
    for (const Stone& s : stones_) {
        replay.place(s.at, s.owner);
        const LineResult line = resultAt(replay, s.at, s.owner);
        const StoneColour colour = colourOf(s.owner);
        LineResult result = line;
        if (rule_ == Rule::Renju && line == LineResult::None && colour == StoneColour::Black &&
            judge.foul(s.at.x, s.at.y) != Foul::None)
            result = LineResult::Loses;
        judge.place(s.at.x, s.at.y, colour);
        if (result == LineResult::None) continue;
        const bool brainWins = (result == LineResult::Wins) == (s.owner == Owner::Brain);
        return brainWins ? Outcome::BrainWins : Outcome::OpponentWins;
    }
    return replay.full() ? Outcome::Draw : Outcome::None;
}

bool BrainPosition::consistent() const {
    if (size_ < MinBrainBoardSize || size_ > MaxBrainBoardSize) return false;
    if (cells_.size() != static_cast<std::size_t>(size_) * size_) return false;
    std::vector<std::uint8_t> expected(cells_.size(), 0);
    for (const Stone& s : stones_) {
        if (!onBoard(s.at) || expected[index(s.at)] != 0) return false;
        expected[index(s.at)] = static_cast<std::uint8_t>(static_cast<int>(s.owner) + 1);
    }
    return expected == cells_;
}

Point lineLengthChoice(const BrainPosition& position) {
    const int n = position.size();
    Point best{-1, -1};
    long bestScore = -1;
    int bestDistance = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const Point p{x, y};
            if (!position.isEmpty(p)) continue;
            long score = 0;
            if (position.losesAt(p, Owner::Brain)) {
                score = 0;  // only when nothing else is left
            } else if (position.winsAt(p, Owner::Brain)) {
                score = 1L << 40;
            } else if (position.winsAt(p, Owner::Opponent)) {
                score = 1L << 30;
            } else {
                for (const auto& d : Directions)
                    for (const Owner owner : {Owner::Brain, Owner::Opponent}) {
                        const int run = position.runThrough(p, d[0], d[1], owner) - 1;
                        score += static_cast<long>(run) * run * (owner == Owner::Brain ? 3 : 2);
                    }
            }
            const int distance =
                (2 * x - (n - 1)) * (2 * x - (n - 1)) + (2 * y - (n - 1)) * (2 * y - (n - 1));
            if (score > bestScore || (score == bestScore && distance < bestDistance)) {
                best = p;
                bestScore = score;
                bestDistance = distance;
            }
        }
    assert(best.x >= 0);
    return best;
}

}  // namespace lumora::pbrain
