// The About box, the help window and the font substitutes, made by the dialogs library.
#pragma once

class QDialog;
class QWidget;

namespace lumora::ui {

// The About box, hidden, owned by `parent`.
QDialog* CreateAboutBox(QWidget* parent);
// Opens the help window about the rules, the controls, the levels and saved games.
void ShowHelp(QWidget* owner);
// Maps the font names the windows ask for ("隶书", "宋体", "MS Sans Serif") onto installed fonts.
void InstallFonts();

}  // namespace lumora::ui
