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

    // What `line` does when it comes while the brain thinks: END ends the session.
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

    enum class BlockKind { None, Board, Swap2 };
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
    void finishBoard(Replies& replies);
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
    TimeSettings time_;
    std::optional<int> strength_;  // INFO strength, 0 to 100; none until sent
    std::size_t programBytes_ = 0;
    std::int64_t memoryToldFor_ = 0;  // the limit last said to be too small
    Block block_;
    bool ended_ = false;
    // While run() reads the input: the flag that stops a search (InputQueue::stopFlag).
    const std::atomic<bool>* stop_ = nullptr;
    std::chrono::steady_clock::time_point received_;  // when the line being handled came
};

}  // namespace lumora::pbrain
