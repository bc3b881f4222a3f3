// lumora-analyze's command line: its options, what they ask for, and the texts that explain them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ai/master_chooser.h"
#include "game/line_rule.h"

namespace lumora::analyze {

inline constexpr const char* Program = "lumora-analyze";
// On one line, after the problem with a command line.
extern const char* const Usage;
// For --help and a command line with no arguments at all.
extern const char* const Help;

// The level value that stands for 大师, the strong player.
inline constexpr int MasterLevel = 0;
// The most positions --review judges side by side.
inline constexpr int MaxReviewThreads = 64;

enum class Mode { Move, Scores, Result, Review };

struct Options {
    int level = 1;  // 1, 5, 9 or MasterLevel
    std::optional<std::uint32_t> seed;
    int masterTimeMs = static_cast<int>(MasterChooser::DefaultLimits.timeMs);
    int masterDepth = 0;       // a fixed depth in place of the time budget
    int masterStrength = 100;  // 0 to 100: the strength of the move (not of the review)
    bool timeGiven = false;
    Rule rule = Rule::Lumora;
    bool ruleGiven = false;
    bool candidates = false;
    bool trace = false;
    std::optional<int> scoresSide;
    bool result = false;
    bool review = false;
    int reviewThreads = 1;  // --threads: positions judged side by side
    std::vector<std::string> files;

    Mode mode() const {
        if (review) return Mode::Review;
        if (result) return Mode::Result;
        if (scoresSide) return Mode::Scores;
        return Mode::Move;
    }
};

// What the command line asks for besides analysing files.
enum class Information { Help, Version, Puzzles };

// The name --rule takes for `rule`: "lumora", "exact", "freestyle", "renju".
std::string nameOf(Rule rule);

// Reads the command line (without the program's name); the error text when it is bad.
std::variant<Options, std::string, Information> parseArgs(const std::vector<std::string>& args);

}  // namespace lumora::analyze
