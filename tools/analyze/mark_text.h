// The review's marks in lumora-analyze's lines: the word of each mark, the review window's own,
// and the count of each kind.
#pragma once

#include <string>

#include "ai/master/review.h"

namespace lumora {

// "好棋", "疑问手", "错过必胜", "失误"; "-" for no mark.
const char* markWord(master::MoveMark mark);

// "失误 2 处, 错过必胜 1 次, 疑问手 0 处, 好棋 5 步".
std::string marksLine(const master::ReviewCounts& counts);

}  // namespace lumora
