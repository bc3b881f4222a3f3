// The analysis board's words: a value as the board and the lists write it, the end of the game
// its stones made, and what the look for a win by threats found.
#pragma once

#include <QString>

#include "ai/master/analysis.h"
#include "ui/analysis/analysis_worker.h"
#include "ui/analysis/position_judge.h"

namespace lumora::ui {

// "黑" or "白".
QString colourName(master::Colour colour);

// The value of a move or a position, `score` for `mover`, from black's side as the review
// writes it: "+120", "-35", "黑胜", "白胜".
QString valueText(int score, master::Colour mover);

// Why no stone goes on any more: "第 9 手黑方连成五子, 黑胜.", "第 12 手黑方下在禁手点(三三),
// 按连珠规则白胜.", ...
QString gameEndText(const GameEnd& end);

// What the look found for `side`: "黑方有连续冲四的必胜 (VCF), 共 5 手.", "黑方没有连续冲四的
// 必胜; 有冲四活三的必胜 (VCT), 共 7 手.", "在限定的搜索范围内没有找到黑方的必胜 (VCF, VCT).", ...
QString threatCheckText(const ThreatCheck& check, master::Colour side);

}  // namespace lumora::ui
