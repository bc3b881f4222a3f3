// pbrain-lumora's session: the Gomoku tournament-manager text protocol on top of a computer
// player. One Brain is one conversation with a manager; the program, the tests and the fuzz
// target all drive the same class.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pbrain/input_queue.h"
#include "tools/pbrain/line_reader.h"
#include "tools/pbrain/player.h"
#include "tools/pbrain/position.h"
#include "tools/pbrain/time_budget.h"

namespace lumora::pbrain {

using Replies = std::vector<std::string>;

class Brain {
  public:
    // The player must outlive the session.
    explicit Brain(BrainPlayer& player);

    Brain(const Brain&) = delete;
    Brain& operator=(const Brain&) = delete;

    // Handles one command line (without its line end) and appends the reply lines, if any.
    void handleLine(std::string_view line, Replies& replies);
    // Same for a line that went past the length limit: it is refused as a whole.
    void handleInput(const InputLine& line, Replies& replies);

    // Reads commands until END or the end of the input; each reply line is written with an LF
    // and flushed at once. The input is read on a thread of its own, so that END, or the end of
    // the input, stops a search under way (see InputQueue); the commands are handled in turn.
    void run(std::istream& in, std::ostream& out);

    // What `line` does when it comes while the brain thinks: END ends the session, YXSTOP asks
    // for the answer now.
    static Interrupt interruptOf(std::string_view line);

    // END was received.
    bool ended() const { return ended_; }
    // A BOARD or SWAP2BOARD block is open (lines up to DONE are stones).
    bool inBlock() const { return block_.kind != BlockKind::None; }
    // A game is set up: false after a refused START or RECTSTART until one succeeds.
    bool gameLive() const { return deadReason_.empty(); }
    const BrainPosition& position() const { return position_; }
    const TimeSettings& timeSettings() const { return time_; }
    // The budget the next answer gets.
    TimeBudget budget() const;
    // What the program took before its first answer, which the manager's memory limit must leave
    // besides the search table (0 until told).
    void setProgramBytes(std::size_t bytes) { programBytes_ = bytes; }

  private:
    using Handler = void (Brain::*)(std::string_view args, Replies& replies);
    struct Command {
        std::string_view word;
        Handler handler;
    };
    static const Command Commands[];
    struct InterruptingCommand {
        std::string_view word;
        Interrupt interrupt;
    };
    static const InterruptingCommand InterruptingCommands[];

    // handleLine once received_ holds when the line came.
    void handleCommand(std::string_view line, Replies& replies);

    // One small function per command.
    void onStart(std::string_view args, Replies& replies);
    void onRectStart(std::string_view args, Replies& replies);
    void onRestart(std::string_view args, Replies& replies);
    void onBegin(std::string_view args, Replies& replies);
    void onTurn(std::string_view args, Replies& replies);
    void onPlay(std::string_view args, Replies& replies);
    void onTakeback(std::string_view args, Replies& replies);
    void onBoard(std::string_view args, Replies& replies);
    void onSwap2Board(std::string_view args, Replies& replies);
    void onDone(std::string_view args, Replies& replies);
    void onInfo(std::string_view args, Replies& replies);
    void onAbout(std::string_view args, Replies& replies);
    void onEnd(std::string_view args, Replies& replies);
    // Yixin-Board's commands, which the analysis boards built on Rapfi speak too.
    void onYxBoard(std::string_view args, Replies& replies);
    void onYxNbest(std::string_view args, Replies& replies);
    void onYxStop(std::string_view args, Replies& replies);
    void onYxShowForbid(std::string_view args, Replies& replies);
    void onYxHashClear(std::string_view args, Replies& replies);
    void onYxShowInfo(std::string_view args, Replies& replies);

    enum class BlockKind { None, Board, YxBoard, Swap2 };
    struct Block {
        BlockKind kind = BlockKind::None;
        std::uint64_t lineNumber = 0;  // counts up to the first fault only, so it never wraps
        std::string error;             // the first fault of the block
        std::vector<Stone> stones;     // BOARD field 3 stones have no owner yet: see finishBoard
        std::vector<bool> continuous;  // per stone: field 3
    };
    void openBlock(BlockKind kind);
    void handleBlockLine(std::string_view line, Replies& replies);
    // Keeps `reason` as the block's fault, told with the block's word and the current line.
    void blockFault(std::string_view reason);
    // The block's stones become the position; a BOARD block is answered with a move.
    void finishBoard(Replies& replies, bool answer);
    void finishSwap2(Replies& replies);

    bool noArguments(std::string_view word, std::string_view args, Replies& replies);
    // No game until the next START succeeds: `reason` is told at the next move request, `error`
    // now.
    void dropGame(std::string reason, std::string_view error, Replies& replies);
    // A new empty game of size n when the player takes it; otherwise the game is dropped.
    void startGame(int size, std::string_view refusal, Replies& replies);
    // Whether a move may be asked for now; appends the ERROR that says why not.
    bool readyToPlay(Replies& replies) const;
    // The x,y of a TURN or PLAY (`word`) when a game is ready and the cell is an empty one of the
    // board; otherwise nothing, with the ERROR that says why appended.
    std::optional<Point> placeableMove(std::string_view word, std::string_view args,
                                       Replies& replies);
    // The player's move placed as the brain's stone and appended as "x,y".
    void replyWithMove(Replies& replies);
    // The brain's stone on `move` (the player's choice, or the empty cell nearest the centre
    // should the player ever name no empty cell) and its "x,y" reply.
    void placeReply(Point move, Replies& replies);
    // A line said while the brain thinks: written at once when the session runs on a stream
    // (after the replies before it), else appended to the replies.
    void say(Replies& replies, const std::string& line);
    // The rule of the game from INFO rule's code: Gomocup's codes, but 2 is renju once the
    // manager has spoken Yixin-Board's dialect (a command only it sends).
    void applyRule();
    void noteYixinDialect();
    // The clock the manager keeps, as the brain follows it to learn its increment: after an
    // answer under a match clock, what time_left would show without an increment; at the next
    // time_left, what the clock gained.
    void noteAnswerTime();
    void noteTimeLeft(std::int64_t leftMs);
    // Before an answer: a MESSAGE when the manager's memory limit is less than the brain needs,
    // once for each such limit.
    void tellMemoryShortfall(Replies& replies);
    std::string sizeRange() const;
    // Whether the player plays `rule` on some board size.
    bool playsRule(Rule rule) const;
    // The Gomocup rules the player plays, e.g. "rule 0 (five or more wins) and rule 1 (exactly
    // five wins)".
    std::string gomocupRules() const;
    std::string aboutLine() const;

    BrainPlayer& player_;
    BrainPosition position_;
    std::string deadReason_;  // why there is no game; empty while one is set up
    // The INFO rule setting; with none, Lumora's rule. A code the brain cannot play is kept
    // as text and refused at the next move request.
    std::optional<Rule> rule_ = Rule::Lumora;
    std::string ruleCode_;
    std::optional<long long> ruleNumber_;  // INFO rule's code as a number; none: Lumora's rule
    bool yixinDialect_ = false;
    int showDetail_ = 0;  // INFO show_detail (search_report.h)
    TimeSettings time_;
    bool incrementTold_ = false;  // INFO time_increment came: nothing is inferred
    std::int64_t foundIncrementMs_ = 0;
    std::optional<std::int64_t> clockAfterAnswer_;
    std::optional<int> strength_;  // INFO strength, 0 to 100; none until sent
    std::size_t programBytes_ = 0;
    std::int64_t memoryToldFor_ = 0;  // the limit last said to be too small
    Block block_;
    bool ended_ = false;
    // While run() reads the input: the flag that stops a search (InputQueue::stopFlag), and the
    // stream that lines said while thinking go to at once.
    const std::atomic<bool>* stop_ = nullptr;
    std::ostream* live_ = nullptr;
    std::chrono::steady_clock::time_point received_;  // when the line being handled came
};

}  // namespace lumora::pbrain
