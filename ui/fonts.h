// Font names the program asks for, mapped onto fonts that Debian provides.
#pragma once

namespace lumora::ui {

// Registers substitutes for "隶书" (AR PL UKai, a brush-style face), "宋体" and "MS Sans Serif"
// (WenQuanYi Zen Hei), each with fallbacks. Call once at start-up, after the QApplication
// exists and before any window is built.
void installFontSubstitutes();

}  // namespace lumora::ui
