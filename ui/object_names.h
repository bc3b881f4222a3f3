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
// The frame round the cell the arrow keys have moved to.
inline constexpr char BoardCursor[] = "boardCursor";
// A stone's sprite is this followed by its move number: "Piece1", "Piece2", ...
inline constexpr char StoneSpritePrefix[] = "Piece";
// The mark over the stones that decided a finished game.
inline constexpr char WinLineMarker[] = "winLineMarker";
// The note beside the board that says why a stone was refused.
inline constexpr char RefusalNote[] = "refusalNote";

// The 游戏 menu. A menu and the action that opens it from the menu bar share the name.
inline constexpr char GameMenu[] = "N1";
inline constexpr char NewGameItem[] = "N2";
inline constexpr char SaveItem[] = "N3";
inline constexpr char OpenItem[] = "N4";
inline constexpr char UndoItem[] = "undoItem";
inline constexpr char HintItem[] = "hintItem";
inline constexpr char CopyMovesItem[] = "copyMovesItem";
inline constexpr char ReviewItem[] = "reviewItem";
inline constexpr char AnalysisItem[] = "analysisItem";
inline constexpr char PuzzlesItem[] = "puzzlesItem";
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

// --- The review window ----------------------------------------------------------------------
inline constexpr char AnalyseHereButton[] = "analyseHereButton";

// --- The analysis window --------------------------------------------------------------------
inline constexpr char AnalysisWindow[] = "analysisWindow";
inline constexpr char AnalysisBoard[] = "analysisBoard";
// How a click places its stone: 交替, 黑, 白; who is to move; the rule.
inline constexpr char AlternateStonesButton[] = "alternateStones";
inline constexpr char BlackStonesButton[] = "blackStones";
inline constexpr char WhiteStonesButton[] = "whiteStones";
inline constexpr char BlackToMoveButton[] = "blackToMove";
inline constexpr char WhiteToMoveButton[] = "whiteToMove";
inline constexpr char AnalysisRuleChoice[] = "analysisRule";
// |<  <  >  >|, 删除, 清空, and the tree of moves.
inline constexpr char AnalysisStartButton[] = "analysisStart";
inline constexpr char AnalysisBackButton[] = "analysisBack";
inline constexpr char AnalysisForwardButton[] = "analysisForward";
inline constexpr char AnalysisEndButton[] = "analysisEnd";
inline constexpr char RemoveMoveButton[] = "removeMove";
inline constexpr char ClearBoardButton[] = "clearBoard";
inline constexpr char AnalysisMoveList[] = "analysisMoves";
// 开始/停止, 候选数, 显示最佳变化, what 大师 says and its best moves.
inline constexpr char AnalyseButton[] = "analyseButton";
inline constexpr char LineCountChoice[] = "lineCount";
inline constexpr char BestLineBox[] = "bestLine";
inline constexpr char AnalysisStatus[] = "analysisStatus";
inline constexpr char CandidateList[] = "candidateList";
// 必胜检查, the steps of its sequence, what it found and the sequence.
inline constexpr char ThreatCheckButton[] = "threatCheck";
inline constexpr char ThreatBackButton[] = "threatBack";
inline constexpr char ThreatForwardButton[] = "threatForward";
inline constexpr char PlayThreatLineButton[] = "playThreatLine";
inline constexpr char ThreatCheckText[] = "threatCheckText";
inline constexpr char ThreatLineList[] = "threatLine";
// Why a click or a record was refused, or what of a record was left out.
inline constexpr char AnalysisMessage[] = "analysisMessage";
// 打开棋谱…, 粘贴棋谱.
inline constexpr char AnalysisOpenButton[] = "analysisOpen";
inline constexpr char PasteMovesButton[] = "pasteMoves";

// --- The puzzle window (习题) ------------------------------------------------------------------
inline constexpr char PuzzleWindow[] = "puzzleWindow";
inline constexpr char PuzzleBoard[] = "puzzleBoard";
// The kind (VCF, VCT, defence), the grade and the rule of the puzzles.
inline constexpr char PuzzleKindChoice[] = "puzzleKind";
inline constexpr char PuzzleGradeChoice[] = "puzzleGrade";
inline constexpr char PuzzleRuleChoice[] = "puzzleRule";
// The task, which puzzle it is, what the last move did, and the puzzles solved in this run.
inline constexpr char PuzzleTask[] = "puzzleTask";
inline constexpr char PuzzleInfo[] = "puzzleInfo";
inline constexpr char PuzzleFeedback[] = "puzzleFeedback";
inline constexpr char PuzzleSolvedCount[] = "puzzleSolved";
// 重试, 提示, 答案, 下一题.
inline constexpr char PuzzleRetryButton[] = "puzzleRetry";
inline constexpr char PuzzleHintButton[] = "puzzleHint";
inline constexpr char PuzzleAnswerButton[] = "puzzleAnswer";
inline constexpr char PuzzleNextButton[] = "puzzleNext";

}  // namespace lumora::ui::object_names
