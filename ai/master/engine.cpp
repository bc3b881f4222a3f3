#include "ai/master/engine.h"

#include <algorithm>

#include "ai/master/patterns.h"
#include "ai/master/position.h"
#include "ai/master/searcher.h"

namespace lumora::master {

Engine::Engine(std::size_t hashBytes, std::uint64_t seed)
    : position_(std::make_unique<Position>()),
      searcher_(std::make_unique<Searcher>(*position_, hashBytes, seed)) {
    moves_.reserve(MaxEngineStones);
    position_->setEvaluation(Evaluation::Standard);
    newGame(15, Rule::Lumora);
}

Engine::~Engine() = default;

void Engine::newGame(int size, Rule rule) {
    position_->reset(size, rule);
    searcher_->clear();
    ++tableClears_;
    moves_.clear();
    outcome_ = Outcome::None;
}

int Engine::size() const {
    return position_->size();
}
Rule Engine::rule() const {
    return position_->rule();
}
int Engine::stones() const {
    return position_->stones();
}
Colour Engine::sideToMove() const {
    return position_->side();
}
const std::vector<Point>& Engine::moves() const {
    return moves_;
}
Engine::Outcome Engine::outcome() const {
    return outcome_;
}
int Engine::evaluate() const {
    return searcher_->evaluate();
}
void Engine::setSeed(std::uint64_t seed) {
    searcher_->setSeed(seed);
}
void Engine::setThreads(int threads) {
    searcher_->setThreads(threads);
}
int Engine::threads() const {
    return searcher_->threads();
}
std::size_t Engine::threadBytes(int threads) {
    return static_cast<std::size_t>(std::clamp(threads, 1, MaxSearchThreads) - 1) *
           Searcher::helperBytes();
}
void Engine::setEvaluation(Evaluation evaluation) {
    position_->setEvaluation(evaluation);
}
Evaluation Engine::evaluation() const {
    return position_->evaluation();
}
void Engine::setSearchParams(const SearchParams& params) {
    searcher_->searchParams() = params;
}
const SearchParams& Engine::searchParams() const {
    return searcher_->searchParams();
}
std::size_t Engine::tableBytes() const {
    return searcher_->tableBytes();
}

void prepareRule(Rule rule) {
    (void)shapeTable(rule);
    // The first board set up also builds the tables that turn line shapes into values.
    std::make_unique<Position>()->reset(MinEngineBoardSize, rule);
}

std::optional<Colour> Engine::stoneAt(Point p) const {
    if (!position_->onBoard(p.x, p.y)) return std::nullopt;
    const int i = Position::index(p.x, p.y);
    if (position_->empty(i)) return std::nullopt;
    return static_cast<Colour>(position_->cell(i));
}

bool Engine::play(Point p) {
    if (outcome_ != Outcome::None || !position_->onBoard(p.x, p.y)) return false;
    const int i = Position::index(p.x, p.y);
    if (!position_->empty(i)) return false;
    const Colour mover = position_->side();
    const bool forbidden = mover == Colour::Black && position_->foul(i) != Foul::None;
    position_->play(i);
    moves_.push_back(p);
    const auto winFor = [](Colour c) {
        return c == Colour::Black ? Outcome::FirstWins : Outcome::SecondWins;
    };
    const LineResult line = position_->lineResult(i);
    const bool full = position_->empties() == 0;
    if (position_->rule() == Rule::Lumora && full)
        outcome_ = Outcome::Draw;  // the stone that fills the board draws, whatever it makes
    else if (line == LineResult::Loses || forbidden)
        outcome_ = winFor(other(mover));
    else if (line == LineResult::Wins)
        outcome_ = winFor(mover);
    else if (full)
        outcome_ = Outcome::Draw;
    return true;
}

Foul Engine::foulAt(Point p) {
    if (!position_->onBoard(p.x, p.y)) return Foul::None;
    return position_->foul(Position::index(p.x, p.y));
}

bool Engine::undo() {
    if (moves_.empty()) return false;
    position_->undo();
    moves_.pop_back();
    outcome_ = Outcome::None;  // stones are only placed while the game goes on
    return true;
}

SearchResult Engine::search(const Limits& limits, const std::atomic<bool>* stop,
                            const std::function<void(const Progress&)>& progress,
                            const SearchListener* listener) {
    return searcher_->run(limits, stop, progress, listener);
}

BestLines Engine::analyse(const Limits& limits, int lines, const std::atomic<bool>* stop,
                          const SearchListener& listener) {
    return searcher_->analyse(limits, lines, stop, &listener);
}

SearchResult Engine::quickMove() {
    return searcher_->quick();
}

}  // namespace lumora::master
