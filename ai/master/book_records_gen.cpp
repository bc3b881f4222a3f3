// Checks a book file (ai/master/opening_book.h) and writes its positions as the records the
// program carries, C++ constants for ai/master/renju_book.cpp. A book the engine could not use
// to the last entry stops the build: a line that does not read, a stone twice or the move on a
// stone, colours that do not take turns, or two entries for one position.
//   lumora-book-records BOOK_FILE OUTPUT
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/master/opening_book.h"

namespace {

using namespace lumora::master;

// What is wrong with the entry's position, or nothing.
std::string fault(const BookFileEntry& e) {
    const auto black = *parseBookCells(e.black);
    const auto white = *parseBookCells(e.white);
    const Point move = parseBookCells(e.move)->front();
    std::set<std::pair<int, int>> taken;
    for (const auto& stones : {black, white})
        for (const Point p : stones)
            if (!taken.insert({p.x, p.y}).second) return "a stone twice";
    if (taken.contains({move.x, move.y})) return "the move on a stone";
    if (black.size() != white.size() && black.size() != white.size() + 1)
        return "black's and white's stones do not take turns";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumora-book-records BOOK_FILE OUTPUT\n");
        return 2;
    }
    const std::string bookPath = argv[1];
    const std::string outPath = argv[2];
    std::ifstream in(bookPath);
    if (!in) {
        std::fprintf(stderr, "lumora-book-records: cannot read %s\n", bookPath.c_str());
        return 1;
    }
    std::vector<BookFileEntry> entries;
    std::string error;
    if (!readBookFile(in, entries, error)) {
        std::fprintf(stderr, "%s: %s\n", bookPath.c_str(), error.c_str());
        return 1;
    }
    std::map<std::string, int> lineOfPosition;
    int faults = 0;
    for (const BookFileEntry& e : entries) {
        std::string what = fault(e);
        if (what.empty()) {
            const auto [at, added] = lineOfPosition.try_emplace(
                canonicalPosition(*parseBookCells(e.black), *parseBookCells(e.white)).key, e.line);
            if (!added) what = "the position of line " + std::to_string(at->second) + " again";
        }
        if (!what.empty()) {
            std::fprintf(stderr, "%s: line %d: %s\n", bookPath.c_str(), e.line, what.c_str());
            ++faults;
        }
    }
    if (faults > 0) return 1;

    std::vector<BookEntry> views;
    for (const BookFileEntry& e : entries)
        views.push_back({e.black.c_str(), e.white.c_str(), e.move.c_str()});
    const BookRecords records = makeBookRecords(views);
    const std::size_t size = records.keyBytes + 1;
    if (records.bytes.size() != entries.size() * size) {
        std::fprintf(stderr, "lumora-book-records: %zu entries gave %zu records\n", entries.size(),
                     records.bytes.size() / size);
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
    const std::size_t slash = bookPath.find_last_of('/');
    std::fprintf(out,
                 "// Written by lumora-book-records from %s at build time; not to be edited.\n",
                 bookPath.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    std::fprintf(out, "// %zu positions, a record of %zu bytes each: the key, then the move.\n",
                 entries.size(), size);
    std::fprintf(out, "constexpr std::size_t RenjuBookKeyBytes = %zu;\n", records.keyBytes);
    std::fprintf(out, "constexpr std::array<std::uint8_t, %zu> RenjuBookRecords{{\n",
                 records.bytes.size());
    for (std::size_t i = 0; i < records.bytes.size(); ++i)
        std::fprintf(out, "%d,%s", records.bytes[i], (i + 1) % size == 0 ? "\n" : "");
    std::fprintf(out, "}};\n");
    if (std::fclose(out) != 0 || std::rename(part.c_str(), outPath.c_str()) != 0) {
        std::perror(outPath.c_str());
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
