// Checks a puzzle file (game/puzzles/puzzle.h) and writes its puzzles as the records the
// program carries, C++ constants for game/puzzles/puzzle_set.cpp. A file with any fault stops
// the build, each faulty line named: a line that does not read, a position that is no puzzle
// under its rule (puzzleFault), an id twice, a position twice in any of its symmetries.
//   lumora-puzzle-records PUZZLE_FILE OUTPUT
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "game/puzzles/puzzle.h"

namespace {

using namespace lumora;

void writeCells(std::FILE* out, const std::vector<CellRef>& cells) {
    for (const CellRef c : cells) std::fprintf(out, "%d,", (c.row - 1) * PlaySide + c.column - 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumora-puzzle-records PUZZLE_FILE OUTPUT\n");
        return 2;
    }
    const std::string inPath = argv[1];
    const std::string outPath = argv[2];
    std::ifstream in(inPath);
    if (!in) {
        std::fprintf(stderr, "lumora-puzzle-records: cannot read %s\n", inPath.c_str());
        return 1;
    }
    std::vector<PuzzleFileEntry> entries;
    std::string error;
    if (!readPuzzleFile(in, entries, error)) {
        std::fprintf(stderr, "%s: %s\n", inPath.c_str(), error.c_str());
        return 1;
    }
    const std::vector<std::string> faults = puzzleSetFaults(entries);
    for (const std::string& fault : faults)
        std::fprintf(stderr, "%s: %s\n", inPath.c_str(), fault.c_str());
    if (!faults.empty()) return 1;

    // Written beside the output and renamed at the end, so that a run that fails leaves no
    // half-written file for the next build to take as done.
    const std::string part = outPath + ".part";
    std::FILE* out = std::fopen(part.c_str(), "w");
    if (out == nullptr) {
        std::perror(part.c_str());
        return 1;
    }
    std::size_t cells = 0;
    for (const PuzzleFileEntry& e : entries)
        cells += e.puzzle.moves.size() + e.puzzle.answers.size() + e.puzzle.line.size();
    const std::size_t slash = inPath.find_last_of('/');
    std::fprintf(out,
                 "// Written by lumora-puzzle-records from %s at build time; not to be edited.\n",
                 inPath.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    std::fprintf(out, "constexpr std::array<PuzzleRecord, %zu> ShippedPuzzleRecords{{\n",
                 entries.size());
    for (const PuzzleFileEntry& e : entries) {
        const Puzzle& p = e.puzzle;
        std::fprintf(out, "{%d,%d,%d,%d,%zu,%zu,%zu},\n", p.id, static_cast<int>(p.rule),
                     static_cast<int>(p.kind), p.grade, p.moves.size(), p.answers.size(),
                     p.line.size());
    }
    std::fprintf(out, "}};\n");
    // At least one byte, so that an empty set still makes an array.
    std::fprintf(out, "constexpr std::array<std::uint8_t, %zu> ShippedPuzzleCells{{\n", cells + 1);
    for (const PuzzleFileEntry& e : entries) {
        writeCells(out, e.puzzle.moves);
        writeCells(out, e.puzzle.answers);
        writeCells(out, e.puzzle.line);
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "0}};\n");
    if (std::fclose(out) != 0 || std::rename(part.c_str(), outPath.c_str()) != 0) {
        std::perror(outPath.c_str());
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
