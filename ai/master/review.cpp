#include "ai/master/review.h"

#include <algorithm>
#include <memory>

#include "ai/master/budget.h"
#include "ai/master/engine.h"
#include "ai/master/position.h"
#include "ai/master/threat_search.h"

namespace lumora::master {

namespace {

int sign(Colour side) {
    return side == Colour::Black ? 1 : -1;
}

// The depths of the threat look: as the search's root looks, fours up to 60 attacking moves,
// fours and threes up to 10.
constexpr int ThreatFourDepth = 60;
constexpr int ThreatThreeDepth = 10;
constexpr std::size_t ThreatTableBytes = std::size_t{4} << 20;

// A look for a win by threats of the side to move on a board of its own that follows the game:
// the short search of each position spends only a share of its budget on threats, and a move
// that gives the opponent a long win by threats is exactly what the review is for.
class ThreatLook {
  public:
    ThreatLook(int size, Rule rule) : position_(std::make_unique<Position>()) {
        position_->reset(size, rule);
        threats_ = std::make_unique<ThreatSearch>(*position_, budget_, ThreatTableBytes);
    }
    void play(Point p) { position_->play(Position::index(p.x, p.y)); }
    // The first move of a win within `nodes` nodes a kind of threat, if one is found.
    std::optional<Point> win(std::uint64_t nodes, const std::atomic<bool>* stop) {
        budget_.start(Limits::nodeBudget(2 * nodes), 64, stop, {});
        int move = threats_->findWin(Threats::Fours, ThreatFourDepth, nodes);
        if (move < 0 && !budget_.aborted())
            move = threats_->findWin(Threats::FoursAndThrees, ThreatThreeDepth, nodes);
        if (move < 0) return std::nullopt;
        return Position::point(move);
    }
    // Whether the side to move loses to the threat the opponent's last move made, within
    // `nodes` nodes a kind of threat.
    bool lost(std::uint64_t nodes, const std::atomic<bool>* stop) {
        budget_.start(Limits::nodeBudget(2 * nodes), 64, stop, {});
        const Colour attacker = other(position_->side());
        if (threats_->defenderLoses(attacker, Threats::Fours, ThreatFourDepth, nodes)) return true;
        return !budget_.aborted() &&
               threats_->defenderLoses(attacker, Threats::FoursAndThrees, ThreatThreeDepth, nodes);
    }

  private:
    std::unique_ptr<Position> position_;
    SearchBudget budget_;
    std::unique_ptr<ThreatSearch> threats_;
};

// The position on the engine's board: decided, or searched under `limits`.
PositionAssessment assess(Engine& engine, const Limits& limits, const std::atomic<bool>* stop,
                          const std::function<void(const Progress&)>& progress,
                          ThreatLook& threatLook, std::uint64_t threatNodes) {
    PositionAssessment assessment;
    switch (engine.outcome()) {
        case Engine::Outcome::FirstWins:
            assessment.winner = Colour::Black;
            break;
        case Engine::Outcome::SecondWins:
            assessment.winner = Colour::White;
            break;
        case Engine::Outcome::Draw:
            break;
        case Engine::Outcome::None:
            if (engine.stones() < engine.size() * engine.size()) {
                const Colour toMove = engine.sideToMove();
                const SearchResult result = engine.search(limits, stop, progress);
                int score = result.score;
                // A threat search that found a win may leave the score short of a forced one.
                if (result.forcedWin && score < MateBound)
                    score = MateScore - static_cast<int>(result.pv.size());
                if (score >= MateBound) assessment.winner = toMove;
                if (score <= -MateBound) assessment.winner = other(toMove);
                assessment.blackScore = sign(toMove) * score;
                assessment.best = result.move;
                assessment.line = result.pv;
                if (!assessment.winner && threatNodes > 0) {
                    if (const auto win = threatLook.win(threatNodes, stop)) {
                        assessment.winner = toMove;
                        assessment.blackScore = sign(toMove) * (MateScore - 100);
                        assessment.best = *win;
                        assessment.line = {*win};
                    }
                }
                return assessment;
            }
            break;
    }
    assessment.decided = true;
    if (assessment.winner) assessment.blackScore = sign(*assessment.winner) * MateScore;
    return assessment;
}

// The longest line of `side`'s stones through p on the engine's board.
int lineThrough(const Engine& engine, Point p, Colour side) {
    constexpr Point Directions[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    int longest = 0;
    for (const Point d : Directions) {
        int length = 1;
        for (const int sense : {1, -1})
            for (Point q{p.x + sense * d.x, p.y + sense * d.y}; engine.stoneAt(q) == side;
                 q = {q.x + sense * d.x, q.y + sense * d.y})
                ++length;
        longest = std::max(longest, length);
    }
    return longest;
}

// Plays `moves` on the engine's new board as far as they go, and says where they stop.
RecordEnd playRecord(Engine& engine, std::span<const Point> moves, int boardSize, Rule rule) {
    RecordEnd end;
    engine.newGame(boardSize, rule);
    if (engine.size() != boardSize) {
        if (!moves.empty()) {
            end.stop = RecordStop::BoardSize;
            end.firstUnjudged = 1;
        }
        return end;
    }
    Foul foul = Foul::None;
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const Point p = moves[k];
        const int number = static_cast<int>(k) + 1;
        if (engine.outcome() != Engine::Outcome::None) {
            const Point last = moves[k - 1];
            end.stop = RecordStop::GameOver;
            end.firstUnjudged = number;
            end.mover = k % 2 == 1 ? Colour::Black : Colour::White;
            if (engine.outcome() != Engine::Outcome::Draw)
                end.winner =
                    engine.outcome() == Engine::Outcome::FirstWins ? Colour::Black : Colour::White;
            end.line = lineThrough(engine, last, end.mover);
            end.foul = foul;
            return end;
        }
        if (p.x < 0 || p.y < 0 || p.x >= engine.size() || p.y >= engine.size()) {
            end.stop = RecordStop::OffBoard;
            end.firstUnjudged = number;
            return end;
        }
        if (engine.stoneAt(p)) {
            end.stop = RecordStop::TakenCell;
            end.firstUnjudged = number;
            return end;
        }
        foul = engine.sideToMove() == Colour::Black ? engine.foulAt(p) : Foul::None;
        engine.play(p);
    }
    return end;
}

}  // namespace

RecordEnd recordEnd(std::span<const Point> moves, int boardSize, Rule rule) {
    // Only the board is used: the smallest tables do.
    Engine engine(0);
    return playRecord(engine, moves, boardSize, rule);
}

MoveMark judgeMove(Colour side, Point move, const PositionAssessment& before,
                   const PositionAssessment& after, int dubiousLoss) {
    const Colour opponent = other(side);
    const bool lostBefore = before.winner == opponent;
    const bool wonBefore = before.winner == side;
    const bool lostAfter = after.winner == opponent;
    const bool wonAfter = after.winner == side;

    // A move after which the opponent wins by force is the mistake, even when the engine chose
    // it too: the win lay beyond what the search of the position before saw.
    if (lostAfter && !lostBefore) return MoveMark::Blunder;
    if (before.best && *before.best == move) return MoveMark::Good;
    if (wonBefore && !wonAfter) return MoveMark::MissedWin;
    // Within a forced result the scores say how long it takes, not what the move cost.
    if (before.winner || after.winner) return MoveMark::None;
    const int loss = sign(side) * (before.blackScore - after.blackScore);
    return loss > dubiousLoss ? MoveMark::Dubious : MoveMark::None;
}

GameReview reviewGame(std::span<const Point> moves, const ReviewSettings& settings,
                      const ReviewCallbacks& callbacks) {
    GameReview review;
    Engine engine(settings.hashBytes, settings.seed);
    engine.setThreads(settings.threads);
    review.end = playRecord(engine, moves, settings.boardSize, settings.rule);
    // The moves that are judged: the game up to its end.
    if (review.end.stop != RecordStop::None)
        moves = moves.first(static_cast<std::size_t>(review.end.firstUnjudged - 1));
    if (review.end.stop == RecordStop::BoardSize) return review;

    // Positions 0..n, each searched once; move k is judged once the position after it is known.
    engine.newGame(settings.boardSize, settings.rule);
    ThreatLook threatLook(engine.size(), engine.rule());
    const double positions = static_cast<double>(moves.size() + 1);
    auto stopped = [&callbacks] {
        return callbacks.stop && callbacks.stop->load(std::memory_order_relaxed);
    };
    PositionAssessment before;
    // Move k is judged once the position after move k + 1 is known too (see below).
    std::optional<MoveJudgement> pending;
    auto report = [&](MoveJudgement& judgement) {
        judgement.mark = judgeMove(judgement.side, judgement.move, judgement.before,
                                   judgement.after, settings.dubiousLoss);
        review.moves.push_back(judgement);
        if (callbacks.judged) callbacks.judged(review.moves.back());
    };
    for (std::size_t k = 0; k <= moves.size(); ++k) {
        if (stopped()) return review;
        std::function<void(const Progress&)> searchProgress;
        if (callbacks.progress)
            searchProgress = [&callbacks, k, positions](const Progress& p) {
                callbacks.progress((static_cast<double>(k) + std::clamp(p.fraction, 0.0, 1.0)) /
                                   positions);
            };
        PositionAssessment now = assess(engine, settings.limits, callbacks.stop, searchProgress,
                                        threatLook, settings.threatNodes);
        // A search cut short judges nothing.
        if (stopped()) return review;
        if (callbacks.progress) callbacks.progress(static_cast<double>(k + 1) / positions);

        // The winning side followed the engine's winning line: the win stands even when the
        // search of the next position does not reach its end.
        const Colour mover = k % 2 == 1 ? Colour::Black : Colour::White;
        if (k > 0 && before.winner == mover && !now.winner && !now.decided && before.best &&
            *before.best == moves[k - 1]) {
            now.winner = before.winner;
            now.blackScore = before.blackScore;
        }
        // ... or another way: a threat that every answer loses to. Without this look a winning
        // move other than the engine's was marked as a missed win whenever the search of the
        // next position did not see the end of it.
        if (k > 0 && before.winner == mover && !now.winner && !now.decided &&
            settings.threatNodes > 0 && threatLook.lost(settings.threatNodes, callbacks.stop)) {
            now.winner = mover;
            now.blackScore = sign(mover) * (MateScore - 100);
        }
        if (k > 0) {
            // A forced win of the side that just moved was there before its move, which leads
            // to it: the move before, the opponent's, is judged by that (a win the search of
            // the position saw only one move later).
            if (now.winner == mover && !before.winner && !before.decided) {
                before.winner = mover;
                before.blackScore = now.blackScore;
                if (pending) pending->after = before;
            }
            if (pending) report(*pending);
            MoveJudgement judgement;
            judgement.number = static_cast<int>(k);
            judgement.side = mover;
            judgement.move = moves[k - 1];
            judgement.before = std::move(before);
            judgement.after = now;
            pending = std::move(judgement);
        }
        before = std::move(now);
        if (k < moves.size()) {
            engine.play(moves[k]);
            threatLook.play(moves[k]);
        }
    }
    if (pending) report(*pending);
    review.complete = true;
    return review;
}

ReviewCounts countMarks(std::span<const MoveJudgement> moves, std::optional<Colour> side) {
    ReviewCounts counts;
    for (const MoveJudgement& m : moves) {
        if (side && m.side != *side) continue;
        switch (m.mark) {
            case MoveMark::Blunder:
                ++counts.blunders;
                break;
            case MoveMark::MissedWin:
                ++counts.missedWins;
                break;
            case MoveMark::Dubious:
                ++counts.dubious;
                break;
            case MoveMark::Good:
                ++counts.good;
                break;
            case MoveMark::None:
                break;
        }
    }
    return counts;
}

}  // namespace lumora::master
