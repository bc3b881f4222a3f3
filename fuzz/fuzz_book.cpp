// Any bytes given to the renju book maker's readers (tools/tune/book.h): as a file of openings,
// whose positions are then listed, and as a book, whose entries must make a book that answers
// on empty cells only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ai/master/opening_book.h"
#include "tools/tune/book.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumora;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;

    std::istringstream book(text);
    std::vector<std::string> texts;
    std::vector<master::BookEntry> entries;
    std::vector<int> scores;
    if (tune::readBookEntries(book, texts, entries, scores, error)) {
        check(entries.size() == scores.size() && texts.size() == 3 * entries.size());
        const master::OpeningBook known(entries);
        check(known.size() <= entries.size());
        for (const master::BookEntry& e : entries) {
            const auto black = master::parseBookCells(e.black);
            const auto white = master::parseBookCells(e.white);
            check(black && white);
            std::vector<master::Point> moves;
            // The stones in turn, as far as the colours alternate.
            for (std::size_t i = 0; i < black->size(); ++i) {
                moves.push_back((*black)[i]);
                if (i < white->size()) moves.push_back((*white)[i]);
            }
            if (const auto move = known.find(moves)) {
                for (const master::Point p : moves) check(!(p == *move));
            }
        }
        tune::positionsWithScore(entries, scores, 29000);
    } else {
        check(!error.empty());
    }

    std::istringstream openingsIn(text);
    std::vector<tune::Opening> openings;
    if (tune::readOpenings(openingsIn, openings, error)) {
        // Each opening gives at most a position for each cell around its stones.
        if (openings.size() > 8) openings.resize(8);
        const master::OpeningBook empty({});
        for (const master::Colour side : {master::Colour::Black, master::Colour::White})
            for (const auto& moves : tune::positionsToThinkOver(openings, empty, {}, side))
                check(moves.size() == (side == master::Colour::Black ? 4u : 3u));
    } else {
        check(!error.empty());
    }
    return 0;
}
