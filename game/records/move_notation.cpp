#include "game/records/move_notation.h"

#include "game/records/shown_text.h"

namespace lumora::records {

std::string cellName(CellRef cell) {
    std::string name(1, static_cast<char>('a' + cell.column - 1));
    name += std::to_string(PlaySide + 1 - cell.row);
    return name;
}

std::optional<CellRef> cellFromName(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    char letter = name[0];
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter >= 'a' + PlaySide) return std::nullopt;
    // No sign, no leading zero: "h8" only, never "h08" or "h+8".
    if (name[1] < '1' || name[1] > '9') return std::nullopt;
    int number = name[1] - '0';
    if (name.size() == 3) {
        if (name[2] < '0' || name[2] > '9') return std::nullopt;
        number = number * 10 + (name[2] - '0');
    }
    if (number > PlaySide) return std::nullopt;
    return CellRef{letter - 'a' + 1, PlaySide + 1 - number};
}

std::string moveText(const GameState& state) {
    std::string text;
    for (int k = 1; k <= state.moveCount; ++k) {
        if (k > 1) text += ' ';
        text += cellName({state.moveRecord.column[k], state.moveRecord.row[k]});
    }
    return text;
}

std::variant<std::vector<CellRef>, platform::FileError> parseMoveText(std::string_view text) {
    constexpr std::string_view Separators = " \t\r\n,";
    std::vector<CellRef> cells;
    std::size_t at = 0;
    while (true) {
        at = text.find_first_not_of(Separators, at);
        if (at == std::string_view::npos) break;
        std::size_t end = text.find_first_of(Separators, at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(at, end - at);
        const auto cell = cellFromName(word);
        if (!cell) {
            return platform::FileError{platform::InvalidContents,
                                       "着法无效:第" + std::to_string(cells.size() + 1) + "手“" +
                                           shownFragment(word) + "”不是a1到o15之间的交叉点"};
        }
        cells.push_back(*cell);
        at = end;
    }
    return cells;
}

}  // namespace lumora::records
