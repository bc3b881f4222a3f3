// What the brain says of a search while it runs, in the words the analysis boards read (Yixin-Board
// and the boards built on Rapfi): the realtime marks of the root moves and the block of INFO
// lines of each best line. INFO show_detail chooses them: bit 1 the realtime marks, bit 2 the
// INFO blocks.
//
//   MESSAGE REALTIME POS x,y      the root move the search takes up
//   MESSAGE REALTIME DONE x,y     and puts down again;
//   MESSAGE REALTIME LOST x,y     then, if it loses by force,
//   MESSAGE REALTIME BEST x,y     or else if it is the best of its iteration so far
//   MESSAGE REALTIME REFRESH      a line settled at a new depth: the marks start again,
//   MESSAGE REALTIME BEST x,y     with the best move
//
//   INFO PV k / NUMPV n / DEPTH d / SELDEPTH s / NODES n / TOTALNODES n / TOTALTIME ms /
//   SPEED n / EVAL v / WINRATE w / BESTLINE x,y x,y ... / PV DONE
//
// The INFO blocks only where show_detail asks for them: Yixin-Board itself reads the realtime
// marks and takes any other line it does not know for the brain's move.
//
// EVAL is the value for the side to move, "+Mn" or "-Mn" for a win or a loss in n plies; WINRATE
// the side's chance of winning the value stands for. The realtime marks wait until the search
// has run RealtimeAfterMs, so that a short search sends none.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ai/master/types.h"

namespace lumora::pbrain {

// The bits of INFO show_detail.
inline constexpr int ShowRealtime = 1;
inline constexpr int ShowLines = 2;
// The time a search runs before its realtime marks are sent.
inline constexpr int RealtimeAfterMs = 200;

// "+Mn", "-Mn" or the value.
std::string evalText(int score);
// The chance of winning a value stands for (1 and 0 for a win and a loss by force).
double winRate(int score);
// The INFO block of line `index` of `count` lines in the BestLines `of`.
std::vector<std::string> infoBlock(const master::BestLines& of, int index, int count);
// The same line as one MESSAGE: "MESSAGE (k) EVAL | DEPTH | x,y x,y ...", k from 1.
std::string lineMessage(const master::BestLines& of, int index);

class SearchReport {
  public:
    using Sink = std::function<void(const std::string&)>;

    // `show`: the bits of INFO show_detail; `sink` takes each line as it comes; the search began
    // at `since` and gives `lines` lines (NUMPV).
    SearchReport(int show, Sink sink, std::chrono::steady_clock::time_point since, int lines = 1);
    SearchReport(const SearchReport&) = delete;
    SearchReport& operator=(const SearchReport&) = delete;

    // Null when nothing is to be shown.
    const master::SearchListener* listener() const { return show_ ? &listener_ : nullptr; }
    // The lines as the search last reported them.
    const master::BestLines& last() const { return last_; }

  private:
    bool realtimeDue() const;
    void onRootMove(const master::RootMoveEvent& event);
    void onLines(const master::BestLines& analysis);

    int show_;
    int lines_;
    Sink sink_;
    std::chrono::steady_clock::time_point since_;
    master::SearchListener listener_;
    master::BestLines last_;
};

}  // namespace lumora::pbrain
