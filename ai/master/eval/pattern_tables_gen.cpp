// Checks the pattern tables' file (pattern_file.h) and writes its rows as the C++ constants the
// program carries, for ai/master/eval/pattern_tables.cpp. A file the engine could not take to the
// last row stops the build, naming the line: one that does not read, a code, set or value
// outside the tables, rows out of order, or a file cut short of its end line.
//   lumora-pattern-tables TABLES_FILE OUTPUT
#include <cstdio>
#include <fstream>
#include <string>

#include "ai/master/eval/pattern_file.h"

int main(int argc, char** argv) {
    using namespace lumora::master::eval;
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumora-pattern-tables TABLES_FILE OUTPUT\n");
        return 2;
    }
    const std::string tablesPath = argv[1];
    const std::string outPath = argv[2];
    std::ifstream in(tablesPath);
    if (!in) {
        std::fprintf(stderr, "lumora-pattern-tables: cannot read %s\n", tablesPath.c_str());
        return 1;
    }
    PatternFile file;
    std::string error;
    if (!readPatternFile(in, file, error)) {
        std::fprintf(stderr, "%s: %s\n", tablesPath.c_str(), error.c_str());
        return 1;
    }

    // Written beside the output and renamed at the end, so that a run that fails leaves no
    // half-written file for the next build to take as done.
    const std::string part = outPath + ".part";
    std::FILE* out = std::fopen(part.c_str(), "w");
    if (out == nullptr) {
        std::perror(part.c_str());
        return 1;
    }
    const std::size_t slash = tablesPath.find_last_of('/');
    std::fprintf(out,
                 "// Written by lumora-pattern-tables from %s at build time; not to be edited.\n",
                 tablesPath.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    std::fprintf(
        out, "// Rows {table, code, mover, waiter, attack, defend}, then {table, set, value}.\n");
    std::fprintf(out, "constexpr std::array<PatternCellRow, %zu> PatternCellRows{{\n",
                 file.cells.size());
    for (const PatternCellRow& r : file.cells)
        std::fprintf(out, "{%d,%d,%d,%d,%d,%d},\n", r.table, r.code, r.mover, r.waiter, r.attack,
                     r.defend);
    std::fprintf(out, "}};\n");
    std::fprintf(out, "constexpr std::array<PatternThreatRow, %zu> PatternThreatRows{{\n",
                 file.threats.size());
    for (const PatternThreatRow& r : file.threats)
        std::fprintf(out, "{%d,%d,%d},\n", r.table, r.set, r.value);
    std::fprintf(out, "}};\n");
    if (std::fclose(out) != 0 || std::rename(part.c_str(), outPath.c_str()) != 0) {
        std::perror(outPath.c_str());
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
