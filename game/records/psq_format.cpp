#include "game/records/psq_format.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "game/records/colour_record.h"
#include "game/records/shown_text.h"

namespace lumora::records {

namespace {

platform::FileError invalidPsq(const std::string& fault) {
    return platform::FileError{platform::InvalidContents, InvalidPsqPrefix + fault};
}

// A cursor over one line: numbers, literal characters and spaces.
class LineCursor {
  public:
    explicit LineCursor(std::string_view line) : line_(line) {}

    void skipSpaces() {
        while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t')) ++at_;
    }
    bool literal(std::string_view text) {
        if (line_.substr(at_, text.size()) != text) return false;
        at_ += text.size();
        return true;
    }
    // An integer with an optional minus sign, spaces before it skipped. Values beyond a million
    // are kept at a million: no use of a number here needs more.
    std::optional<long> number() {
        skipSpaces();
        bool negative = false;
        if (at_ < line_.size() && line_[at_] == '-') {
            negative = true;
            ++at_;
        }
        if (at_ >= line_.size() || line_[at_] < '0' || line_[at_] > '9') return std::nullopt;
        long value = 0;
        while (at_ < line_.size() && line_[at_] >= '0' && line_[at_] <= '9') {
            value = std::min(value * 10 + (line_[at_] - '0'), 1'000'000L);
            ++at_;
        }
        return negative ? -value : value;
    }
    bool atEnd() {
        skipSpaces();
        return at_ == line_.size();
    }
    std::string_view rest() const { return line_.substr(at_); }

  private:
    std::string_view line_;
    std::size_t at_ = 0;
};

// The file's lines without their line ends ("\r\n", "\n" or "\r").
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

struct Header {
    long width = 0;
    long height = 0;
    // Who played: the levels of players 0 and 1 and the player who opened, when the line says.
    std::optional<long> levels[2];
    std::optional<long> opener;
};

std::optional<Header> parseHeader(std::string_view line) {
    LineCursor cursor(line);
    cursor.skipSpaces();
    if (!cursor.literal("Piskvorky")) return std::nullopt;
    Header header;
    const auto width = cursor.number();
    if (!width || !cursor.literal("x")) return std::nullopt;
    const auto height = cursor.number();
    if (!height) return std::nullopt;
    header.width = *width;
    header.height = *height;
    // The players' part is read when it has Piskvork's own form and left alone otherwise.
    cursor.skipSpaces();
    if (!cursor.literal(",")) return header;
    const auto first = cursor.number();
    if (!first || !cursor.literal(":")) return header;
    const auto second = cursor.number();
    cursor.skipSpaces();
    if (!second || !cursor.literal(",")) return header;
    const auto opener = cursor.number();
    if (!opener || (*opener != 0 && *opener != 1) || !cursor.atEnd()) return header;
    header.levels[0] = *first;
    header.levels[1] = *second;
    header.opener = *opener;
    return header;
}

// A move line: two or three numbers separated by commas.
std::optional<std::pair<long, long>> parseMove(std::string_view line) {
    LineCursor cursor(line);
    const auto column = cursor.number();
    if (!column || !(cursor.skipSpaces(), cursor.literal(","))) return std::nullopt;
    const auto row = cursor.number();
    if (!row) return std::nullopt;
    if (cursor.atEnd()) return std::pair{*column, *row};
    if (!cursor.literal(",") || !cursor.number() || !cursor.atEnd()) return std::nullopt;
    return std::pair{*column, *row};
}

// The rule's name in a line "N,NAME" after the moves, as the Gomocup archives end their games
// ("1,Renju", "1,Freestyle20_1"): the letters NAME starts with (its tournament's number and
// group left out). Nothing for any other line.
std::optional<std::string_view> ruleLineName(std::string_view line) {
    LineCursor cursor(line);
    if (!cursor.number()) return std::nullopt;
    cursor.skipSpaces();
    if (!cursor.literal(",")) return std::nullopt;
    cursor.skipSpaces();
    std::string_view rest = cursor.rest();
    std::size_t letters = 0;
    while (letters < rest.size() && ((rest[letters] >= 'A' && rest[letters] <= 'Z') ||
                                     (rest[letters] >= 'a' && rest[letters] <= 'z')))
        ++letters;
    if (letters == 0) return std::nullopt;
    return rest.substr(0, letters);
}

// The colour of the player (0 or 1) that the record says is the computer, if it says so.
std::optional<StoneColour> computerColour(const Header& header,
                                          std::span<const std::string_view> names) {
    const long opener = header.opener.value_or(0);
    const auto colourOf = [&](long player) {
        return player == opener ? StoneColour::Black : StoneColour::White;
    };
    if (header.levels[0] && header.levels[1]) {
        const bool first = *header.levels[0] > 0;
        const bool second = *header.levels[1] > 0;
        if (first != second) return colourOf(first ? 0 : 1);
    }
    if (names.size() == 2) {
        const bool first = namesComputer(names[0]);
        const bool second = namesComputer(names[1]);
        if (first != second) return colourOf(first ? 0 : 1);
    }
    return std::nullopt;
}

}  // namespace

std::variant<SavedGame, platform::FileError> parsePsq(std::span<const std::uint8_t> bytes) {
    // A file that goes on past the bytes read is cut there, perhaps inside a line, which is left
    // out: a move line cut short ("8,1" of "8,12,0") would be another move.
    const bool cut = bytes.size() > MaxPsqBytes;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                          std::min(bytes.size(), MaxPsqBytes));
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string_view> lines = splitLines(text);
    if (cut && !lines.empty() && !text.ends_with('\n') && !text.ends_with('\r')) lines.pop_back();

    std::size_t at = 0;
    while (at < lines.size() && isBlank(lines[at])) ++at;
    const std::optional<Header> header = at < lines.size() ? parseHeader(lines[at]) : std::nullopt;
    if (!header) return invalidPsq("第一行不是“Piskvorky 15x15, ...”这样的棋谱开头");
    if (header->width != PlaySide || header->height != PlaySide)
        return invalidPsq("棋盘是" + std::to_string(header->width) + "×" +
                          std::to_string(header->height) + ",只能打开15×15棋盘的棋谱");

    std::vector<ColouredMove> moves;
    bool movesEnded = false;  // by a line that is no move
    for (++at; at < lines.size(); ++at) {
        if (isBlank(lines[at])) continue;
        const auto move = parseMove(lines[at]);
        if (!move) {
            movesEnded = true;
            break;
        }
        const std::string number = "第" + std::to_string(moves.size() + 1) + "手";
        if (moves.size() >= static_cast<std::size_t>(MaxMoves))
            return invalidPsq("记录了超过" + std::to_string(MaxMoves) + "手,多于棋盘的" +
                              std::to_string(MaxMoves) + "个交叉点");
        const auto [column, row] = *move;
        if (!isPlayingCell(static_cast<int>(column), static_cast<int>(row)))
            return invalidPsq(number + "“" + shownFragment(lines[at]) + "”在15×15的棋盘之外");
        const StoneColour colour = moves.size() % 2 == 0 ? StoneColour::Black : StoneColour::White;
        moves.push_back({{static_cast<int>(column), static_cast<int>(row)}, colour});
    }

    // The moves of a file cut short may go on beyond the cut.
    if (cut && !movesEnded)
        return invalidPsq("棋谱超过" + std::to_string(MaxPsqBytes >> 10) + " KiB,太大了");

    // The players' program names, when two lines that are no numbers follow the moves.
    std::vector<std::string_view> names;
    for (std::size_t k = at; k < lines.size() && names.size() < 2; ++k) {
        if (isBlank(lines[k])) continue;
        if (LineCursor(lines[k]).number()) break;
        names.push_back(lines[k]);
    }
    auto game = gameFromColouredMoves(moves, computerColour(*header, names), InvalidPsqPrefix);
    if (auto* saved = std::get_if<SavedGame>(&game))
        for (; at < lines.size(); ++at)
            if (const auto name = ruleLineName(lines[at])) {
                takeRuleName(*saved, *name);
                break;
            }
    return game;
}

std::variant<std::string, platform::FileError> encodePsq(const GameState& state) {
    if (!sidesAlternate(state))
        return platform::FileError{platform::InvalidContents,
                                   "这局棋不是双方轮流落子的,.psq棋谱记不下,请保存为.wzq或SGF"};
    // Player 0 opened; the computer is the one with a level.
    std::string text =
        state.computerFirst ? "Piskvorky 15x15, 1:0, 0\n" : "Piskvorky 15x15, 0:1, 0\n";
    for (int k = 1; k <= state.moveCount; ++k)
        text += std::to_string(state.moveRecord.column[k]) + "," +
                std::to_string(state.moveRecord.row[k]) + ",0\n";
    text += "-1\n";
    return text;
}

}  // namespace lumora::records
