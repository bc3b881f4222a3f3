/*
 * Puts results into the Chinese sentences that the analysis window shows. The functions keep no
 * state: each picks its wording from the fields of the value it is given, testing the cases in an
 * order where later ones rely on earlier ones having returned.
 */
#include "ui/analysis/analysis_texts.h"

#include <cstdlib>

#include "ai/master/review.h"
#include "game/renju.h"
#include "ui/review/review_texts.h"

namespace lumora::ui {

namespace {

QString sideName(master::Colour side) {
    return colourName(side) + QStringLiteral("方");
}

}  // namespace

QString colourName(master::Colour colour) {
    return colour == master::Colour::Black ? QStringLiteral("黑") : QStringLiteral("白");
}

QString valueText(int score, master::Colour mover) {
    master::PositionAssessment assessment;
    // The score is for the mover and the text is from black's side, so white's 35 becomes -35.
    assessment.blackScore = mover == master::Colour::Black ? score : -score;
    // A score beyond MateBound stands for a decided game: positive, the mover wins; negative, the
    // other side does.
    if (std::abs(score) > master::MateBound)
        assessment.winner = score > 0 ? mover : master::other(mover);
    return scoreText(assessment);
}

QString gameEndText(const GameEnd& end) {
    if (!end.over()) return {};
    const QString who = QStringLiteral("第 %1 手").arg(end.stone) + sideName(end.mover);
    const QString result =
        !end.winner ? QStringLiteral("和棋") : colourName(*end.winner) + QStringLiteral("胜");
    // A foul is tested before the line length, since the sentence for it names the foul and not a
    // line.
    if (end.foul != Foul::None)
        return QStringLiteral("%1下在禁手点(%2), 按连珠规则%3.")
            .arg(who, QString::fromUtf8(foulWords(end.foul).shortName), result);
    if (!end.winner) return QStringLiteral("%1下满了棋盘, %2.").arg(who, result);
    const QString line =
        end.line == 5 ? QStringLiteral("连成五子") : QStringLiteral("连成 %1 子").arg(end.line);
    if (*end.winner == end.mover) return QStringLiteral("%1%2, %3.").arg(who, line, result);
    // Only a line that lost its mover the game gets here, so the winner named is the other side.
    return QStringLiteral("%1%2, 长连判负, %3.").arg(who, line, result);
}

QString threatCheckText(const ThreatCheck& check, master::Colour side) {
    using Verdict = master::ThreatWin::Verdict;
    const QString who = sideName(side);
    const auto length = [](const master::ThreatWin& win) {
        QString text = QStringLiteral("共 %1 手").arg(win.line.size());
        if (win.forcedFoul) text += QStringLiteral(", 对方只能下在禁手点");
        if (win.cut) text += QStringLiteral(" (只列出了前面几手)");
        return text;
    };
    if (check.fours.verdict == Verdict::Wins)
        return QStringLiteral("%1有连续冲四的必胜 (VCF), %2.").arg(who, length(check.fours));
    // Verdict::None says there is no such win; any verdict besides it and Wins only says that none
    // was found in the time given.
    const QString noFours =
        check.fours.verdict == Verdict::None
            ? QStringLiteral("%1没有连续冲四的必胜 (VCF)").arg(who)
            : QStringLiteral("在限定的时间内没有找到%1连续冲四的必胜 (VCF)").arg(who);
    // With no result for the second look, the sentence ends after the fours.
    if (!check.threes) return noFours + QStringLiteral(".");
    if (check.threes->verdict == Verdict::Wins)
        return QStringLiteral("%1; 有冲四活三的必胜 (VCT), %2.")
            .arg(noFours, length(*check.threes));
    if (check.threes->verdict == Verdict::None)
        return QStringLiteral("%1; 在限定的搜索范围内也没有冲四活三的必胜 (VCT).").arg(noFours);
    return QStringLiteral("%1; 在限定的时间内也没有找到冲四活三的必胜 (VCT).").arg(noFours);
}

}  // namespace lumora::ui
