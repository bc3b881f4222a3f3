// pbrain-lumora: Lumora's computer player as a brain for Gomoku tournament managers. Commands come
// on standard input, one a line; replies go to standard output.
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "ai/master/strength.h"
#include "game/board.h"
#include "lumora/version.h"
#include "platform/file_io.h"
#include "tools/common/command_line.h"
#include "tools/common/standard_output.h"
#include "tools/pbrain/brain.h"
#include "tools/pbrain/classic_player.h"
#include "tools/pbrain/master_player.h"

namespace {

constexpr char Usage[] =
    "usage: pbrain-lumora [--level master|1|5|9] [--strength P] [--seed N]\n"
    "                     [--eval network|learned|features|hand] [--threads N]\n"
    "       pbrain-lumora --help | --version\n"
    "  --level    master (the strong level, the default) or the desktop levels' search depth in\n"
    "             plies (1 is the beginner level)\n"
    "  --strength the master level's strength, 0 to 100 (default 100, full strength); the\n"
    "             manager's INFO strength replaces it\n"
    "  --seed     seed of the tie-breaking generator (default: from the clock)\n"
    "  --eval     the master level's evaluation; by default a network fitted to self-play\n"
    "             games on 15 x 15, and the pattern tables under renju and on other sizes;\n"
    "             network (the network under every rule, on 15 x 15), learned (the pattern\n"
    "             tables fitted by lumora-tune), features (the fitted line features of earlier\n"
    "             versions) or hand (the hand-set line values of versions before them)\n"
    "  --threads  the master level's search threads unless the manager sets them (INFO\n"
    "             thread_num); default 1\n"
    "  --help     print this usage and exit\n"
    "  --version  print the version and exit\n"
    "Commands come on standard input, one a line, as a Gomocup manager sends them.\n";

// Said once on standard error when a person starts the brain in a terminal; a manager, which
// talks through pipes, never sees it.
constexpr char TerminalGreeting[] =
    "pbrain-lumora speaks the Gomocup protocol on standard input and output: type START 15, "
    "then BEGIN (or TURN 7,7 to move first), and END to leave.\n";

// The most memory the program has held so far, as a manager measures it (resident pages): the
// kernel's high-water mark of this program's pages. (getrusage would count the pages of the
// process before it started this program, a manager's own among them.) Nothing when it cannot
// be read.
std::size_t peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream field(line.substr(6));
            std::size_t kilobytes = 0;
            return field >> kilobytes ? kilobytes * 1024 : 0;
        }
    return 0;
}

// The main search's constants one a line (name, value, least, most), for a tuner.
void listSearchParams(std::ostream& out) {
    const lumora::master::SearchParams defaults;
    for (const auto& p : lumora::master::searchParamTable())
        out << p.name << ' ' << defaults.*p.field << ' ' << p.least << ' ' << p.most << '\n';
}

int usageError(std::string_view message) {
    std::cerr << "pbrain-lumora: " << message << "\n" << Usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    lumora::platform::ignoreFileSizeSignal();
    int level = 0;  // 0: the master level
    std::uint64_t seed = lumora::clockSeed();
    auto evaluation = lumora::master::Evaluation::Standard;
    int strength = lumora::master::FullStrength;
    int threads = 1;
    // A tuner's options, left out of the usage: --param NAME=VALUE sets one of the master
    // level's search constants, --list-params lists them.
    lumora::master::SearchParams params;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return lumora::flushStandardOutput(std::cout, std::cerr, "pbrain-lumora") ? 0 : 1;
        }
        if (arg == "--version") {
            std::cout << "pbrain-lumora (Lumora) " << lumora::Version << "\n";
            return lumora::flushStandardOutput(std::cout, std::cerr, "pbrain-lumora") ? 0 : 1;
        }
        if (arg == "--list-params") {
            listSearchParams(std::cout);
            return lumora::flushStandardOutput(std::cout, std::cerr, "pbrain-lumora") ? 0 : 1;
        }
        if (arg != "--level" && arg != "--seed" && arg != "--eval" && arg != "--threads" &&
            arg != "--strength" && arg != "--param")
            return usageError("unknown option " + std::string(arg));
        if (i + 1 >= argc) return usageError(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        if (arg == "--param") {
            const auto eq = value.find('=');
            int number = 0;
            const char* end = value.data() + value.size();
            const bool read = eq != std::string_view::npos &&
                              std::from_chars(value.data() + eq + 1, end, number) ==
                                  std::from_chars_result{end, std::errc{}};
            if (!read || !lumora::master::setSearchParam(params, value.substr(0, eq), number))
                return usageError("bad --param " + std::string(value));
            continue;
        }
        if (arg == "--eval") {
            if (value == "hand")
                evaluation = lumora::master::Evaluation::HandSet;
            else if (value == "learned")
                evaluation = lumora::master::Evaluation::Learned;
            else if (value == "features")
                evaluation = lumora::master::Evaluation::Features;
            else if (value == "network")
                evaluation = lumora::master::Evaluation::Network;
            else
                return usageError("--eval must be hand, learned, features or network");
            continue;
        }
        if (arg == "--threads") {
            const auto number =
                lumora::parseWholeNumber(value, 1, lumora::master::MaxSearchThreads);
            if (!number)
                return usageError("--threads must be from 1 to " +
                                  std::to_string(lumora::master::MaxSearchThreads));
            threads = static_cast<int>(*number);
            continue;
        }
        if (arg == "--level" && value == "master") {
            level = 0;
            continue;
        }
        if (arg == "--strength") {
            const auto p = lumora::parseWholeNumber(value, lumora::master::MinStrength,
                                                    lumora::master::FullStrength);
            if (!p) return usageError("--strength must be a whole number from 0 to 100");
            strength = static_cast<int>(*p);
            continue;
        }
        const auto number = lumora::parseWholeNumber(value, 0, UINT64_MAX);
        if (!number) return usageError("bad value for " + std::string(arg));
        if (arg == "--level") {
            if (*number != 1 && *number != 5 && *number != 9)
                return usageError("--level must be master, 1, 5 or 9");
            level = static_cast<int>(*number);
        } else {
            seed = *number;
        }
    }

    lumora::Random random(static_cast<lumora::Random::result_type>(seed));
    std::unique_ptr<lumora::pbrain::BrainPlayer> player;
    if (level == 0)
        player = std::make_unique<lumora::pbrain::MasterPlayer>(seed, evaluation, threads, strength,
                                                                params);
    else
        player = std::make_unique<lumora::pbrain::ClassicPlayer>(random, level);
    lumora::pbrain::Brain brain(*player);
    // The player has made its tables: the manager's memory limit must leave room for them.
    brain.setProgramBytes(peakResidentBytes());
    if (isatty(STDIN_FILENO) == 1) std::cerr << TerminalGreeting << std::flush;
    // The input is read on a thread of its own; the replies are flushed as they are written, by
    // the session alone, so reading need not flush them.
    std::cin.tie(nullptr);
    brain.run(std::cin, std::cout);

    // Replies the manager never got are a failure, not a quiet success.
    return lumora::flushStandardOutput(std::cout, std::cerr, "pbrain-lumora") ? 0 : 1;
}
