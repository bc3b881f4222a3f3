#include "ai/master/review.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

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

// A longer look for a win by threats, on a board and a table of its own for each question, so
// that what it says depends on the position alone: the review asks it where the game turned
// (see reviewGame).
class DeepLook {
  public:
    DeepLook(std::span<const Point> moves, std::size_t count, int size, Rule rule)
        : position_(std::make_unique<Position>()) {
        position_->reset(size, rule);
        for (std::size_t k = 0; k < count; ++k)
            position_->play(Position::index(moves[k].x, moves[k].y));
        threats_ = std::make_unique<ThreatSearch>(*position_, budget_, DeepTableBytes);
    }
    // The first move of a win of the side to move within `nodes` nodes a kind, if one is found.
    std::optional<Point> win(std::uint64_t nodes, const std::atomic<bool>* stop) {
        budget_.start(Limits::nodeBudget(2 * nodes), 64, stop, {});
        int move = threats_->findWin(Threats::Fours, ThreatFourDepth, nodes);
        if (move < 0 && !budget_.aborted())
            move = threats_->findWin(Threats::FoursAndThrees, DeepThreeDepth, nodes);
        if (move < 0) return std::nullopt;
        return Position::point(move);
    }
    // Whether the side to move loses to the threat the opponent's last move made.
    bool lost(std::uint64_t nodes, const std::atomic<bool>* stop) {
        budget_.start(Limits::nodeBudget(2 * nodes), 64, stop, {});
        const Colour attacker = other(position_->side());
        if (threats_->defenderLoses(attacker, Threats::Fours, ThreatFourDepth, nodes)) return true;
        return !budget_.aborted() &&
               threats_->defenderLoses(attacker, Threats::FoursAndThrees, DeepThreeDepth, nodes);
    }

  private:
    // Fours and threes up to 12 attacking moves: the wins of some 23 plies that decide games
    // between strong players and that the look of each position (10) does not reach.
    static constexpr int DeepThreeDepth = 12;
    static constexpr std::size_t DeepTableBytes = std::size_t{16} << 20;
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

namespace {

// One reviewer: an engine and a threat look of its own that follow the game forward from
// position to position, each position searched on one thread (or settings.threads).
class Reviewer {
  public:
    Reviewer(const ReviewSettings& settings, std::size_t hashBytes)
        : engine_(hashBytes, settings.seed), threatLook_(settings.boardSize, settings.rule) {
        engine_.setThreads(settings.threads);
        engine_.newGame(settings.boardSize, settings.rule);
    }

    // The position after the first k moves, searched; then what the position before it (as
    // the review saw it, `before`, none for the first) makes of it (see settle).
    void advanceTo(std::span<const Point> moves, std::size_t k) {
        for (; played_ < k; ++played_) {
            engine_.play(moves[played_]);
            threatLook_.play(moves[played_]);
        }
    }
    PositionAssessment look(const ReviewSettings& settings, const std::atomic<bool>* stop,
                            const std::function<void(const Progress&)>& progress) {
        return assess(engine_, settings.limits, stop, progress, threatLook_, settings.threatNodes);
    }
    ThreatLook& threatLook() { return threatLook_; }

  private:
    Engine engine_;
    ThreatLook threatLook_;
    std::size_t played_ = 0;
};

// What the search of position k (`now`, the reviewer's boards there) keeps from the position
// before it as the review saw it: the win of the side that just moved stands when the search
// of the next position does not reach its end.
// `threatLook` gives a threat look on the boards of position k, asked for only when needed.
void settle(PositionAssessment& now, const PositionAssessment& before, std::size_t k,
            std::span<const Point> moves, const std::function<ThreatLook&()>& threatLook,
            const ReviewSettings& settings, const std::atomic<bool>* stop) {
    if (k == 0) return;
    const Colour mover = k % 2 == 1 ? Colour::Black : Colour::White;
    // The winning side followed the engine's winning line.
    if (before.winner == mover && !now.winner && !now.decided && before.best &&
        *before.best == moves[k - 1]) {
        now.winner = before.winner;
        now.blackScore = before.blackScore;
    }
    // ... or another way: a threat that every answer loses to. Without this look a winning
    // move other than the engine's was marked as a missed win whenever the search of the next
    // position did not see the end of it.
    if (before.winner == mover && !now.winner && !now.decided && settings.threatNodes > 0 &&
        threatLook().lost(settings.threatNodes, stop)) {
        now.winner = mover;
        now.blackScore = sign(mover) * (MateScore - 100);
    }
}

// The positions searched side by side: the game cut into as many runs of positions as there are
// workers, each worker with a reviewer of its own that goes through its run in order (so that its
// table helps from each position to the next, as on one thread). The caller takes the positions
// in order and settles and judges them.
class SideBySide {
  public:
    SideBySide(std::span<const Point> moves, const ReviewSettings& settings,
               const std::atomic<bool>* stop, int workers)
        : moves_(moves),
          settings_(settings),
          stop_(stop),
          searched_(moves.size() + 1),
          shares_(static_cast<std::size_t>(workers)) {
        const std::size_t positions = searched_.size();
        const auto count = static_cast<std::size_t>(workers);
        for (std::size_t w = 0; w < count; ++w)
            threads_.emplace_back([this, w, from = w * positions / count,
                                   to = (w + 1) * positions / count] { run(w, from, to); });
    }
    ~SideBySide() {
        halt_ = true;
        for (std::thread& t : threads_) t.join();
    }
    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;

    // Position k as its worker's search saw it, once it has; none when the review stopped or a
    // worker failed (rethrown). Calls `progress` with the share of the positions searched now
    // and then meanwhile.
    std::optional<PositionAssessment> take(std::size_t k,
                                           const std::function<void(double)>& progress) {
        std::unique_lock lock(mutex_);
        while (!searched_[k] && !failure_) {
            // The workers search under a flag of their own, which also ends them when the
            // review ends for another reason: the review's flag is handed on to it here.
            if (stop_ && stop_->load(std::memory_order_relaxed)) {
                halt_ = true;
                return std::nullopt;
            }
            searchedOne_.wait_for(lock, std::chrono::milliseconds(10));
            if (progress && !searched_[k]) {
                double done = static_cast<double>(done_);
                for (const auto& share : shares_) done += share.load(std::memory_order_relaxed);
                progress(done / static_cast<double>(searched_.size()));
            }
        }
        if (failure_) std::rethrow_exception(failure_);
        return std::move(searched_[k]);
    }

  private:
    void run(std::size_t w, std::size_t from, std::size_t to) {
        try {
            Reviewer reviewer(settings_, settings_.hashBytes);
            auto& share = shares_[w];
            const std::function<void(const Progress&)> progress = [&share](const Progress& p) {
                share.store(std::clamp(p.fraction, 0.0, 1.0), std::memory_order_relaxed);
            };
            for (std::size_t k = from; k < to; ++k) {
                if (halt_) return;
                reviewer.advanceTo(moves_, k);
                PositionAssessment now = reviewer.look(settings_, &halt_, progress);
                if (halt_) return;
                {
                    const std::lock_guard lock(mutex_);
                    searched_[k] = std::move(now);
                    ++done_;
                    share.store(0.0, std::memory_order_relaxed);
                }
                searchedOne_.notify_all();
            }
        } catch (...) {
            {
                const std::lock_guard lock(mutex_);
                if (!failure_) failure_ = std::current_exception();
            }
            searchedOne_.notify_all();
        }
    }

    std::span<const Point> moves_;
    const ReviewSettings& settings_;
    const std::atomic<bool>* stop_;
    std::atomic<bool> halt_{false};
    std::mutex mutex_;
    std::condition_variable searchedOne_;
    std::vector<std::optional<PositionAssessment>> searched_;
    std::vector<std::atomic<double>> shares_;
    std::size_t done_ = 0;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

}  // namespace

GameReview reviewGame(std::span<const Point> moves, const ReviewSettings& settings,
                      const ReviewCallbacks& callbacks) {
    GameReview review;
    review.end = recordEnd(moves, settings.boardSize, settings.rule);
    // The moves that are judged: the game up to its end.
    if (review.end.stop != RecordStop::None)
        moves = moves.first(static_cast<std::size_t>(review.end.firstUnjudged - 1));
    if (review.end.stop == RecordStop::BoardSize) return review;

    const double positions = static_cast<double>(moves.size() + 1);
    auto stopped = [&callbacks] {
        return callbacks.stop && callbacks.stop->load(std::memory_order_relaxed);
    };
    // Positions 0..n as the review sees them; move k (1-based) is judged by positions k - 1 and
    // k once neither can change any more.
    std::vector<PositionAssessment> seen;
    seen.reserve(moves.size() + 1);
    std::size_t reported = 0;
    auto report = [&](std::size_t upTo) {
        for (; reported < upTo; ++reported) {
            if (stopped()) return;
            MoveJudgement judgement;
            judgement.number = static_cast<int>(reported) + 1;
            judgement.side = reported % 2 == 0 ? Colour::Black : Colour::White;
            judgement.move = moves[reported];
            judgement.before = seen[reported];
            judgement.after = seen[reported + 1];
            judgement.mark = judgeMove(judgement.side, judgement.move, judgement.before,
                                       judgement.after, settings.dubiousLoss);
            review.moves.push_back(std::move(judgement));
            if (callbacks.judged) callbacks.judged(review.moves.back());
        }
    };
    // Where a side is first seen to win by force, at position s, the game may have turned
    // earlier, where the searches of the positions did not reach the end of the win (a long win
    // by threats against a strong defence): looking back one of its turns at a time, with a
    // longer look than each position gets, the earliest position from which its win holds all
    // the way (its turn, and the opponent's after it) is where the opponent's mistake was.
    // A review held to a depth judges each position by that depth alone.
    const int turns = settings.limits.maxDepth > 0 ? 0 : std::max(settings.lookBackTurns, 0);
    std::vector<bool> lookedBack(moves.size() + 1, false);
    // The looks back search on an engine of their own, from the later position to the earlier
    // one, so that what the table learnt of the win nearer its end helps to see it from further.
    std::unique_ptr<Engine> backEngine;
    auto backSearch = [&](std::size_t start, std::size_t position) {
        if (!backEngine) backEngine = std::make_unique<Engine>(settings.hashBytes, settings.seed);
        if (backEngine->stones() != static_cast<int>(start) || start == 0 ||
            backEngine->moves() != std::vector<Point>(moves.begin(), moves.begin() + start)) {
            backEngine->newGame(settings.boardSize, settings.rule);
            for (std::size_t m = 0; m < start; ++m) backEngine->play(moves[m]);
        }
        while (backEngine->stones() > static_cast<int>(position)) backEngine->undo();
        return backEngine->search(Limits::nodeBudget(settings.lookBackSearchNodes), callbacks.stop);
    };
    auto lookBack = [&](std::size_t k) {
        if (turns == 0 || !seen[k].winner) return;
        const Colour winner = *seen[k].winner;
        std::size_t start = k;
        while (start > 0 && seen[start - 1].winner == winner) --start;
        if (start + 1 < k || lookedBack[start]) return;
        lookedBack[start] = true;
        const auto toMove = [](std::size_t p) {
            return p % 2 == 0 ? Colour::Black : Colour::White;
        };
        // j: a position with the winner to move; j + 1 follows its move.
        std::size_t j = toMove(start) == winner ? start : start + 1;
        const std::size_t from = j;
        for (int turn = 0; turn < turns && j >= 2; ++turn) {
            j -= 2;
            PositionAssessment& mine = seen[j];
            PositionAssessment& theirs = seen[j + 1];
            if (mine.decided || mine.winner || theirs.decided ||
                (theirs.winner && theirs.winner != winner) || stopped())
                return;
            // The win of the side to move: by threats, or as the longer search sees it.
            std::optional<Point> win = DeepLook(moves, j, settings.boardSize, settings.rule)
                                           .win(settings.lookBackThreatNodes, callbacks.stop);
            std::vector<Point> line;
            if (win) {
                line = {*win};
            } else {
                const SearchResult result = backSearch(from, j);
                if (stopped() || (result.score < MateBound && !result.forcedWin)) return;
                win = result.move;
                line = result.pv;
            }
            // The opponent's position after the winner's move in the game loses too.
            if (theirs.winner != winner && *win != moves[j] &&
                !DeepLook(moves, j + 1, settings.boardSize, settings.rule)
                     .lost(settings.lookBackThreatNodes, callbacks.stop) &&
                backSearch(from, j + 1).score > -MateBound)
                return;
            if (stopped()) return;
            const int score = sign(winner) * (MateScore - 100);
            mine.winner = winner;
            mine.blackScore = score;
            mine.best = *win;
            mine.line = std::move(line);
            if (theirs.winner != winner) {
                theirs.winner = winner;
                theirs.blackScore = score;
            }
            lookedBack[j] = true;
        }
    };
    // Position k joins the review: a forced win of the side that just moved was there before
    // its move, which leads to it, and the move before, the opponent's, is judged by that (a
    // win the search of the position saw only one move later).
    auto join = [&](PositionAssessment now) {
        const std::size_t k = seen.size();
        seen.push_back(std::move(now));
        if (k == 0) return;
        const Colour mover = k % 2 == 1 ? Colour::Black : Colour::White;
        PositionAssessment& before = seen[k - 1];
        if (seen[k].winner == mover && !before.winner && !before.decided) {
            before.winner = mover;
            before.blackScore = seen[k].blackScore;
        }
        lookBack(k);
        // Positions from k - 1 - 2 * turns on may still change: the moves before them are final.
        const std::size_t settled = 1 + 2 * static_cast<std::size_t>(turns);
        if (k > settled) report(k - settled);
    };

    const int workers = std::max(settings.workers, 1);
    if (workers == 1) {
        // On the calling thread: one reviewer through every position.
        Reviewer reviewer(settings, settings.hashBytes);
        PositionAssessment before;
        for (std::size_t k = 0; k <= moves.size(); ++k) {
            if (stopped()) return review;
            std::function<void(const Progress&)> searchProgress;
            if (callbacks.progress)
                searchProgress = [&callbacks, k, positions](const Progress& p) {
                    callbacks.progress((static_cast<double>(k) + std::clamp(p.fraction, 0.0, 1.0)) /
                                       positions);
                };
            reviewer.advanceTo(moves, k);
            PositionAssessment now = reviewer.look(settings, callbacks.stop, searchProgress);
            // A search cut short judges nothing.
            if (stopped()) return review;
            settle(
                now, before, k, moves,
                [&reviewer]() -> ThreatLook& { return reviewer.threatLook(); }, settings,
                callbacks.stop);
            if (stopped()) return review;
            if (callbacks.progress) callbacks.progress(static_cast<double>(k + 1) / positions);
            before = now;
            join(std::move(now));
        }
    } else {
        SideBySide side(moves, settings, callbacks.stop, workers);
        double shown = 0;
        const std::function<void(double)> progress = [&](double share) {
            if (!callbacks.progress || share <= shown) return;
            shown = share;
            callbacks.progress(share);
        };
        PositionAssessment before;
        for (std::size_t k = 0; k <= moves.size(); ++k) {
            std::optional<PositionAssessment> now = side.take(k, progress);
            if (!now || stopped()) return review;
            // A threat look of its own on the boards of position k, only where it is asked.
            std::optional<ThreatLook> look;
            const auto lookHere = [&]() -> ThreatLook& {
                if (!look) {
                    look.emplace(settings.boardSize, settings.rule);
                    for (std::size_t m = 0; m < k; ++m) look->play(moves[m]);
                }
                return *look;
            };
            settle(*now, before, k, moves, lookHere, settings, callbacks.stop);
            if (stopped()) return review;
            progress(static_cast<double>(k + 1) / positions);
            before = *now;
            join(std::move(*now));
        }
    }
    report(moves.size());
    if (stopped()) return review;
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
