// The review's marks as the person reads them: the word of each mark and the count of each kind.
#pragma once

#include <QString>

#include "ai/master/review.h"

namespace lumora::ui {

// "好棋", "疑问手", "错过必胜", "失误"; empty for no mark.
QString markText(master::MoveMark mark);

// "失误 2 处, 错过必胜 1 次, 疑问手 0 处, 好棋 5 步".
QString marksText(const master::ReviewCounts& counts);

}  // namespace lumora::ui
