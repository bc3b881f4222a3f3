#include "tools/analyze/puzzle_lines.h"

#include "game/records/move_notation.h"

namespace lumora {

std::string puzzleLines(std::span<const Puzzle> puzzles) {
    std::string text;
    for (const Puzzle& p : puzzles) {
        text += "puzzle " + std::to_string(p.id) + " rule " + puzzleRuleName(p.rule) + " kind " +
                puzzleKindName(p.kind) + " moves";
        for (const CellRef c : p.moves) text += ' ' + records::cellName(c);
        text += " answer";
        for (const CellRef c : p.answers) text += ' ' + records::cellName(c);
        text += '\n';
    }
    return text;
}

}  // namespace lumora
