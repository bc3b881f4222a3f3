#include "tools/pbrain/brain.h"

#include <charconv>
#include <optional>

#include "game/rules.h"

namespace lumora {

namespace {

constexpr int kBoardSize = PlaySide;  // the only size this brain plays
constexpr char kAbout[] =
    R"(name="Lumora", version="1.0", author="The Lumora developers", country="CN")";

std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A whole decimal integer, nothing else (surrounding blanks allowed).
std::optional<int> parseInt(std::string_view s) {
    s = trim(s);
    if (s.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Comma-separated integers, exactly `count` of them.
std::optional<std::vector<int>> parseInts(std::string_view s, std::size_t count) {
    std::vector<int> values;
    while (true) {
        const std::size_t comma = s.find(',');
        const auto value = parseInt(s.substr(0, comma));
        if (!value || values.size() == count) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    if (values.size() != count) return std::nullopt;
    return values;
}

bool onBoard(int x, int y) {
    return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize;
}

std::string moveText(int column, int row) {
    return std::to_string(column - 1) + "," + std::to_string(row - 1);
}

}  // namespace

bool LineReader::next(InputLine& line) {
    line.text.clear();
    line.tooLong = false;
    bool any = false;
    while (true) {
        const int c = in_.get();
        if (c == std::char_traits<char>::eof()) return any;
        if (c == '\n' && afterCr_ && !any) {
            // The LF of a CR LF pair whose CR already ended the previous line.
            afterCr_ = false;
            continue;
        }
        afterCr_ = false;
        any = true;
        if (c == '\r') {
            afterCr_ = true;
            return true;
        }
        if (c == '\n') return true;
        if (line.text.size() < maxLength_)
            line.text.push_back(static_cast<char>(c));
        else
            line.tooLong = true;
    }
}

Brain::Brain(Random& random, int level) : player_(random, progress_) {
    player_.setLevel(static_cast<Level>(level));
}

void Brain::run(std::istream& in, std::ostream& out) {
    LineReader reader(in);
    InputLine line;
    std::vector<std::string> replies;
    while (!ended_ && reader.next(line)) {
        replies.clear();
        handleInput(line, replies);
        for (const std::string& reply : replies) out << reply << '\n';
        out.flush();
    }
}

void Brain::handleInput(const InputLine& line, std::vector<std::string>& replies) {
    if (!line.tooLong) {
        handleLine(line.text, replies);
        return;
    }
    if (inBoard_) {
        ++boardLineNumber_;
        if (boardError_.empty())
            boardError_ = "BOARD line " + std::to_string(boardLineNumber_) + ": line too long";
        return;
    }
    replies.push_back("ERROR line too long");
}

void Brain::handleLine(std::string_view line, std::vector<std::string>& replies) {
    line = trim(line);
    if (inBoard_) {
        handleBoardLine(line, replies);
        return;
    }
    // A blank line is no command; answering it would be taken as the reply to the next one.
    if (line.empty()) return;
    const std::size_t space = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, space);
    const std::string_view args =
        space == std::string_view::npos ? std::string_view() : trim(line.substr(space));
    handleCommand(word, args, replies);
}

void Brain::handleCommand(std::string_view word, std::string_view args,
                          std::vector<std::string>& replies) {
    const auto noArgs = [&]() {
        if (args.empty()) return true;
        replies.push_back("ERROR " + std::string(word) + " takes no argument");
        return false;
    };

    if (word == "END") {
        ended_ = true;
    } else if (word == "INFO") {
        // Settings such as time limits or the rule do not apply: the search has no clock and the
        // rule is always exactly five. INFO has no reply, not even for a malformed one, since
        // a manager would read any reply as the answer to its next command.
    } else if (word == "START") {
        const auto size = parseInt(args);
        if (!size) {
            replies.push_back("ERROR malformed size, expected START 15");
        } else if (*size != kBoardSize) {
            replies.push_back("ERROR unsupported size, only 15 is supported");
        } else {
            newGame();
            replies.push_back("OK");
        }
    } else if (word == "RECTSTART") {
        const auto size = parseInts(args, 2);
        if (!size) {
            replies.push_back("ERROR malformed size, expected RECTSTART 15,15");
        } else if ((*size)[0] != kBoardSize || (*size)[1] != kBoardSize) {
            replies.push_back("ERROR unsupported size, only 15,15 is supported");
        } else {
            newGame();
            replies.push_back("OK");
        }
    } else if (word == "RESTART") {
        if (!noArgs()) return;
        newGame();
        replies.push_back("OK");
    } else if (word == "BEGIN") {
        if (!noArgs()) return;
        replyWithMove(replies);
    } else if (word == "TURN" || word == "TAKEBACK") {
        const auto move = parseInts(args, 2);
        if (!move) {
            replies.push_back("ERROR malformed move, expected " + std::string(word) + " x,y");
            return;
        }
        const int x = (*move)[0];
        const int y = (*move)[1];
        if (!onBoard(x, y)) {
            replies.push_back("ERROR move outside the board");
            return;
        }
        const int column = x + 1;
        const int row = y + 1;
        if (word == "TAKEBACK") {
            std::vector<Stone> kept = stones();
            const auto before = kept.size();
            std::erase_if(kept, [&](const Stone& s) { return s.column == column && s.row == row; });
            if (kept.size() == before) {
                replies.push_back("ERROR no stone on that cell");
                return;
            }
            setPosition(kept);
            replies.push_back("OK");
            return;
        }
        if (state_.board[column][row] != CellEmpty) {
            replies.push_back("ERROR cell already taken");
            return;
        }
        // A stone on the last empty cell would leave the brain nothing to answer with.
        if (state_.moveCount + 1 >= MaxMoves) {
            replies.push_back("ERROR no empty cell left");
            return;
        }
        placeStone(state_, view_, column, row, Side::Human);
        replyWithMove(replies);
    } else if (word == "BOARD") {
        if (!noArgs()) return;
        inBoard_ = true;
        boardLineNumber_ = 0;
        boardError_.clear();
        boardStones_.clear();
    } else if (word == "DONE") {
        replies.push_back("ERROR DONE without BOARD");
    } else if (word == "ABOUT") {
        if (!noArgs()) return;
        replies.push_back(kAbout);
    } else {
        replies.push_back("UNKNOWN command not understood");
    }
}

void Brain::handleBoardLine(std::string_view line, std::vector<std::string>& replies) {
    if (line == "DONE") {
        finishBoard(replies);
        return;
    }
    // END still ends the program at once, so a manager never waits on a brain stuck in a block.
    if (line == "END") {
        inBoard_ = false;
        ended_ = true;
        return;
    }
    ++boardLineNumber_;
    if (line.empty()) return;          // blank lines are no stones, as outside a block
    if (!boardError_.empty()) return;  // only the first fault is reported
    const auto fail = [&](std::string_view reason) {
        boardError_ = "BOARD line " + std::to_string(boardLineNumber_) + ": " + std::string(reason);
    };
    const auto fields = parseInts(line, 3);
    if (!fields) return fail("malformed, expected x,y,field");
    const int x = (*fields)[0];
    const int y = (*fields)[1];
    const int field = (*fields)[2];
    if (!onBoard(x, y)) return fail("outside the board");
    if (field < 1 || field > 3) return fail("field must be 1, 2 or 3");
    for (const Stone& s : boardStones_)
        if (s.column == x + 1 && s.row == y + 1) return fail("cell already taken");
    // 0 marks a stone of a continuous game; its side is settled by its place in the block.
    const int side = field == 1 ? CellComputer : field == 2 ? CellHuman : 0;
    boardStones_.push_back({x + 1, y + 1, side});
}

void Brain::finishBoard(std::vector<std::string>& replies) {
    inBoard_ = false;
    std::vector<Stone> block;
    block.swap(boardStones_);
    if (!boardError_.empty()) {
        replies.push_back("ERROR " + boardError_);
        return;
    }
    if (block.size() >= static_cast<std::size_t>(MaxMoves)) {
        replies.push_back("ERROR no empty cell left");
        return;
    }
    // Field 3: the brain is to move, so the last stone of the block is the opponent's, the one
    // before it the brain's, and so on back to the first.
    const std::size_t n = block.size();
    for (std::size_t i = 0; i < n; ++i)
        if (block[i].side == 0) block[i].side = (n - 1 - i) % 2 == 0 ? CellHuman : CellComputer;
    setPosition(block);
    replyWithMove(replies);
}

void Brain::newGame() {
    setPosition({});
}

std::vector<Brain::Stone> Brain::stones() const {
    std::vector<Stone> result;
    for (int k = 1; k <= state_.moveCount; ++k) {
        const int column = state_.moveRecord.column[k];
        const int row = state_.moveRecord.row[k];
        result.push_back({column, row, state_.board[column][row]});
    }
    return result;
}

void Brain::setPosition(const std::vector<Stone>& stones) {
    GameState fresh;
    fresh.computerFirst = !stones.empty() && stones.front().side == CellComputer;
    for (const Stone& s : stones)
        placeStone(fresh, view_, s.column, s.row,
                   s.side == CellHuman ? Side::Human : Side::Computer);
    fresh.humanToMove = false;  // the brain answers next
    state_ = fresh;
}

void Brain::replyWithMove(std::vector<std::string>& replies) {
    if (state_.moveCount >= MaxMoves) {
        replies.push_back("ERROR no empty cell left");
        return;
    }
    CellRef move = player_.chooseMove(state_);
    if (!isFreeCell(state_.board, move)) {
        // The search always names an empty cell; should it ever not, the brain still must not
        // play on a stone: it takes the cell the game takes for such an answer.
        playableCell(state_.board, move);
        replies.push_back("DEBUG search gave no empty cell, playing the first empty one");
    }
    placeStone(state_, view_, move.column, move.row, Side::Computer);
    state_.humanToMove = true;
    replies.push_back(moveText(move.column, move.row));
}

bool positionConsistent(const GameState& state) {
    if (state.moveCount > MaxMoves) return false;
    BoardGrid expected = emptyBoard();
    for (int k = 1; k <= state.moveCount; ++k) {
        const int column = state.moveRecord.column[k];
        const int row = state.moveRecord.row[k];
        if (!isPlayingCell(column, row) || expected[column][row] != CellEmpty) return false;
        expected[column][row] = state.moveRecord.human[k] != 0 ? CellHuman : CellComputer;
    }
    return expected == state.board;
}

}  // namespace lumora
