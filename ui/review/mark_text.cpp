#include "ui/review/mark_text.h"

namespace lumora::ui {

QString markText(master::MoveMark mark) {
    switch (mark) {
        case master::MoveMark::Good:
            return QStringLiteral("好棋");
        case master::MoveMark::Dubious:
            return QStringLiteral("疑问手");
        case master::MoveMark::MissedWin:
            return QStringLiteral("错过必胜");
        case master::MoveMark::Blunder:
            return QStringLiteral("失误");
        case master::MoveMark::None:
            break;
    }
    return {};
}

QString marksText(const master::ReviewCounts& counts) {
    return QStringLiteral("失误 %1 处, 错过必胜 %2 次, 疑问手 %3 处, 好棋 %4 步")
        .arg(counts.blunders)
        .arg(counts.missedWins)
        .arg(counts.dubious)
        .arg(counts.good);
}

}  // namespace lumora::ui
