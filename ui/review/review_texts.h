// The review's words: how the window names a move's cell, a rule, the advantage, and why moves
// after the end of the game are not judged.
#pragma once

#include <QString>
#include <vector>

#include "ai/master/review.h"
#include "game/line_rule.h"

namespace lumora::ui {

// "h8": a move's cell in the usual written form.
QString pointName(master::Point p);

// The rules as the window names them: "连珠(黑方有禁手)", ...
QString ruleName(Rule rule);

// Why the moves from end.firstUnjudged on are not judged: "第 10–12 手在终局之后, 不作评判: 第 9
// 手黑方连成五子, 黑胜."
QString recordEndText(const master::RecordEnd& end, const std::vector<master::Point>& moves);

// The advantage as the list shows it: black's side ("+120"), or who wins by force ("黑胜").
QString scoreText(const master::PositionAssessment& a);

}  // namespace lumora::ui
