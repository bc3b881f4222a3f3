// The Qt object names of every window, control and menu item of the program.
//
// Widget tests and outside scripts (end-to-end runs, accessibility and automation tools) look the
// controls up by these names, so they are part of the program's outward face and never change,
// however the code that builds the controls is named. Every setObjectName in ui/ takes its name
// from here.
#pragma once

namespace lumora::ui::objectNames {

// --- The main window ------------------------------------------------------------------------
inline constexpr char mainWindow[] = "Form1";
inline constexpr char clientArea[] = "client";
inline constexpr char boardPicture[] = "qipanPicture";
inline constexpr char saveButton[] = "SpeedButton1";
inline constexpr char newGameButton[] = "SpeedButton2";
inline constexpr char openButton[] = "SpeedButton3";
inline constexpr char progressGauge[] = "guge1";
inline constexpr char undoButton[] = "SpeedButton5";
inline constexpr char blinkTimer[] = "Timer1";
// The ring that marks the hinted cell for a moment.
inline constexpr char hintMarker[] = "hintMarker";
// A stone's sprite is this followed by its move number: "Piece1", "Piece2", ...
inline constexpr char stoneSpritePrefix[] = "Piece";
// The Ctrl+Z action that works 悔棋, and the mark over the stones that decided a finished game.
inline constexpr char undoShortcut[] = "undoShortcut";
inline constexpr char winLineMarker[] = "winLineMarker";

// The 游戏 menu. A menu and the action that opens it from the menu bar share the name.
inline constexpr char gameMenu[] = "N1";
inline constexpr char newGameItem[] = "N2";
inline constexpr char saveItem[] = "N3";
inline constexpr char openItem[] = "N4";
inline constexpr char hintItem[] = "hintItem";
inline constexpr char gameMenuSeparator[] = "N5";
inline constexpr char quitItem[] = "N6";

// The 选项 menu.
inline constexpr char optionsMenu[] = "O1";
inline constexpr char beginnerLevelItem[] = "check1";
inline constexpr char intermediateLevelItem[] = "check2";
inline constexpr char advancedLevelItem[] = "check3";
inline constexpr char masterLevelItem[] = "checkMaster";
inline constexpr char levelsSeparator[] = "N12";
inline constexpr char woodLookItem[] = "N11";
inline constexpr char marbleLookItem[] = "N21";
inline constexpr char crystalLookItem[] = "N31";
inline constexpr char looksSeparator[] = "N10";
inline constexpr char settingsItem[] = "S1";

// The 帮助 menu.
inline constexpr char helpMenu[] = "N7";
inline constexpr char helpTopicsItem[] = "N8";
inline constexpr char helpMenuSeparator[] = "N9";
inline constexpr char aboutItem[] = "A1";

// --- The settings dialog --------------------------------------------------------------------
inline constexpr char settingsDialog[] = "Form2";
inline constexpr char levelGroup[] = "RadioGroup2";
inline constexpr char entryLevelButton[] = "check4";
inline constexpr char beginnerLevelButton[] = "check1";
inline constexpr char intermediateLevelButton[] = "check2";
inline constexpr char advancedLevelButton[] = "check3";
inline constexpr char confirmButton[] = "BitBtn1";
inline constexpr char cancelButton[] = "BitBtn2";
inline constexpr char openerGroup[] = "GroupBox1";
inline constexpr char computerOpensButton[] = "RadioButton2";
inline constexpr char humanOpensButton[] = "man";

// --- The About box --------------------------------------------------------------------------
inline constexpr char aboutDialog[] = "AboutBox";
inline constexpr char aboutPanel[] = "Panel1";
inline constexpr char aboutPicture[] = "Image1";
inline constexpr char productName[] = "ProductName";
inline constexpr char productVersion[] = "Version";
inline constexpr char copyrightLine[] = "Copyright";
inline constexpr char publisher[] = "Label1";
inline constexpr char aboutOkButton[] = "OKButton";

// --- The help window ------------------------------------------------------------------------
inline constexpr char helpWindow[] = "HelpWindow";
inline constexpr char helpText[] = "helpText";
inline constexpr char helpCloseButton[] = "closeButton";

}  // namespace lumora::ui::objectNames
