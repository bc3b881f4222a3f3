// A one-line fingerprint of the computer player's behaviour: for every position of the suite at
// levels 1, 5 and 9, a fresh player seeded with 1 chooses a move, and the chosen move, the root's
// candidate lists, every progress value shown and the repaint requests are hashed (64-bit FNV-1a
// over their text: the lines lumora-analyze --candidates --trace prints, with a line for the
// repaints before the move). Any change in what the player does changes the hash.
//   lumora-bench-signature DIR|FILE...            prints the signature
//   lumora-bench-signature --expect HEX DIR|FILE... exits 1 unless the signature is HEX
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/suite.h"
#include "tools/analyze/move_trace.h"

namespace {

using namespace lumora;

class Fnv1a {
  public:
    void add(const std::string& text) {
        for (const unsigned char ch : text) {
            hash_ ^= ch;
            hash_ *= 0x100000001b3u;
        }
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

// What one move shows, as lumora-analyze --candidates --trace prints it, and the repaints.
std::string oneMove(const GameState& state, Level level) {
    Random random(1);
    return traceLines(traceMove(state, level, random),
                      {.candidates = true, .progress = true, .repaints = true});
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string expected;
    if (args.size() >= 2 && args[0] == "--expect") {
        expected = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    const std::vector<std::string> files = bench::suiteFiles(args);
    if (files.empty()) {
        std::fprintf(stderr, "usage: lumora-bench-signature [--expect HEX] DIR|FILE...\n");
        return 2;
    }
    std::vector<GameState> states(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!bench::loadPosition(files[i], states[i])) return 2;

    Fnv1a hash;
    for (const Level level : {Level::Beginner, Level::Intermediate, Level::Advanced}) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            hash.add("level " + std::to_string(plies(level)) + " position " + std::to_string(i) +
                     '\n');
            hash.add(oneMove(states[i], level));
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash.value());
    std::printf("%s\n", text);
    if (!expected.empty() && expected != text) {
        std::fprintf(stderr, "behaviour signature %s, expected %s\n", text, expected.c_str());
        return 1;
    }
    return 0;
}
