#include "tools/pbrain/brain.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "lumora/version.h"
#include "tools/pbrain/command_words.h"
#include "tools/pbrain/search_report.h"

namespace lumora::pbrain {

namespace {

// The most threads INFO thread_num can ask for.
constexpr std::int64_t ThreadNumLimit = 1024;

// The empty cell nearest the centre, the first in column-then-row order among equals.
Point nearestCentre(const BrainPosition& position) {
    const int n = position.size();
    Point best{-1, -1};
    int bestDistance = 0;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            if (!position.isEmpty({x, y})) continue;
            const int distance =
                (2 * x - (n - 1)) * (2 * x - (n - 1)) + (2 * y - (n - 1)) * (2 * y - (n - 1));
            if (best.x < 0 || distance < bestDistance) {
                best = {x, y};
                bestDistance = distance;
            }
        }
    return best;
}

}  // namespace

Swap2Answer BrainPlayer::swap2(const BrainPosition&, const TimeBudget&) {
    Swap2Answer answer;
    answer.reason = "swap2 is not played by " + name() + "; the master level plays it";
    return answer;
}

// clang-format off
const Brain::Command Brain::Commands[] = {
    {"START",      &Brain::onStart},
    {"RECTSTART",  &Brain::onRectStart},
    {"RESTART",    &Brain::onRestart},
    {"BEGIN",      &Brain::onBegin},
    {"TURN",       &Brain::onTurn},
    {"PLAY",       &Brain::onPlay},
    {"TAKEBACK",   &Brain::onTakeback},
    {"BOARD",      &Brain::onBoard},
    {"SWAP2BOARD", &Brain::onSwap2Board},
    {"DONE",       &Brain::onDone},
    {"INFO",       &Brain::onInfo},
    {"ABOUT",      &Brain::onAbout},
    {"END",        &Brain::onEnd},
    {"YXBOARD",      &Brain::onYxBoard},
    {"YXNBEST",      &Brain::onYxNbest},
    {"YXSTOP",       &Brain::onYxStop},
    {"YXSHOWFORBID", &Brain::onYxShowForbid},
    {"YXHASHCLEAR",  &Brain::onYxHashClear},
    {"YXSHOWINFO",   &Brain::onYxShowInfo},
};

// The commands that come while the brain thinks. A manager sends no other command before the
// brain's answer; should one come, it waits its turn like any other line. A command that wants
// the answer now without ending the session (YXSTOP) is an entry of Interrupt::StopSearch, with
// its handler among the commands above.
const Brain::InterruptingCommand Brain::InterruptingCommands[] = {
    {"END",    Interrupt::EndSession},
    {"YXSTOP", Interrupt::StopSearch},
};
// clang-format on

Brain::Brain(BrainPlayer& player) : player_(player) {}

void Brain::run(std::istream& in, std::ostream& out) {
    InputQueue input(in, &Brain::interruptOf);
    stop_ = &input.stopFlag();
    live_ = &out;
    InputLine line;
    Replies replies;
    while (!ended_ && input.next(line)) {
        replies.clear();
        handleInput(line, replies);
        for (const std::string& reply : replies) out << reply << '\n';
        out.flush();
    }
    stop_ = nullptr;
    live_ = nullptr;
}

void Brain::say(Replies& replies, const std::string& line) {
    if (!live_) {
        replies.push_back(line);
        return;
    }
    for (const std::string& reply : replies) *live_ << reply << '\n';
    replies.clear();
    *live_ << line << '\n';
    live_->flush();
}

Interrupt Brain::interruptOf(std::string_view line) {
    line = trim(line);
    const std::string word = commandWord(line.substr(0, line.find_first_of(" \t")));
    for (const InterruptingCommand& command : InterruptingCommands)
        if (command.word == word) return command.interrupt;
    return Interrupt::None;
}

TimeBudget Brain::budget() const {
    const int threads =
        static_cast<int>(std::clamp<std::int64_t>(time_.threads, 0, ThreadNumLimit));
    TimeSettings settings = time_;
    if (!incrementTold_) settings.incrementMs = foundIncrementMs_;
    const GameStage stage{position_.emptyCells(), static_cast<int>(position_.stones().size())};
    TimeBudget budget = budgetFor(settings, stage, programBytes_, player_.threadBytes(threads));
    budget.stop = stop_;
    budget.received = received_;
    budget.strength = strength_;
    return budget;
}

void Brain::handleInput(const InputLine& line, Replies& replies) {
    received_ = line.received;
    if (!line.tooLong) {
        handleCommand(line.text, replies);
        return;
    }
    if (inBlock()) {
        if (block_.error.empty()) {
            ++block_.lineNumber;
            blockFault("line too long");
        }
        return;
    }
    replies.push_back("ERROR line too long");
}

void Brain::handleLine(std::string_view line, Replies& replies) {
    received_ = std::chrono::steady_clock::now();
    handleCommand(line, replies);
}

void Brain::handleCommand(std::string_view line, Replies& replies) {
    line = trim(line);
    if (inBlock()) {
        handleBlockLine(line, replies);
        return;
    }
    // A blank line is no command; answering it would be taken as the reply to the next one.
    if (line.empty()) return;
    const std::size_t space = line.find_first_of(" \t");
    // In any case: Yixin-Board sends its commands in small letters.
    const std::string word = commandWord(line.substr(0, space));
    const std::string_view args =
        space == std::string_view::npos ? std::string_view() : trim(line.substr(space));
    for (const Command& command : Commands)
        if (command.word == word) return (this->*command.handler)(args, replies);
    replies.push_back("UNKNOWN command not understood");
}

bool Brain::noArguments(std::string_view word, std::string_view args, Replies& replies) {
    if (args.empty()) return true;
    replies.push_back("ERROR " + std::string(word) + " takes no argument");
    return false;
}

// --- Games and sizes ---

std::string Brain::sizeRange() const {
    int low = 0;
    int high = 0;
    for (int n = MinBrainBoardSize; n <= MaxBrainBoardSize; ++n)
        for (const Rule rule : AllRules)
            if (player_.supports(n, rule)) {
                if (low == 0) low = n;
                high = n;
            }
    if (low == 0) return "";
    return low == high ? std::to_string(low) : std::to_string(low) + " to " + std::to_string(high);
}

void Brain::dropGame(std::string reason, std::string_view error, Replies& replies) {
    deadReason_ = std::move(reason);
    position_.clear(position_.size());
    replies.push_back("ERROR " + std::string(error));
}

void Brain::noteAnswerTime() {
    if (time_.matchMs <= 0 || !time_.leftMs) return;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - received_)
                           .count();
    clockAfterAnswer_ = *time_.leftMs - spent;
}

void Brain::noteTimeLeft(std::int64_t leftMs) {
    if (!clockAfterAnswer_) return;
    // What the clock gained since the brain's last answer, to the nearest 10 ms (the manager
    // counts a little more than the brain does). A new game's clock is no gain: START and
    // RESTART forget the answer, and a gain of more than a minute is none either.
    const std::int64_t gain = leftMs - *clockAfterAnswer_;
    clockAfterAnswer_.reset();
    constexpr std::int64_t LargestIncrement = 60000;
    if (gain >= 0 && gain <= LargestIncrement) foundIncrementMs_ = (gain + 5) / 10 * 10;
}

void Brain::startGame(int size, std::string_view refusal, Replies& replies) {
    clockAfterAnswer_.reset();
    bool playable = false;
    if (size >= MinBrainBoardSize && size <= MaxBrainBoardSize)
        for (const Rule rule : AllRules) playable = playable || player_.supports(size, rule);
    if (!playable)
        return dropGame("START " + std::to_string(size) + " was refused", refusal, replies);
    deadReason_.clear();
    position_.clear(size);
    replies.push_back("OK");
}

void Brain::onStart(std::string_view args, Replies& replies) {
    // "START 15 15", as Yixin-Board sends it, is START 15; another rectangle is refused.
    const auto sides = parseInts(args, 2, ' ');
    if (sides && (*sides)[0] != (*sides)[1])
        return dropGame("START " + std::string(args) + " was refused",
                        "unsupported size, only square boards are supported", replies);
    const auto size = sides ? std::optional<int>((*sides)[0]) : parseInt(args);
    if (!size) return dropGame("START was malformed", "malformed size, expected START 15", replies);
    const std::string range = sizeRange();
    const bool one = range.find(' ') == std::string::npos;
    startGame(*size, "unsupported size, only " + range + (one ? " is supported" : " are supported"),
              replies);
}

void Brain::onRectStart(std::string_view args, Replies& replies) {
    const auto size = parseInts(args, 2);
    if (!size)
        return dropGame("RECTSTART was malformed", "malformed size, expected RECTSTART 15,15",
                        replies);
    const std::string range = sizeRange();
    const std::size_t to = range.find(" to ");
    const std::string refusal =
        to == std::string::npos ? "unsupported size, only " + range + "," + range + " is supported"
                                : "unsupported size, only square boards " + range.substr(0, to) +
                                      "," + range.substr(0, to) + " to " + range.substr(to + 4) +
                                      "," + range.substr(to + 4) + " are supported";
    // A rectangle is never played; a square one is a START.
    startGame((*size)[0] == (*size)[1] ? (*size)[0] : 0, refusal, replies);
    if (!gameLive()) deadReason_ = "RECTSTART " + std::string(args) + " was refused";
}

void Brain::onRestart(std::string_view args, Replies& replies) {
    if (!noArguments("RESTART", args, replies)) return;
    if (!readyToPlay(replies)) return;
    position_.clear(position_.size());
    clockAfterAnswer_.reset();
    replies.push_back("OK");
}

bool Brain::readyToPlay(Replies& replies) const {
    if (!gameLive()) {
        const std::string range = sizeRange();
        replies.push_back(
            "ERROR no game: " + deadReason_ + "; send START " +
            (range.find(' ') == std::string::npos ? range : "with a size from " + range));
        return false;
    }
    if (!rule_ || !playsRule(*rule_)) {
        replies.push_back("ERROR rule " + ruleCode_ + " is not supported: this brain plays " +
                          gomocupRules());
        return false;
    }
    if (!player_.supports(position_.size(), *rule_)) {
        replies.push_back("ERROR " + player_.name() + " does not play " + ruleName(*rule_) +
                          " on " + std::to_string(position_.size()) + " x " +
                          std::to_string(position_.size()));
        return false;
    }
    return true;
}

// --- Moves ---

void Brain::tellMemoryShortfall(Replies& replies) {
    const std::size_t least = leastMemory(programBytes_, player_.leastTableBytes());
    const std::int64_t limit = time_.maxMemory;
    if (limit <= 0 || static_cast<std::uint64_t>(limit) >= least || limit == memoryToldFor_) return;
    memoryToldFor_ = limit;
    replies.push_back("MESSAGE max_memory " + std::to_string(limit) + " is less than the " +
                      std::to_string(least) + " bytes " + player_.name() +
                      " needs; it plays on in as little as it can");
}

void Brain::replyWithMove(Replies& replies) {
    if (position_.full()) {
        replies.push_back("ERROR no empty cell left");
        return;
    }
    tellMemoryShortfall(replies);
    TimeBudget asked = budget();
    const SearchReport report(
        showDetail_, [&](const std::string& line) { say(replies, line); }, received_);
    asked.listener = report.listener();
    placeReply(player_.chooseMove(position_, asked), replies);
}

void Brain::placeReply(Point move, Replies& replies) {
    if (!position_.isEmpty(move)) {
        // The players always name an empty cell; should one ever not, the brain still must not
        // play on a stone, so it takes the empty cell nearest the centre instead.
        move = nearestCentre(position_);
        replies.push_back("DEBUG search gave no empty cell, playing the one nearest the centre");
    }
    position_.place(move, Owner::Brain);
    replies.push_back(moveText(move));
    noteAnswerTime();
}

void Brain::onBegin(std::string_view args, Replies& replies) {
    if (!noArguments("BEGIN", args, replies)) return;
    if (!readyToPlay(replies)) return;
    replyWithMove(replies);
}

std::optional<Point> Brain::placeableMove(std::string_view word, std::string_view args,
                                          Replies& replies) {
    const auto move = parsePoint(args);
    if (!move) {
        replies.push_back("ERROR malformed move, expected " + std::string(word) + " x,y");
        return std::nullopt;
    }
    if (!readyToPlay(replies)) return std::nullopt;
    if (!position_.onBoard(*move)) {
        replies.push_back("ERROR move outside the board");
        return std::nullopt;
    }
    if (position_.at(*move)) {
        replies.push_back("ERROR cell already taken");
        return std::nullopt;
    }
    return move;
}

void Brain::onTurn(std::string_view args, Replies& replies) {
    const auto move = placeableMove("TURN", args, replies);
    if (!move) return;
    // A stone on the last empty cell would leave the brain nothing to answer with.
    if (position_.emptyCells() <= 1) {
        replies.push_back("ERROR no empty cell left");
        return;
    }
    position_.place(*move, Owner::Opponent);
    replyWithMove(replies);
}

void Brain::onPlay(std::string_view args, Replies& replies) {
    const auto move = placeableMove("PLAY", args, replies);
    if (!move) return;
    // The manager chose the brain's move: it is placed as the brain's and echoed.
    position_.place(*move, Owner::Brain);
    replies.push_back(moveText(*move));
}

void Brain::onTakeback(std::string_view args, Replies& replies) {
    const auto move = parsePoint(args);
    if (!move) {
        replies.push_back("ERROR malformed move, expected TAKEBACK x,y");
        return;
    }
    if (!position_.onBoard(*move)) {
        replies.push_back("ERROR move outside the board");
        return;
    }
    if (!position_.remove(*move)) {
        replies.push_back("ERROR no stone on that cell");
        return;
    }
    replies.push_back("OK");
}

// --- Settings and the rest ---

void Brain::onInfo(std::string_view args, Replies&) {
    // INFO has no reply, not even for a malformed or unknown setting, since a manager would read
    // any reply as the answer to its next command.
    const std::size_t space = args.find_first_of(" \t");
    const std::string_view key = args.substr(0, space);
    const std::string_view value =
        space == std::string_view::npos ? std::string_view() : trim(args.substr(space));
    const auto number = parseInt<std::int64_t>(value);
    if (key == "rule") {
        ruleNumber_ = number ? std::optional<long long>(*number) : std::nullopt;
        ruleCode_ = value.empty() ? "(missing)" : std::string(value.substr(0, 32));
        if (!number) ruleNumber_ = -1;  // no rule any brain plays
        applyRule();
    } else if (!number) {
        return;
    } else if (key == "timeout_turn") {
        time_.turnMs = *number;
    } else if (key == "timeout_match") {
        time_.matchMs = *number;
    } else if (key == "time_left") {
        noteTimeLeft(*number);
        time_.leftMs = *number;
    } else if (key == "time_increment") {
        time_.incrementMs = *number;
        incrementTold_ = true;
    } else if (key == "max_memory") {
        time_.maxMemory = *number;
    } else if (key == "max_depth") {
        time_.maxDepth = *number;
    } else if (key == "max_node") {
        time_.maxNodes = *number;
    } else if (key == "thread_num") {
        time_.threads = *number;
    } else if (key == "hash_size") {
        time_.hashKb = *number;
    } else if (key == "show_detail") {
        showDetail_ = static_cast<int>(*number & (ShowRealtime | ShowLines));
    } else if (key == "strength") {
        // As Rapfi reads it: 0 to 100, 100 full strength; beyond the range, its nearest end.
        strength_ = static_cast<int>(std::clamp<std::int64_t>(*number, 0, 100));
    }
}

void Brain::applyRule() {
    if (!ruleNumber_) return;
    rule_ = *ruleNumber_ == 2 && yixinDialect_ ? std::optional<Rule>(Rule::Renju)
                                               : ruleFromGomocup(*ruleNumber_);
    if (rule_) position_.setRule(*rule_);
}

void Brain::noteYixinDialect() {
    if (std::exchange(yixinDialect_, true)) return;
    applyRule();
}

bool Brain::playsRule(Rule rule) const {
    for (int n = MinBrainBoardSize; n <= MaxBrainBoardSize; ++n)
        if (player_.supports(n, rule)) return true;
    return false;
}

std::string Brain::gomocupRules() const {
    std::vector<std::string> rules;
    if (playsRule(Rule::Freestyle)) rules.push_back("rule 0 (five or more wins)");
    if (playsRule(Rule::ExactFive)) rules.push_back("rule 1 (exactly five wins)");
    if (playsRule(Rule::Renju)) rules.push_back("rule 4 (renju)");
    std::string text;
    for (std::size_t i = 0; i < rules.size(); ++i)
        text += (i == 0 ? "" : i + 1 == rules.size() ? " and " : ", ") + rules[i];
    return text.empty() ? "no Gomocup rule" : text;
}

std::string Brain::aboutLine() const {
    std::string rules;
    const auto add = [&](Rule rule, const char* text) {
        if (playsRule(rule)) rules += (rules.empty() ? "" : ", ") + std::string(text);
    };
    add(Rule::Freestyle, "0 freestyle");
    add(Rule::ExactFive, "1 exact five");
    add(Rule::Renju, "4 renju");
    add(Rule::Lumora, "default Lumora (six or more loses)");
    std::string sizes = sizeRange();
    if (const std::size_t to = sizes.find(" to "); to != std::string::npos)
        sizes.replace(to, 4, "-");
    return "name=\"" + player_.name() + "\", version=\"" + std::string(ShortVersion) +
           "\", author=\"The Lumora developers\", country=\"CN\", rules=\"" + rules +
           "\", sizes=\"" + sizes + "\"";
}

void Brain::onAbout(std::string_view args, Replies& replies) {
    if (!noArguments("ABOUT", args, replies)) return;
    replies.push_back(aboutLine());
}

void Brain::onEnd(std::string_view, Replies&) {
    ended_ = true;
}

// --- Yixin-Board's commands ---

void Brain::onYxBoard(std::string_view args, Replies& replies) {
    if (!noArguments("YXBOARD", args, replies)) return;
    noteYixinDialect();
    openBlock(BlockKind::YxBoard);
}

void Brain::onYxNbest(std::string_view args, Replies& replies) {
    noteYixinDialect();
    const auto lines = parseInt(args);
    if (!lines || *lines < 1) {
        replies.push_back("ERROR malformed count, expected YXNBEST n (n from 1)");
        return;
    }
    if (!readyToPlay(replies)) return;
    if (position_.full()) {
        replies.push_back("ERROR no empty cell left");
        return;
    }
    tellMemoryShortfall(replies);
    const int count = std::min<int>(*lines, master::MaxAnalysisLines);
    TimeBudget asked = budget();
    const SearchReport report(
        showDetail_, [&](const std::string& line) { say(replies, line); }, received_, count);
    asked.listener = report.listener();
    const auto analysis = player_.analyse(position_, count, asked);
    if (!analysis || analysis->lines.empty()) {
        replies.push_back("ERROR YXNBEST is not played by " + player_.name() +
                          "; the master level plays it");
        return;
    }
    // Every line once more, as the search ended, then the best move as the answer: as INFO
    // blocks where show_detail asks for them (Yixin-Board, which does not, takes any line it does
    // not know for a move), and always as MESSAGE lines, which every board logs.
    const int shown = static_cast<int>(analysis->lines.size());
    for (int k = 0; k < shown; ++k) {
        if (showDetail_ & ShowLines)
            for (const std::string& line : infoBlock(*analysis, k, shown)) replies.push_back(line);
        replies.push_back(lineMessage(*analysis, k));
    }
    placeReply(analysis->lines.front().move, replies);
}

void Brain::onYxStop(std::string_view, Replies&) {
    // The search it stops has answered already (the reading thread set the stop flag when the
    // line came); idle, there is nothing to stop.
}

void Brain::onYxShowForbid(std::string_view args, Replies& replies) {
    if (!noArguments("YXSHOWFORBID", args, replies)) return;
    noteYixinDialect();
    // Black's forbidden cells when black is to move (the brain, which is to move, is black);
    // each as two digits of x and two of y, in the order of the protocol's points.
    std::string cells;
    if (gameLive() && position_.rule() == Rule::Renju &&
        position_.colourOf(Owner::Brain) == StoneColour::Black)
        for (int y = 0; y < position_.size(); ++y)
            for (int x = 0; x < position_.size(); ++x)
                if (position_.isEmpty({x, y}) && position_.losesAt({x, y}, Owner::Brain)) {
                    const auto two = [](int n) {
                        return std::string(n < 10 ? "0" : "") + std::to_string(n);
                    };
                    cells += two(x) + two(y);
                }
    replies.push_back("FORBID " + cells + ".");
}

void Brain::onYxHashClear(std::string_view args, Replies& replies) {
    if (!noArguments("YXHASHCLEAR", args, replies)) return;
    player_.clearTables();
}

void Brain::onYxShowInfo(std::string_view args, Replies& replies) {
    if (!noArguments("YXSHOWINFO", args, replies)) return;
    noteYixinDialect();
    replies.push_back("MESSAGE " + player_.name() + " " + std::string(ShortVersion));
    replies.push_back("MESSAGE INFO MAX_THREAD_NUM " + std::to_string(master::MaxSearchThreads));
    replies.push_back("MESSAGE INFO MAX_HASH_SIZE " + std::to_string(LargestHashSizeExponent));
}

}  // namespace lumora::pbrain
