// A computer player for session tests: it answers from a script and records what it was asked.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "tools/pbrain/player.h"

namespace lumora::pbrain {

class ScriptedPlayer : public BrainPlayer {
  public:
    int smallest = 15;
    int largest = 20;
    std::vector<Rule> rules = {Rule::Lumora, Rule::ExactFive, Rule::Freestyle};
    std::deque<Point> moves;  // answers in order; when none is left, the first empty cell
    std::deque<Swap2Answer> swap2Answers;
    std::string playerName = "Scripted";
    // Each move is thought over until the session's stop flag is set (10 s at most, so that a
    // fault hangs no test): a search that only a stop ends.
    bool thinkUntilStopped = false;
    int stopped = 0;  // the moves that a stop ended

    // What the session handed over, one entry per question.
    std::vector<BrainPosition> asked;
    std::vector<TimeBudget> budgets;

    bool supports(int size, Rule rule) const override {
        if (size < smallest || size > largest) return false;
        for (const Rule r : rules)
            if (r == rule) return true;
        return false;
    }

    Point chooseMove(const BrainPosition& position, const TimeBudget& budget) override {
        asked.push_back(position);
        budgets.push_back(budget);
        if (thinkUntilStopped) {
            const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!(budget.stop && budget.stop->load()) &&
                   std::chrono::steady_clock::now() < guard)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (budget.stop && budget.stop->load()) ++stopped;
        }
        if (!moves.empty()) {
            const Point p = moves.front();
            moves.pop_front();
            return p;
        }
        for (int y = 0; y < position.size(); ++y)
            for (int x = 0; x < position.size(); ++x)
                if (position.isEmpty({x, y})) return {x, y};
        return {-1, -1};
    }

    Swap2Answer swap2(const BrainPosition& position, const TimeBudget& budget) override {
        asked.push_back(position);
        budgets.push_back(budget);
        if (swap2Answers.empty()) return BrainPlayer::swap2(position, budget);
        Swap2Answer answer = swap2Answers.front();
        swap2Answers.pop_front();
        return answer;
    }

    std::string name() const override { return playerName; }

    std::size_t leastTable = 0;
    std::size_t leastTableBytes() const override { return leastTable; }
};

inline Swap2Answer stonesAnswer(std::vector<Point> stones) {
    Swap2Answer answer;
    answer.kind = Swap2Answer::Kind::Stones;
    answer.stones = std::move(stones);
    return answer;
}

inline Swap2Answer swapColours() {
    Swap2Answer answer;
    answer.kind = Swap2Answer::Kind::Swap;
    return answer;
}

}  // namespace lumora::pbrain
