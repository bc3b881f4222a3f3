#include "tools/pbrain/master_player.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/master/engine.h"
#include "ai/master/game_setup.h"
#include "ai/master/opening_book.h"
#include "tools/pbrain/time_budget.h"

namespace lumora::pbrain {

namespace {

// The board sizes the master level plays.
constexpr int MinMasterBoardSize = 15;
constexpr int MaxMasterBoardSize = 20;
// A search score within this much of zero (the engine's units) counts as a balanced opening.
constexpr int Balanced = 50;

// The manager's time (`ms`, at least 1, stretching up to `mostMs`), its depth and node limits,
// if any, and the strength.
master::Limits limitsFor(const TimeBudget& budget, int ms, int mostMs, int strength) {
    master::Limits limits = master::Limits::timeBudget(std::max(ms, 1), mostMs);
    limits.maxDepth = budget.maxDepth;
    limits.maxNodes = budget.maxNodes;
    limits.strength = budget.strength.value_or(strength);
    return limits;
}

// What is left of `ms` since the manager's request came.
int timeLeft(const TimeBudget& budget, int ms) {
    if (budget.received == std::chrono::steady_clock::time_point()) return ms;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - budget.received);
    return ms - static_cast<int>(std::min<std::int64_t>(spent.count(), ms));
}

// The engine's answer within `ms` (stretching up to `mostMs`) at `strength` from the manager's
// request: a search, or when no time is left for one, the move the search would start from.
master::SearchResult think(master::Engine& engine, const TimeBudget& budget, int ms, int mostMs,
                           int strength) {
    const int left = timeLeft(budget, ms);
    if (left <= 0) return engine.quickMove();
    return engine.search(limitsFor(budget, left, timeLeft(budget, std::max(ms, mostMs)), strength),
                         budget.stop, {}, budget.listener);
}

// Empty cells within two steps of a stone of the engine's board.
std::vector<Point> cellsNearStones(const master::Engine& engine) {
    const int n = engine.size();
    std::vector<Point> cells;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (engine.stoneAt({x, y})) continue;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    near = nx >= 0 && nx < n && ny >= 0 && ny < n && engine.stoneAt({nx, ny});
                }
            if (near) cells.push_back({x, y});
        }
    return cells;
}

}  // namespace

MasterPlayer::MasterPlayer(std::uint64_t seed, master::Evaluation evaluation, int threads,
                           int strength, master::SearchParams params)
    : seed_(seed),
      evaluation_(evaluation),
      strength_(strength),
      params_(params),
      random_(seed),
      defaultThreads_(std::clamp(threads, 1, master::MaxSearchThreads)) {
    // The line-shape tables of every rule, the renju book and the engine are made now, while the
    // manager waits for the brain to start, and not in the time of the first move; so what the
    // program takes before its first answer is all there. A larger search table waits for the
    // first move, when the manager has said how much memory it may have.
    for (const Rule rule : AllRules) master::prepareRule(rule);
    master::renjuBook();
    engine_ = std::make_unique<master::Engine>(tableBytes_, seed_);
    engine_->setEvaluation(evaluation_);
    engine_->setSearchParams(params_);
    engine_->setThreads(defaultThreads_);
}

MasterPlayer::~MasterPlayer() = default;

std::size_t MasterPlayer::threadBytes(int threads) const {
    return master::Engine::threadBytes(threads > 0 ? threads : defaultThreads_);
}

bool MasterPlayer::supports(int size, Rule /*rule*/) const {
    return size >= MinMasterBoardSize && size <= MaxMasterBoardSize;
}

master::Engine& MasterPlayer::engine(const TimeBudget& budget) {
    if (budget.tableBytes != tableBytes_) {
        engine_.reset();  // the old table goes before the new one is taken
        tableBytes_ = budget.tableBytes;
        engine_ = std::make_unique<master::Engine>(tableBytes_, seed_);
        engine_->setEvaluation(evaluation_);
        engine_->setSearchParams(params_);
    }
    engine_->setThreads(budget.threads > 0 ? budget.threads : defaultThreads_);
    return *engine_;
}

std::uint64_t MasterPlayer::tableClears() const {
    return engine_->tableClears();
}

bool MasterPlayer::setUp(master::Engine& engine, const BrainPosition& position,
                         const std::vector<Point>& order) {
    // The engine's keys do not tell sizes or rules apart: a change of either empties the table.
    if (engine.size() != position.size() || engine.rule() != position.rule())
        engine.newGame(position.size(), position.rule());
    return master::playInOrder(engine, order);
}

bool MasterPlayer::loadForBrain(master::Engine& engine, const BrainPosition& position) {
    std::vector<Point> own;
    std::vector<Point> other;
    for (const Stone& s : position.stones())
        (s.owner == Owner::Brain ? own : other).push_back(s.at);
    // The brain is to move, so the opponent moved last: either both have as many stones (the
    // brain opened) or the opponent one more.
    if (other.size() != own.size() && other.size() != own.size() + 1) return false;
    const std::vector<Point>& black = other.size() == own.size() ? own : other;
    const std::vector<Point>& white = other.size() == own.size() ? other : own;
    const auto order = master::playingOrder(black, white);
    return order && setUp(engine, position, *order);
}

void MasterPlayer::loadInOrder(master::Engine& engine, const BrainPosition& position) {
    std::vector<Point> order;
    for (const Stone& s : position.stones()) order.push_back(s.at);
    setUp(engine, position, order);
}

Point MasterPlayer::chooseMove(const BrainPosition& position, const TimeBudget& budget) {
    master::Engine& e = engine(budget);
    if (!loadForBrain(e, position)) return lineLengthChoice(position);
    // The book is full strength's knowledge: a weaker engine finds its own first stones.
    const int strength = budget.strength.value_or(strength_);
    if (const auto move =
            strength >= master::FullStrength ? master::renjuBookMove(e) : std::nullopt) {
        lastDepth_ = 0;
        return *move;
    }
    const master::SearchResult result = think(e, budget, budget.moveMs, budget.maxMs, strength);
    lastDepth_ = result.depth;
    const Point move = result.move;
    return position.isEmpty(move) ? move : lineLengthChoice(position);
}

std::optional<master::BestLines> MasterPlayer::analyse(const BrainPosition& position, int lines,
                                                       const TimeBudget& budget) {
    master::Engine& e = engine(budget);
    master::BestLines analysis;
    // A position the engine cannot take (the game is over, or the sides did not take turns) gets
    // the plain choice, unsearched.
    if (!loadForBrain(e, position)) {
        const Point p = lineLengthChoice(position);
        analysis.lines.push_back({p, 0, 0, {p}});
        return analysis;
    }
    const int left = timeLeft(budget, budget.moveMs);
    // The analysis boards ask for the engine's own judgement: full strength.
    const master::Limits limits =
        limitsFor(budget, std::max(left, 1), std::max(left, 1), master::FullStrength);
    static const master::SearchListener none;
    analysis = e.analyse(limits, lines, budget.stop, budget.listener ? *budget.listener : none);
    lastDepth_ = analysis.depth;
    return analysis;
}

void MasterPlayer::clearTables() {
    // The engine forgets its tables at a new game; the board is set up again at the next
    // question, as after any new game.
    engine_->newGame(engine_->size(), engine_->rule());
}

Swap2Answer MasterPlayer::swap2(const BrainPosition& position, const TimeBudget& budget) {
    master::Engine& e = engine(budget);
    Swap2Answer answer;
    answer.kind = Swap2Answer::Kind::Stones;
    const std::size_t stones = position.stones().size();

    if (stones == 0) {
        // Three stones around the centre whose position is the most even for white to move;
        // one of the most even at random, so that the same opening does not come every game.
        const int c = position.size() / 2;
        std::vector<std::vector<Point>> best;
        int bestValue = 0;
        for (const Point w : {Point{1, 0}, Point{1, 1}, Point{2, 0}, Point{2, 1}, Point{2, 2}})
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const Point b{dx, dy};
                    if (b == Point{0, 0} || b == w) continue;
                    const std::vector<Point> three = {
                        {c, c}, {c + w.x, c + w.y}, {c + b.x, c + b.y}};
                    setUp(e, position, three);
                    const int value = std::abs(e.evaluate());
                    if (best.empty() || value < bestValue) {
                        best.clear();
                        bestValue = value;
                    }
                    if (value == bestValue) best.push_back(three);
                }
        answer.stones = best[random_() % best.size()];
        return answer;
    }

    // White is to move after three and after five stones.
    loadInOrder(e, position);
    const int ms = stones == 3 ? budget.moveMs / 2 : budget.moveMs;
    const master::SearchResult result =
        think(e, budget, ms, ms, budget.strength.value_or(strength_));
    const Point move = result.move;
    const bool whiteAhead = result.forcedWin || result.score > Balanced;
    const bool blackAhead = result.score < -Balanced;

    if (stones == 5 || whiteAhead || blackAhead) {
        if (!whiteAhead && (blackAhead || result.score < 0)) {
            answer.kind = Swap2Answer::Kind::Swap;
        } else {
            answer.stones = {move};
        }
        return answer;
    }

    // Even after three stones: white's best answer, then the black stone that leaves the
    // position most even, and the opponent chooses the colour.
    e.play(move);
    Point fifth{-1, -1};
    int fifthValue = 0;
    for (const Point p : cellsNearStones(e)) {
        e.play(p);
        const int value = std::abs(e.evaluate());
        e.undo();
        if (fifth.x < 0 || value < fifthValue) {
            fifth = p;
            fifthValue = value;
        }
    }
    if (fifth.x < 0) {
        answer.stones = {move};
        return answer;
    }
    answer.stones = {move, fifth};
    return answer;
}

}  // namespace lumora::pbrain
