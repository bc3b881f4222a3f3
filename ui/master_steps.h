// The steps between 高级 and 大师 in the 选项 menu and the settings dialog: 大师 at a strength
// below its full one (ai/master/strength.h), named as Chinese players name amateur ranks (级 below
// 段, 一级 the highest 级, then 初段, 二段 and up), weakest first.
#pragma once

#include <array>

namespace lumora::ui {

struct MasterStep {
    const char* name;  // the caption, without its access key
    char key;          // the access key of its menu item
    int strength;      // 0 to 99
    // Its Elo above 高级 (level 9) at about a second a move, as bench/strength-ladder.sh measured
    // it in 104 games a pairing on a quiet machine (bench/master/NOTES.md); the help shows it.
    int elo;
};

inline constexpr std::array<MasterStep, 6> MasterSteps{{
    {"业余二级", '1', 0, 209},
    {"业余一级", '2', 20, 383},
    {"业余初段", '3', 40, 592},
    {"业余二段", '4', 60, 801},
    {"业余三段", '5', 80, 983},
    {"业余四段", '6', 90, 1086},
}};

// 大师 itself, at full strength on one thread, for the help's table.
inline constexpr int MasterElo = 1136;

}  // namespace lumora::ui
