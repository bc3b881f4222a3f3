#include "tools/analyze/move_trace.h"

#include "ai/classic/computer_player.h"
#include "ai/classic/progress.h"

namespace lumora {

MoveTrace traceMove(const GameState& state, Level level, Random& random) {
    MoveTrace trace;
    classic::RecordingProgress progress;
    classic::ComputerPlayer player(random, progress);
    player.setLevel(level);
    player.setRootListener([&trace](const classic::CandidateList& list) {
        trace.candidates.insert(trace.candidates.end(), list.entries.begin(),
                                list.entries.begin() + list.count);
    });
    trace.move = player.chooseMove(state);
    trace.progress = progress.shown;
    trace.repaints = progress.repaints;
    return trace;
}

std::string traceLines(const MoveTrace& trace, TraceLines wanted) {
    std::string lines;
    if (wanted.candidates)
        for (const classic::Candidate& c : trace.candidates)
            lines += "candidate " + std::to_string(c.column) + ' ' + std::to_string(c.row) + ' ' +
                     std::to_string(c.score) + '\n';
    if (wanted.progress)
        for (const int value : trace.progress) lines += "progress " + std::to_string(value) + '\n';
    if (wanted.repaints) lines += "repaints " + std::to_string(trace.repaints) + '\n';
    lines +=
        "move " + std::to_string(trace.move.column) + ' ' + std::to_string(trace.move.row) + '\n';
    return lines;
}

}  // namespace lumora
