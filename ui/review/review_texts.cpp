#include "ui/review/review_texts.h"

#include "game/board.h"
#include "game/records/move_notation.h"
#include "game/renju.h"

namespace lumora::ui {

namespace {

QString sideName(master::Colour side) {
    return side == master::Colour::Black ? QStringLiteral("黑方") : QStringLiteral("白方");
}

}  // namespace

QString pointName(master::Point p) {
    return QString::fromStdString(records::cellName(toCell(p)));
}

QString ruleName(Rule rule) {
    switch (rule) {
        case Rule::ExactFive:
            return QStringLiteral("恰好五子胜(长连不算)");
        case Rule::Freestyle:
            return QStringLiteral("自由规则(五子及以上胜)");
        case Rule::Renju:
            return QStringLiteral("连珠(黑方有禁手)");
        case Rule::Lumora:
            break;
    }
    return QStringLiteral("Lumora 规则(恰好五子胜, 长连判负)");
}

QString recordEndText(const master::RecordEnd& end, const std::vector<master::Point>& moves) {
    const int first = end.firstUnjudged;
    const int last = static_cast<int>(moves.size());
    const QString range = last > first ? QStringLiteral("第 %1–%2 手").arg(first).arg(last)
                                       : QStringLiteral("第 %1 手").arg(first);
    const QString at = QStringLiteral("第 %1 手").arg(first);
    switch (end.stop) {
        case master::RecordStop::None:
            return {};
        case master::RecordStop::TakenCell:
            return QStringLiteral("%1不作评判: %2(%3)落在已有棋子的交叉点上.")
                .arg(range, at, pointName(moves[static_cast<std::size_t>(first - 1)]));
        case master::RecordStop::OffBoard:
        case master::RecordStop::BoardSize:
            return QStringLiteral("%1不作评判: %2落在棋盘之外.").arg(range, at);
        case master::RecordStop::GameOver:
            break;
    }
    const QString ended = QStringLiteral("第 %1 手").arg(first - 1) + sideName(end.mover);
    const QString result = !end.winner                            ? QStringLiteral("和棋")
                           : *end.winner == master::Colour::Black ? QStringLiteral("黑胜")
                                                                  : QStringLiteral("白胜");
    QString how;
    if (end.foul != Foul::None)
        how = QStringLiteral("%1下在禁手点(%2), 按连珠规则%3")
                  .arg(ended, QString::fromUtf8(foulWords(end.foul).shortName), result);
    else if (!end.winner)
        how = QStringLiteral("%1下满了棋盘, %2").arg(ended, result);
    else {
        const QString line =
            end.line == 5 ? QStringLiteral("连成五子") : QStringLiteral("连成 %1 子").arg(end.line);
        how = *end.winner == end.mover
                  ? QStringLiteral("%1%2, %3").arg(ended, line, result)
                  : QStringLiteral("%1%2, 长连判负, %3").arg(ended, line, result);
    }
    return QStringLiteral("%1在终局之后, 不作评判: %2.").arg(range, how);
}

QString scoreText(const master::PositionAssessment& a) {
    if (a.winner)
        return *a.winner == master::Colour::Black ? QStringLiteral("黑胜") : QStringLiteral("白胜");
    if (a.decided) return QStringLiteral("和");
    return a.blackScore > 0 ? QStringLiteral("+%1").arg(a.blackScore)
                            : QString::number(a.blackScore);
}

}  // namespace lumora::ui
