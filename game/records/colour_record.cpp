#include "game/records/colour_record.h"

#include <array>

#include "game/records/move_notation.h"
#include "game/records/shown_text.h"

namespace lumora::records {

bool namesComputer(std::string_view playerName) {
    constexpr std::string_view Wanted = "lumora";
    if (playerName.size() < Wanted.size()) return false;
    for (std::size_t at = 0; at + Wanted.size() <= playerName.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < Wanted.size() && same; ++i) {
            char c = playerName[at + i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == Wanted[i];
        }
        if (same) return true;
    }
    return false;
}

std::optional<Rule> ruleFromName(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (c == ' ' || c == '\t' || c == '-' || c == '_' || c == '.') continue;
        key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    static constexpr struct {
        std::string_view name;
        Rule rule;
    } Names[] = {
        {"freestyle", Rule::Freestyle},
        {"free", Rule::Freestyle},
        {"gomoku", Rule::Freestyle},
        {"fastgame", Rule::Freestyle},
        {"无禁手", Rule::Freestyle},
        {"0", Rule::Freestyle},
        {"standard", Rule::ExactFive},
        {"exact", Rule::ExactFive},
        {"exactfive", Rule::ExactFive},
        {"exactlyfive", Rule::ExactFive},
        {"1", Rule::ExactFive},
        {"renju", Rule::Renju},
        {"连珠", Rule::Renju},
        {"有禁手", Rule::Renju},
        {"2", Rule::Renju},
        {"4", Rule::Renju},
        {"rif", Rule::Renju},
        {"yamaguchi", Rule::Renju},
        {"taraguchi", Rule::Renju},
        {"taraguchi10", Rule::Renju},
        {"soosorv", Rule::Renju},
        {"soosorv8", Rule::Renju},
        {"sakata", Rule::Renju},
        {"tarannikov", Rule::Renju},
        {"lumora", Rule::Lumora},
    };
    for (const auto& entry : Names)
        if (entry.name == key) return entry.rule;
    return std::nullopt;
}

void takeRuleName(SavedGame& game, std::string_view name) {
    if (name.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
    game.rule = ruleFromName(name);
    game.unknownRule = game.rule ? std::string() : shownText(name);
}

StoneColour colourOfStone(const GameState& state, int k) {
    const bool human = state.moveRecord.human[k] != 0;
    return human != state.computerFirst ? StoneColour::Black : StoneColour::White;
}

bool sidesAlternate(const GameState& state) {
    for (int k = 2; k <= state.moveCount; ++k)
        if ((state.moveRecord.human[k] != 0) == (state.moveRecord.human[k - 1] != 0)) return false;
    return true;
}

std::variant<SavedGame, platform::FileError> gameFromColouredMoves(
    std::span<const ColouredMove> moves, std::optional<StoneColour> computerColour,
    const std::string& prefix) {
    const auto fault = [&](const std::string& text) {
        return platform::FileError{platform::InvalidContents, prefix + text};
    };
    if (moves.size() > static_cast<std::size_t>(MaxMoves))
        return fault("记录了" + std::to_string(moves.size()) + "手,多于棋盘的" +
                     std::to_string(MaxMoves) + "个交叉点");

    const StoneColour opener = moves.empty() ? StoneColour::Black : moves.front().colour;
    const StoneColour second =
        opener == StoneColour::Black ? StoneColour::White : StoneColour::Black;
    const StoneColour computer = computerColour.value_or(second);

    SavedGame game;
    game.computerFirst = computer == opener ? 1 : 0;
    std::array<std::array<bool, PlaySide + 1>, PlaySide + 1> taken{};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const CellRef cell = moves[i].cell;
        if (taken[cell.column][cell.row])
            return fault("第" + std::to_string(i + 1) + "手(" + cellName(cell) +
                         ")落在已有棋子的交叉点上");
        taken[cell.column][cell.row] = true;
        game.stones.push_back({static_cast<std::uint8_t>(cell.column),
                               static_cast<std::uint8_t>(cell.row),
                               static_cast<std::uint8_t>(moves[i].colour != computer ? 1 : 0)});
    }
    return game;
}

}  // namespace lumora::records
