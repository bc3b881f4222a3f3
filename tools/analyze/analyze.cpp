#include "tools/analyze/analyze.h"

#include <optional>
#include <sstream>
#include <variant>

#include "ai/classic/evaluate.h"
#include "ai/classic/search.h"
#include "game/game_view.h"
#include "game/puzzles/puzzle_set.h"
#include "game/records/savefile.h"
#include "lumora/version.h"
#include "tools/analyze/master_analysis.h"
#include "tools/analyze/move_trace.h"
#include "tools/analyze/options.h"
#include "tools/analyze/puzzle_lines.h"

namespace lumora {

namespace analyze {
namespace {

// The lines of one loaded game, or the problem that keeps it from being analysed.
Analysis analyse(const Options& options, const GameState& state, const records::SavedGame& record,
                 Random& random) {
    std::ostringstream lines;
    switch (options.mode()) {
        case Mode::Review:
            return review(options, state, record);
        case Mode::Result:
            lines << "result " << static_cast<int>(state.result) << '\n';
            break;
        case Mode::Scores: {
            BoardGrid board = state.board;
            const Side side = *options.scoresSide == 1 ? Side::Human : Side::Computer;
            const bool beginner = classic::settingsFor(static_cast<Level>(options.level)).beginner;
            for (int r = 1; r <= PlaySide; ++r) {
                for (int c = 1; c <= PlaySide; ++c) {
                    if (c > 1) lines << ' ';
                    lines << classic::scorePoint(board, c, r, side, beginner);
                }
                lines << '\n';
            }
            break;
        }
        case Mode::Move: {
            if (state.moveCount >= MaxMoves)
                return problem("the board is full, there is no move to choose");
            if (options.level == MasterLevel) return analyseMaster(options, state, record);
            if (options.seed) random.seed(*options.seed);
            const MoveTrace trace = traceMove(state, static_cast<Level>(options.level), random);
            lines << traceLines(trace,
                                {.candidates = options.candidates, .progress = options.trace});
            break;
        }
    }
    return Analysis(std::in_place_index<0>, lines.str());
}

std::string describe(const platform::FileError& error) {
    if (error.code == platform::IoReadBeyondEnd)
        return error.message + " (the file is shorter than its count of stones says)";
    return error.message;
}

}  // namespace
}  // namespace analyze

int runAnalyze(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               std::uint32_t clockSeed) {
    if (args.empty()) {
        err << analyze::Help;
        return AnalyzeFailed;
    }
    const auto parsed = analyze::parseArgs(args);
    if (const auto* information = std::get_if<analyze::Information>(&parsed)) {
        if (*information == analyze::Information::Help)
            out << analyze::Help;
        else if (*information == analyze::Information::Puzzles)
            out << puzzleLines(shippedPuzzles());
        else
            out << analyze::Program << " (Lumora) " << Version << '\n';
        return AnalyzeOk;
    }
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        err << analyze::Program << ": " << *problem << " (" << analyze::Usage << ")\n";
        return AnalyzeFailed;
    }
    const analyze::Options& options = std::get<analyze::Options>(parsed);

    Random random(clockSeed);
    int status = AnalyzeOk;
    for (const std::string& path : options.files) {
        // The record is kept beside the game it makes: it may name the rule.
        const auto read = records::readSavedGame(path);
        const auto* record = std::get_if<records::SavedGame>(&read);
        GameState state;
        NullView view;
        std::optional<platform::FileError> failure;
        if (record == nullptr)
            failure = std::get<platform::FileError>(read);
        else
            failure = records::replaySavedGame(*record, state, view);
        if (failure) {
            err << analyze::Program << ": " << path << ": " << analyze::describe(*failure) << '\n';
            status = AnalyzeFailed;
            continue;
        }

        const auto result = analyze::analyse(options, state, *record, random);
        if (result.index() == 1) {
            err << analyze::Program << ": " << path << ": " << std::get<1>(result) << '\n';
            status = AnalyzeFailed;
            continue;
        }
        if (options.files.size() > 1) out << "file " << path << '\n';
        out << std::get<0>(result);
        out.flush();
    }
    return status;
}

}  // namespace lumora
