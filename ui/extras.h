// The About box, the help window and the font substitutes, made by the dialogs library.
#pragma once

class QDialog;
class QWidget;

namespace lumora::ui {

// The About box, hidden, owned by `parent`.
QDialog* CreateAboutBox(QWidget* parent);
// The help window about the rules, the controls, the levels and saved games, hidden, owned by
// `owner`; ShowHelp brings it up (again) at the top of its text.
QWidget* CreateHelpWindow(QWidget* owner);
void ShowHelp(QWidget* helpWindow);
// Maps the font names the windows ask for ("隶书", "宋体", "MS Sans Serif") onto installed fonts.
void InstallFonts();

}  // namespace lumora::ui
