#include "tools/pbrain/search_report.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/pbrain/position.h"

namespace lumora::pbrain {

namespace {

// The engine's unit of value: a value v stands for odds of e^(v / ValueUnit) for the side to
// move (its learned evaluation is fitted so).
constexpr double ValueUnit = 400;

std::string moveList(const std::vector<Point>& moves) {
    std::string text;
    for (const Point p : moves) text += (text.empty() ? "" : " ") + moveText(p);
    return text;
}

}  // namespace

std::string evalText(int score) {
    // A forced result whose distance the search does not know (a move shown to lose by a threat
    // look, say) is "+M*" or "-M*", as Rapfi writes a database's.
    const auto plies = [](int distance) {
        return distance <= master::MaxLineDistance ? std::to_string(distance) : std::string("*");
    };
    if (score > master::MateBound) return "+M" + plies(master::MateScore - score);
    if (score < -master::MateBound) return "-M" + plies(master::MateScore + score);
    return std::to_string(score);
}

double winRate(int score) {
    if (score > master::MateBound) return 1;
    if (score < -master::MateBound) return 0;
    return 1 / (1 + std::exp(-score / ValueUnit));
}

std::vector<std::string> infoBlock(const master::BestLines& of, int index, int count) {
    const master::AnalysisLine& line = of.lines[static_cast<std::size_t>(index)];
    const std::uint64_t speed =
        of.nodes * 1000 / static_cast<std::uint64_t>(std::max(of.elapsedMs, 1));
    std::ostringstream rate;
    rate << static_cast<float>(winRate(line.score));
    const int selDepth = std::max(line.depth, static_cast<int>(line.pv.size()));
    return {"INFO PV " + std::to_string(index),
            "INFO NUMPV " + std::to_string(count),
            "INFO DEPTH " + std::to_string(line.depth),
            "INFO SELDEPTH " + std::to_string(selDepth),
            "INFO NODES " + std::to_string(of.nodes),
            "INFO TOTALNODES " + std::to_string(of.nodes),
            "INFO TOTALTIME " + std::to_string(of.elapsedMs),
            "INFO SPEED " + std::to_string(speed),
            "INFO EVAL " + evalText(line.score),
            "INFO WINRATE " + rate.str(),
            "INFO BESTLINE " + moveList(line.pv),
            "INFO PV DONE"};
}

std::string lineMessage(const master::BestLines& of, int index) {
    const master::AnalysisLine& line = of.lines[static_cast<std::size_t>(index)];
    return "MESSAGE (" + std::to_string(index + 1) + ") " + evalText(line.score) + " | " +
           std::to_string(line.depth) + " | " + moveList(line.pv);
}

SearchReport::SearchReport(int show, Sink sink, std::chrono::steady_clock::time_point since,
                           int lines)
    : show_(show & (ShowRealtime | ShowLines)),
      lines_(lines),
      sink_(std::move(sink)),
      since_(since) {
    if (show_ & ShowRealtime)
        listener_.rootMove = [this](const master::RootMoveEvent& e) { onRootMove(e); };
    listener_.lines = [this](const master::BestLines& a) { onLines(a); };
}

bool SearchReport::realtimeDue() const {
    return (show_ & ShowRealtime) &&
           std::chrono::steady_clock::now() - since_ >= std::chrono::milliseconds(RealtimeAfterMs);
}

void SearchReport::onRootMove(const master::RootMoveEvent& e) {
    if (!realtimeDue()) return;
    const std::string at = " " + moveText(e.move);
    if (!e.ended) {
        sink_("MESSAGE REALTIME POS" + at);
        return;
    }
    sink_("MESSAGE REALTIME DONE" + at);
    if (e.score < -master::MateBound)
        sink_("MESSAGE REALTIME LOST" + at);
    else if (e.best)
        sink_("MESSAGE REALTIME BEST" + at);
}

void SearchReport::onLines(const master::BestLines& analysis) {
    // Each line that is new or changed since the last report gets its block, as it settles.
    if (show_ & ShowLines) {
        const int count = static_cast<int>(analysis.lines.size());
        for (int k = 0; k < count; ++k) {
            const auto& line = analysis.lines[static_cast<std::size_t>(k)];
            const bool same = static_cast<int>(last_.lines.size()) > k &&
                              last_.lines[static_cast<std::size_t>(k)].move == line.move &&
                              last_.lines[static_cast<std::size_t>(k)].depth == line.depth &&
                              last_.lines[static_cast<std::size_t>(k)].score == line.score;
            if (!same)
                for (const std::string& text : infoBlock(analysis, k, lines_)) sink_(text);
        }
    }
    last_ = analysis;
    if (realtimeDue() && !analysis.lines.empty()) {
        sink_("MESSAGE REALTIME REFRESH");
        sink_("MESSAGE REALTIME BEST " + moveText(analysis.lines.front().move));
    }
}

}  // namespace lumora::pbrain
