// The Qt object names of every window, control and menu item of the program.
//
// Widget tests and outside scripts (end-to-end runs, accessibility and automation tools) look the
// controls up by these names, so they are part of the program's outward face and never change,
// however the code that builds the controls is named. Every setObjectName in ui/ takes its name
// from here.
#pragma once

namespace lumora::ui::object_names {

// --- The main window ------------------------------------------------------------------------
inline constexpr char MainWindow[] = "Form1";
inline constexpr char ClientArea[] = "client";
inline constexpr char BoardPicture[] = "qipanPicture";
inline constexpr char SaveButton[] = "SpeedButton1";
inline constexpr char NewGameButton[] = "SpeedButton2";
inline constexpr char OpenButton[] = "SpeedButton3";
inline constexpr char ProgressGauge[] = "guge1";
inline constexpr char UndoButton[] = "SpeedButton5";
inline constexpr char BlinkTimer[] = "Timer1";
// The ring that marks the hinted cell for a moment.
inline constexpr char HintMarker[] = "hintMarker";
// A stone's sprite is this followed by its move number: "Piece1", "Piece2", ...
inline constexpr char StoneSpritePrefix[] = "Piece";
// The mark over the stones that decided a finished game.
inline constexpr char WinLineMarker[] = "winLineMarker";

// The 游戏 menu. A menu and the action that opens it from the menu bar share the name.
inline constexpr char GameMenu[] = "N1";
inline constexpr char NewGameItem[] = "N2";
inline constexpr char SaveItem[] = "N3";
inline constexpr char OpenItem[] = "N4";
inline constexpr char UndoItem[] = "undoItem";
inline constexpr char HintItem[] = "hintItem";
inline constexpr char CopyMovesItem[] = "copyMovesItem";
inline constexpr char ReviewItem[] = "reviewItem";
inline constexpr char GameMenuSeparator[] = "N5";
inline constexpr char QuitItem[] = "N6";

// The 选项 menu.
inline constexpr char OptionsMenu[] = "O1";
inline constexpr char BeginnerLevelItem[] = "check1";
inline constexpr char IntermediateLevelItem[] = "check2";
inline constexpr char AdvancedLevelItem[] = "check3";
inline constexpr char MasterLevelItem[] = "checkMaster";
// 大师's steps between 高级 and 大师 (ui/master_steps.h), weakest first, in the menu between them.
inline constexpr const char* MasterStepItems[] = {"checkStep1", "checkStep2", "checkStep3",
                                                  "checkStep4", "checkStep5", "checkStep6"};
// 禁手规则: renju for 大师, a check item of its own below the levels.
inline constexpr char RenjuRuleItem[] = "checkRenju";
inline constexpr char LevelsSeparator[] = "N12";
inline constexpr char WoodLookItem[] = "N11";
inline constexpr char MarbleLookItem[] = "N21";
inline constexpr char CrystalLookItem[] = "N31";
inline constexpr char LooksSeparator[] = "N10";
inline constexpr char SettingsItem[] = "S1";

// The 帮助 menu.
inline constexpr char HelpMenu[] = "N7";
inline constexpr char HelpTopicsItem[] = "N8";
inline constexpr char HelpMenuSeparator[] = "N9";
inline constexpr char AboutItem[] = "A1";

// --- The settings dialog --------------------------------------------------------------------
inline constexpr char SettingsDialog[] = "Form2";
inline constexpr char LevelGroup[] = "RadioGroup2";
inline constexpr char EntryLevelButton[] = "check4";
inline constexpr char BeginnerLevelButton[] = "check1";
inline constexpr char IntermediateLevelButton[] = "check2";
inline constexpr char AdvancedLevelButton[] = "check3";
inline constexpr char ConfirmButton[] = "BitBtn1";
inline constexpr char CancelButton[] = "BitBtn2";
inline constexpr char OpenerGroup[] = "GroupBox1";
inline constexpr char ComputerOpensButton[] = "RadioButton2";
inline constexpr char HumanOpensButton[] = "man";
// The visible choice of every level of the menu, 大师's steps and 大师 among them.
inline constexpr char LevelChoiceLabel[] = "levelLabel";
inline constexpr char LevelChoice[] = "levelBox";

// --- The About box --------------------------------------------------------------------------
inline constexpr char AboutDialog[] = "AboutBox";
inline constexpr char AboutPanel[] = "Panel1";
inline constexpr char AboutPicture[] = "Image1";
inline constexpr char ProductName[] = "ProductName";
inline constexpr char ProductVersion[] = "Version";
inline constexpr char CopyrightLine[] = "Copyright";
inline constexpr char Publisher[] = "Label1";
inline constexpr char AboutOkButton[] = "OKButton";

// --- The help window ------------------------------------------------------------------------
inline constexpr char HelpWindow[] = "HelpWindow";
inline constexpr char HelpText[] = "helpText";
inline constexpr char HelpCloseButton[] = "closeButton";

}  // namespace lumora::ui::object_names
