// The main window through whole games: a win and a loss, Undo, New game, the commands of the menu
// and the buttons, saved games and other programs' records, the clipboard, the board looks, the
// About box, help and Exit; the look folder and the error box's text.
#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <map>

#include "game/records/move_notation.h"
#include "ui/dialogs/help_window.h"
#include "ui/error_box_text.h"
#include "ui/review/review_window.h"
#include "ui/widgets/progress_gauge.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

using ui::MainWindow;
using ui::StoneSprite;

TEST_F(WindowTest, AWholeGameToAHumanWin) {
    start(true);
    chooser_.replies = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
    for (int column = 3; column <= 7; ++column) clickCell(column, 8);
    EXPECT_EQ(state().result, GameResult::HumanWon);
    EXPECT_EQ(state().moveCount, 9);
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{"message 您赢了."});
    EXPECT_TRUE(undoButton()->isEnabled());
    // The board refuses further clicks.
    clickCell(10, 10);
    EXPECT_EQ(state().moveCount, 9);
    // Undo takes back only the winning stone, and the game goes on.
    clickButton(undoButton());
    EXPECT_EQ(state().moveCount, 8);
    EXPECT_EQ(state().result, GameResult::None);
    EXPECT_EQ(sprites().size(), 8);
    EXPECT_EQ(sprite(9), nullptr);
}

TEST_F(WindowTest, AWholeGameToALoss) {
    start(true);
    chooser_.replies = {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}};
    const int human[][2] = {{8, 8}, {9, 10}, {12, 4}, {14, 14}, {3, 12}};
    for (auto& h : human) clickCell(h[0], h[1]);
    EXPECT_EQ(state().result, GameResult::ComputerWon);
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{"message 您输了."});
    clickCell(10, 10);
    EXPECT_EQ(state().moveCount, 10);
    // Undo takes back the computer's five and the human's stone before it.
    clickButton(undoButton());
    EXPECT_EQ(state().moveCount, 8);
    EXPECT_EQ(state().result, GameResult::None);
    EXPECT_TRUE(state().humanToMove);
}

TEST_F(WindowTest, UndoTakesBackTheReplyAndTheStoneAndThenDisablesItself) {
    clickCell(8, 8);
    ASSERT_EQ(state().moveCount, 2);
    ASSERT_TRUE(undoButton()->isEnabled());
    clickButton(undoButton());
    EXPECT_EQ(state().moveCount, 0);
    EXPECT_EQ(state().board[8][8], CellEmpty);
    EXPECT_TRUE(sprites().isEmpty());
    EXPECT_FALSE(undoButton()->isEnabled());
}

// A click on the greyed Undo button used to fall through to the board, which placed a stone
// where the pointer had last moved over it: the cell just taken back, when the pointer went from
// there straight onto the button. The greyed button now keeps the click.
TEST_F(WindowTest, AClickOnTheGreyedUndoButtonPlacesNoStone) {
    clickCell(8, 8);
    ASSERT_EQ(state().moveCount, 2);
    QTest::mouseMove(undoButton(), {32, 12});  // straight from the cell, over no other board pixel
    QTest::mouseClick(undoButton(), Qt::LeftButton, {}, {32, 12});
    ASSERT_EQ(state().moveCount, 0);
    ASSERT_FALSE(undoButton()->isEnabled());
    QTest::mouseClick(undoButton(), Qt::LeftButton, {}, {32, 12});
    EXPECT_EQ(state().moveCount, 0);
    EXPECT_EQ(state().board[8][8], CellEmpty);
    EXPECT_TRUE(sprites().isEmpty());
    EXPECT_TRUE(dialogs_.log.empty());
}

TEST_F(WindowTest, NewGameFromTheButtonAndFromTheMenuClearsEverything) {
    for (const bool fromMenu : {false, true}) {
        clickCell(8, 8);
        clickCell(5, 5);
        ASSERT_EQ(state().moveCount, 4);
        if (fromMenu)
            item("N2")->trigger();
        else
            clickButton(named("SpeedButton2"));
        EXPECT_EQ(state().moveCount, 0) << fromMenu;
        EXPECT_TRUE(sprites().isEmpty());
        EXPECT_FALSE(undoButton()->isEnabled());
        for (int c = 1; c <= 15; ++c)
            for (int r = 1; r <= 15; ++r) EXPECT_EQ(state().board[c][r], CellEmpty);
    }
}

TEST_F(WindowTest, MenuItemsAndButtonsRunTheSameHandlers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("对局.wzq"));
    clickCell(8, 8);
    const GameState before = state();

    // Save through the menu, load through the button.
    dialogs_.paths = {path};
    item("N3")->trigger();
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{"save dialog"});
    ASSERT_TRUE(QFile::exists(path));
    item("N2")->trigger();
    ASSERT_EQ(state().moveCount, 0);
    dialogs_.paths = {path};
    clickButton(named("SpeedButton3"));
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{"open dialog"});
    EXPECT_EQ(state().moveCount, 2);
    EXPECT_EQ(state().board, before.board);
    EXPECT_EQ(sprites().size(), 2);
    EXPECT_TRUE(undoButton()->isEnabled());

    // Save through the button asks before replacing; load through the menu.
    dialogs_.paths = {path};
    dialogs_.answers = {false};
    clickButton(named("SpeedButton1"));
    const auto asked = dialogs_.take();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "ask " + path + "这个文件已经存在,是否覆盖?");
    item("N2")->trigger();
    dialogs_.paths = {path};
    item("N4")->trigger();
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{"open dialog"});
    EXPECT_EQ(state().board, before.board);
}

// Games kept for other programs: saved as the file type picked, opened by their extension,
// their stones in the colours the record gives; a bad one shows why and keeps the game.
TEST_F(WindowTest, SavesAndOpensTheRecordsOfOtherPrograms) {
    QTemporaryDir dir;
    clickCell(8, 8);
    const GameState before = state();
    const QString sgf = dir.filePath(QStringLiteral("对局.sgf"));
    const QString psq = dir.filePath(QStringLiteral("对局.psq"));
    dialogs_.paths = {sgf, psq};
    dialogs_.saveFormats = {records::RecordFormat::Sgf, records::RecordFormat::Psq};
    item("N3")->trigger();
    item("N3")->trigger();
    EXPECT_EQ(dialogs_.take(), (std::vector<QString>{"save dialog", "save dialog"}));
    QFile sgfFile(sgf);
    ASSERT_TRUE(sgfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sgfFile.readAll().startsWith("(;FF[4]GM[4]SZ[15]"));

    for (const QString& path : {sgf, psq}) {
        item("N2")->trigger();
        dialogs_.paths = {path};
        item("N4")->trigger();
        EXPECT_EQ(dialogs_.take(), std::vector<QString>{"open dialog"});
        EXPECT_EQ(state().board, before.board) << path.toStdString();
        EXPECT_EQ(sprites().size(), 2);
    }

    // Lumora played black in this one: its stone is the black one.
    const QString computerBlack = dir.filePath(QStringLiteral("lumora.sgf"));
    QFile file(computerBlack);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("(;GM[4]SZ[15]PB[Lumora]PW[me];B[hh];W[ii];B[ij])");
    file.close();
    dialogs_.paths = {computerBlack};
    item("N4")->trigger();
    ASSERT_EQ(state().moveCount, 3);
    EXPECT_TRUE(state().computerFirst);
    EXPECT_TRUE(state().humanToMove);
    EXPECT_EQ(sprite(1)->colour(), StoneSprite::Black);
    EXPECT_EQ(state().board[8][8], CellComputer);

    const GameState loaded = state();
    dialogs_.take();
    dialogs_.paths = {dir.filePath(QStringLiteral("missing.sgf"))};
    item("N4")->trigger();
    EXPECT_EQ(dialogs_.take(), (std::vector<QString>{"open dialog", "error File not found."}));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("(;GM[1]SZ[19];B[pd])");
    file.close();
    dialogs_.paths = {computerBlack};
    item("N4")->trigger();
    EXPECT_EQ(dialogs_.take(),
              (std::vector<QString>{"open dialog",
                                    "error SGF棋谱无效:这不是五子棋的棋谱(GM[1],五子棋是GM[4])"}));
    EXPECT_EQ(state().board, loaded.board);
    EXPECT_EQ(sprites().size(), 3);
}

TEST_F(WindowTest, CopyMovesPutsTheMoveListOnTheClipboard) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    clickCell(8, 8);
    ASSERT_EQ(state().moveCount, 2);
    const CellRef reply{state().moveRecord.column[2], state().moveRecord.row[2]};
    item("copyMovesItem")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromStdString("h8 " + records::cellName(reply)));
    EXPECT_TRUE(dialogs_.take().empty());
}

// With nothing to copy the item is greyed, so choosing it cannot seem to do nothing; it is there
// exactly while a stone stands, one stone being enough (unlike 悔棋).
TEST_F(WindowTest, CopyMovesIsGreyedExactlyWhileTheBoardIsEmpty) {
    QAction* copy = item("copyMovesItem");
    QTemporaryDir dir;
    const QString oneStone = dir.filePath(QStringLiteral("one.wzq"));
    {
        QFile file(oneStone);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x01\x00\x08\x08\x01", 5));
    }
    const struct {
        const char* what;
        std::function<void()> act;
        bool enabled;
    } steps[] = {
        {"at start", [] {}, false},
        {"a stone and its reply", [&] { clickCell(8, 8); }, true},
        {"both taken back", [&] { clickButton(undoButton()); }, false},
        {"a loaded game of one stone", [&] { window().openSavedGame(oneStone); }, true},
        {"a new game", [&] { item("N2")->trigger(); }, false},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(copy->isEnabled(), step.enabled) << step.what;
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    copy->trigger();  // greyed: nothing happens
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST_F(WindowTest, ALoadThatFailsShowsTheErrorBox) {
    clickCell(8, 8);
    QTemporaryDir dir;
    dialogs_.paths = {dir.filePath("missing.wzq")};
    item("N4")->trigger();
    const auto log = dialogs_.take();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "error File not found.");
}

TEST_F(WindowTest, LooksSwitchAndRedrawEveryStone) {
    clickCell(8, 8);
    clickCell(4, 4);
    ASSERT_EQ(state().moveCount, 4);
    std::vector<QImage> pictures;
    for (int k = 1; k <= 4; ++k) pictures.push_back(sprite(k)->picture());
    auto* boardPicture = named<ui::Picture>("qipanPicture");

    const struct {
        const char* item;
        const char* file;
    } looks[] = {{"N21", "Picture2.bmp"},
                 {"N31", "Picture3.bmp"},
                 {"N11", "Picture1.bmp"},
                 {"N11", "Picture1.bmp"}};
    for (const auto& look : looks) {
        item(look.item)->trigger();
        EXPECT_TRUE(dialogs_.log.empty()) << look.file;
        for (const char* other : {"N11", "N21", "N31"})
            EXPECT_EQ(item(other)->isChecked(), QByteArray(other) == look.item) << look.file;
        QImage expected(QStringLiteral(LUMORA_ASSETS_DIR "/") + look.file, "BMP");
        EXPECT_EQ(boardPicture->picture(), expected.convertToFormat(QImage::Format_RGB32))
            << look.file;
        EXPECT_EQ(boardPicture->size(), expected.size());
        for (int k = 1; k <= 4; ++k) {
            EXPECT_FALSE(sprite(k)->needsPicture());
            EXPECT_EQ(sprite(k)->picture(), pictures[k - 1]) << k;
        }
    }
    // Stones keep their places and stay over the new board.
    EXPECT_EQ(sprite(1)->pos(), QPoint(28 * 8 - 19, 28 * 8 - 19));
}

TEST_F(WindowTest, AMissingOrBrokenLookKeepsTheBoardAndNamesTheFile) {
    QTemporaryDir dir;
    start(false, dir.path());
    clickCell(8, 8);
    auto* boardPicture = named<ui::Picture>("qipanPicture");
    const QImage board = boardPicture->picture();
    item("N31")->trigger();
    const QString missing = dir.path() + "/Picture3.bmp";
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{"error Cannot open file " + missing + "."});
    EXPECT_TRUE(item("N31")->isChecked());
    EXPECT_FALSE(item("N11")->isChecked());
    EXPECT_EQ(boardPicture->picture(), board);
    EXPECT_EQ(state().moveCount, 2);

    QFile broken(dir.filePath("Picture2.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM this is no bitmap");
    broken.close();
    item("N21")->trigger();
    EXPECT_EQ(dialogs_.take(),
              std::vector<QString>{"error Cannot open file " + dir.path() + "/Picture2.bmp."});
    EXPECT_TRUE(item("N21")->isChecked());
    EXPECT_EQ(boardPicture->picture(), board);

    // A look of another size resizes the board picture; the stones stay where they are.
    QImage small(300, 200, QImage::Format_RGB32);
    small.fill(qRgb(90, 120, 60));
    ASSERT_TRUE(small.save(dir.filePath("Picture1.bmp"), "BMP"));
    item("N11")->trigger();
    EXPECT_TRUE(dialogs_.log.empty());
    EXPECT_EQ(boardPicture->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(sprite(1)->pos(), QPoint(28 * 8 - 19, 28 * 8 - 19));
    EXPECT_TRUE(sprite(1)->isVisible());
}

TEST_F(WindowTest, TheAboutBoxOpensModallyFromItsMenuItem) {
    clickCell(8, 8);
    const GameState before = state();
    dialogs_.scripts.push_back([](QDialog& box) {
        EXPECT_TRUE(box.isVisible());
        box.accept();
    });
    item("A1")->trigger();
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{"modal AboutBox"});
    EXPECT_FALSE(named("AboutBox")->isVisible());
    EXPECT_EQ(state().board, before.board);
    // Closed by its close box: the same.
    item("A1")->trigger();
    EXPECT_EQ(state().moveCount, before.moveCount);
}

TEST_F(WindowTest, HelpTopicsOpensOneHelpWindowBesideTheGame) {
    EXPECT_EQ(window().helpWindow(), nullptr);
    item("N8")->trigger();
    QWidget* help = window().helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->objectName(), "HelpWindow");
    EXPECT_TRUE(help->isVisible());
    help->hide();
    item("N8")->trigger();
    EXPECT_EQ(window().helpWindow(), help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(dialogs_.log.empty());
    clickCell(8, 8);  // not modal: the game goes on
    EXPECT_EQ(state().moveCount, 2);
}

// Help opens over the game it explains, the review beside it where the screen has room; neither
// runs off the screen, though the review's own size (900 x 640) is more than the test's screen
// (800 x 600). Help opens later where it was left.
TEST_F(WindowTest, HelpAndTheReviewOpenNearTheGameAndWithinTheScreen) {
    const QRect screen = window().screen()->availableGeometry();
    window().move(screen.topLeft() + QPoint(120, 40));
    item("N8")->trigger();
    QWidget* help = window().helpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    const QPoint off = help->frameGeometry().center() - window().frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 40) << off.x() << ", " << off.y();
    EXPECT_TRUE(screen.contains(help->frameGeometry())) << help->frameGeometry().x();
    help->move(help->pos() + QPoint(30, 20));
    const QPoint left = help->pos();
    help->close();
    item("N8")->trigger();
    EXPECT_EQ(help->pos(), left);
    help->close();

    window().showReview();
    QWidget* review = window().reviewWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(review));
    EXPECT_TRUE(screen.contains(review->frameGeometry()))
        << review->frameGeometry().width() << " x " << review->frameGeometry().height();
    EXPECT_GE(review->width(), 400);
    review->close();
}

TEST_F(WindowTest, ExitEndsTheProgramWithoutAQuestion) {
    clickCell(8, 8);
    item("N6")->trigger();
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(dialogs_.log.empty());
}

TEST(LookFolder, IsTheProgramPathCutAfterItsLastSeparator) {
    EXPECT_EQ(ui::BoardLooks::folderOf("/opt/lumora/bin/lumora"), "/opt/lumora/bin/");
    EXPECT_EQ(ui::BoardLooks::folderOf("/lumora"), "/");
    EXPECT_EQ(ui::BoardLooks::folderOf("lumora"), "");
}

TEST(ErrorBoxText, AppendsAFullStopOnlyAfterACharacterThatSortsAfterIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"File not found", "File not found."},
        {"Cannot open file /opt/lumora/Picture3.bmp", "Cannot open file /opt/lumora/Picture3.bmp."},
        {"I/O error 1005", "I/O error 1005."},
        {"Ends with a stop.", "Ends with a stop."},
        {"Ends with a dash -", "Ends with a dash -"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::errorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << c.message;
}

}  // namespace
}  // namespace lumora::testing
