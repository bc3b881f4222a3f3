// One move of the classic computer player with everything it shows on the way, and that as the
// lines lumora-analyze prints. The behaviour signature (bench/signature.cpp) hashes the same
// lines, so what the analyser shows and what the signature covers are one and the same.
#pragma once

#include <string>
#include <vector>

#include "ai/classic/candidates.h"
#include "game/board.h"

namespace lumora {

struct MoveTrace {
    std::vector<classic::Candidate>
        candidates;             // every list the root made, in order, each best first
    std::vector<int> progress;  // every value the progress gauge was set to
    int repaints = 0;           // the requests to paint at once
    CellRef move;
};

// The move a fresh player at `level`, drawing from `random`, chooses for the computer in `state`.
MoveTrace traceMove(const GameState& state, Level level, Random& random);

// Which lines traceLines writes besides the move.
struct TraceLines {
    bool candidates = false;
    bool progress = false;
    bool repaints = false;
};

// "candidate C R SCORE" for each candidate, "progress V" for each value, "repaints N", each only
// when wanted, then "move C R"; every line ends with '\n'.
std::string traceLines(const MoveTrace& trace, TraceLines wanted);

}  // namespace lumora
