// pbrain-lumora's protocol engine: the Gomoku tournament-manager text protocol on top of the
// computer player. One Brain is one game session; the program, the tests and the fuzz target
// all drive the same class.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ai/computer_player.h"
#include "ai/progress.h"
#include "game/board.h"
#include "game/game_view.h"

namespace lumora {

// Longer lines are refused with one ERROR; nothing a manager sends comes close.
inline constexpr std::size_t MaxLineLength = 1024;

// One line read from the manager, without its line end.
struct InputLine {
    std::string text;
    bool tooLong = false;  // the line went past the limit; text holds only its beginning
};

// Splits a byte stream into lines ended by CR LF, LF or CR. A CR is taken as a line end at once
// (it never waits to see whether an LF follows, which would stall a manager that ends lines
// with a bare CR); an LF that comes straight after a CR is then dropped.
class LineReader {
  public:
    explicit LineReader(std::istream& in, std::size_t maxLength = MaxLineLength)
        : in_(in), maxLength_(maxLength) {}

    // False at the end of the input when no character of a new line was read.
    bool next(InputLine& line);

  private:
    std::istream& in_;
    std::size_t maxLength_;
    bool afterCr_ = false;
};

// The brain's stones are the computer's (CellComputer), the manager's opponent's are the
// human's (CellHuman). Protocol coordinates are 0-based: x = column - 1, y = row - 1.
class Brain {
  public:
    // level: the search depth, 1, 5 or 9; the beginner evaluation is used exactly at level 1.
    Brain(Random& random, int level);

    Brain(const Brain&) = delete;
    Brain& operator=(const Brain&) = delete;

    // Handles one command line (without its line end) and appends the reply lines, if any.
    void handleLine(std::string_view line, std::vector<std::string>& replies);
    // Same for a line that went past the length limit: it is refused as a whole.
    void handleInput(const InputLine& line, std::vector<std::string>& replies);

    // Reads commands until END or the end of the input; each reply line is written with an LF
    // and flushed at once.
    void run(std::istream& in, std::ostream& out);

    // END was received.
    bool ended() const { return ended_; }
    // A BOARD block is open (lines up to DONE are stones).
    bool inBoardBlock() const { return inBoard_; }
    const GameState& state() const { return state_; }
    int level() const { return plies(player_.level()); }

  private:
    struct Stone {
        int column;
        int row;
        int side;  // CellComputer or CellHuman
    };

    void handleCommand(std::string_view word, std::string_view args,
                       std::vector<std::string>& replies);
    void handleBoardLine(std::string_view line, std::vector<std::string>& replies);
    void finishBoard(std::vector<std::string>& replies);

    void newGame();
    // Rebuilds the board, the move record and the result by replaying the stones in order.
    void setPosition(const std::vector<Stone>& stones);
    std::vector<Stone> stones() const;
    // Places the brain's answer and appends "x,y", or an ERROR when no empty cell is left.
    void replyWithMove(std::vector<std::string>& replies);

    GameState state_;
    NullView view_;
    NullProgress progress_;
    ComputerPlayer player_;
    bool ended_ = false;

    bool inBoard_ = false;
    int boardLineNumber_ = 0;
    std::string boardError_;  // the first fault of the open BOARD block
    std::vector<Stone> boardStones_;
};

// The board holds its ring, every stone of the record on its own cell with its side's code, and
// nothing else; used by the tests and the fuzz target after every command.
bool positionConsistent(const GameState& state);

}  // namespace lumora
