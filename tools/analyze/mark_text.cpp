#include "tools/analyze/mark_text.h"

namespace lumora {

const char* markWord(master::MoveMark mark) {
    switch (mark) {
        case master::MoveMark::Good:
            return "好棋";
        case master::MoveMark::Dubious:
            return "疑问手";
        case master::MoveMark::MissedWin:
            return "错过必胜";
        case master::MoveMark::Blunder:
            return "失误";
        case master::MoveMark::None:
            break;
    }
    return "-";
}

std::string marksLine(const master::ReviewCounts& counts) {
    return "失误 " + std::to_string(counts.blunders) + " 处, 错过必胜 " +
           std::to_string(counts.missedWins) + " 次, 疑问手 " + std::to_string(counts.dubious) +
           " 处, 好棋 " + std::to_string(counts.good) + " 步";
}

}  // namespace lumora
