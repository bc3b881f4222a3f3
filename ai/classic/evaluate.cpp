#include "ai/classic/evaluate.h"

namespace lumora::classic {

namespace {

// A line code held without allocation. Built from the middle outwards: the forward walk writes
// leftwards from the centre, the backward walk rightwards.
class CodeBuffer {
  public:
    void prepend(char ch) { text_[--begin_] = ch; }
    void append(char ch) { text_[end_++] = ch; }
    void dropLast() { --end_; }
    std::string_view view() const { return {text_.data() + begin_, end_ - begin_}; }

  private:
    std::array<char, 2 * MaxLineCodeLength + 2> text_{};
    std::size_t begin_ = MaxLineCodeLength + 1;
    std::size_t end_ = MaxLineCodeLength + 1;
};

// One walk from the stone, its own cell included first. Calls put(ch) for each cell it takes and
// then for the end marker.
template <typename Put>
void walk(const BoardGrid& board, int column, int row, int dc, int dr, int own, Put put) {
    const int other = 3 - own;
    int c = column;
    int r = row;
    int cells = 0;
    int empties = 0;
    for (;;) {
        const int cell = board[c][r];
        if (cell == CellBorder || cell == other) break;
        if (empties >= 3) break;
        if (cells >= 5) break;
        ++cells;
        empties = cell == CellEmpty ? empties + 1 : 0;
        put(cell == CellEmpty ? '0' : '2');
        c += dc;
        r += dr;
    }
    // Blocked only by the ring or the other colour; an own stone left out by the limits is open.
    const int stop = board[c][r];
    put(stop == CellBorder || stop == other ? '1' : '0');
}

void buildLineCode(const BoardGrid& board, int column, int row, Direction d, CodeBuffer& code) {
    const int own = board[column][row];
    walk(board, column, row, d.dc, d.dr, own, [&code](char ch) { code.prepend(ch); });
    // The forward walk took the stone first, so it is the last character so far; the backward walk
    // takes it again.
    code.dropLast();
    walk(board, column, row, -d.dc, -d.dr, own, [&code](char ch) { code.append(ch); });
}

template <std::size_t N>
int lookup(const std::array<LinePattern, N>& table, std::string_view code) {
    for (std::size_t i = N; i-- > 0;)
        if (code.find(table[i].pattern) != std::string_view::npos) return table[i].score;
    return 0;
}

}  // namespace

std::string lineCode(const BoardGrid& board, int column, int row, Direction d) {
    CodeBuffer code;
    buildLineCode(board, column, row, d, code);
    return std::string(code.view());
}

int lookupAttack(std::string_view code) {
    return lookup(AttackPatterns, code);
}

int lookupDefence(std::string_view code) {
    return lookup(DefencePatterns, code);
}

int evaluateStone(const BoardGrid& board, int column, int row, Side side, bool beginner) {
    if (!isPlayingCell(column, row)) return 0;
    const int own = board[column][row];
    if (own != CellHuman && own != CellComputer) return 0;

    int result = 1;
    int attackThreats = 0;
    int defenceThreats = 0;
    for (const Direction d : LineDirections) {
        CodeBuffer code;
        buildLineCode(board, column, row, d, code);
        int score = 0;
        if (own == stoneOf(side)) {
            score = lookupAttack(code.view());
            attackThreats += attackThreatOf(score);
        } else {
            score = lookupDefence(code.view());
            defenceThreats += defenceThreatOf(score);
        }
        result += score;
    }
    if (beginner) return result;
    return result + threatBonus(attackThreats, defenceThreats);
}

int scorePoint(BoardGrid& board, int column, int row, Side side, bool beginner) {
    if (!isPlayingCell(column, row) || board[column][row] != CellEmpty) return -1;
    board[column][row] = CellComputer;
    const int s1 = evaluateStone(board, column, row, side, beginner);
    board[column][row] = CellHuman;
    const int s2 = evaluateStone(board, column, row, side, beginner);
    board[column][row] = CellEmpty;
    return s1 + s2;
}

}  // namespace lumora::classic
