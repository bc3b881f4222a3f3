// The main window: start-up state, the board taking clicks, a whole game each way, Undo, New
// game, the blink, the menu, the stone sprites and the board looks.
#include <QFile>
#include <QResizeEvent>
#include <QTemporaryDir>

#include "game/turnflow.h"
#include "ui_window_fixture.h"

namespace lumora::testing {
namespace {

using ui::TForm1;
using ui::TPiece;

TEST_F(WindowTest, StartsWithTheWindowControlsAndMenuAsLaidOut) {
    TForm1& f = form();
    EXPECT_EQ(f.windowTitle(), "Lumora");
    EXPECT_EQ(f.client()->size(), QSize(605, 425));
    // The client area keeps its fixed 605 by 425, and the menu bar adds its own height on top.
    // That height comes from the style in use, so it is read from the bar and not written as a
    // number.
    EXPECT_EQ(f.size(), QSize(605, 425 + f.menuBar()->height()));
    EXPECT_EQ(f.pos(), QPoint(5, 5));
    // Moved by its title bar it stays; whenever its size is set it goes back to the corner.
    f.move(120, 80);
    EXPECT_EQ(f.pos(), QPoint(120, 80));
    // Old and new size are equal here, so the jump back to the corner hangs on the event itself
    // and not on a real change of size. sendEvent delivers it before returning, which is why the
    // position can be read on the next line.
    QResizeEvent resized(f.size(), f.size());
    QApplication::sendEvent(&f, &resized);
    EXPECT_EQ(f.pos(), QPoint(5, 5));
    EXPECT_TRUE(f.windowFlags() & Qt::Tool);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);

    // Every control at its place and size, in stacking order from the bottom up.
    const struct {
        const char* name;
        QRect geometry;
    } controls[] = {
        {"qipanPicture", {0, 0, 606, 430}},   {"SpeedButton1", {449, 165, 65, 25}},
        {"SpeedButton2", {524, 125, 65, 25}}, {"SpeedButton3", {449, 125, 65, 25}},
        {"guge1", {443, 72, 134, 18}},        {"SpeedButton5", {524, 165, 65, 25}},
    };
    // Qt keeps child widgets in stacking order, the topmost last. Comparing indexes in this list
    // therefore checks that the board picture lies beneath the gauge and buttons. Starting from -1
    // lets the first control sit at any index, and other children may stand between the listed
    // ones.
    const QObjectList children = f.client()->children();
    int lastIndex = -1;
    for (const auto& c : controls) {
        auto* w = f.client()->findChild<QWidget*>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->geometry(), c.geometry) << c.name;
        const int index = static_cast<int>(children.indexOf(w));
        EXPECT_GT(index, lastIndex) << c.name;
        lastIndex = index;
    }
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"SpeedButton1", "保存"},
                   {"SpeedButton2", "重新"},
                   {"SpeedButton3", "打开"},
                   {"SpeedButton5", "悔棋"}};
    for (const auto& b : buttons)
        EXPECT_EQ(f.client()->findChild<QAbstractButton*>(b.name)->text(),
                  QString::fromUtf8(b.caption));

    EXPECT_FALSE(f.SpeedButton5->isEnabled());
    EXPECT_EQ(f.guge1->text(), "0%");
    EXPECT_TRUE(f.Timer1->enabled());
    EXPECT_EQ(f.Timer1->interval(), 666);
    EXPECT_EQ(f.findChild<ui::TTimer*>("Timer1"), f.Timer1);

    // Game state, level and look as at every start.
    EXPECT_EQ(state().MoveCount, 0);
    EXPECT_EQ(state().GameResult, 0);
    EXPECT_EQ(state().HumanToMove, 1);
    EXPECT_EQ(state().ComputerFirst, 0);
    EXPECT_EQ(f.player().SearchLevel, 1);
    EXPECT_TRUE(f.player().Beginner);
    EXPECT_EQ(f.ExeDir, QStringLiteral(LUMORA_ASSETS_DIR "/"));
    EXPECT_TRUE(f.StoneMask.isNull());
    EXPECT_EQ(QCoreApplication::applicationName(), "Lumora");
}

TEST_F(WindowTest, MenuHasItsCaptionsSeparatorsAndCheckMarksInOrder) {
    const struct {
        const char* menu;
        std::vector<const char*> items;  // "-name" is a separator
    } menus[] = {
        {"N1", {"N2", "N3", "N4", "-N5", "N6"}},
        {"O1", {"check1", "check2", "check3", "-N12", "N11", "N21", "N31", "-N10", "S1"}},
        {"N7", {"N8", "-N9", "A1"}},
    };
    // Looked up with at(), which throws for an unknown name, so each menu and each item that is
    // not a separator needs an entry here. Separators are checked by name alone.
    const std::map<QString, QString> captions = {
        {"N1", "游戏(&G)"},     {"N2", " 新  建(&N)"},  {"N3", " 保  存(&S)"},
        {"N4", " 打  开(&L)"},  {"N6", " 退  出(&X)"},  {"O1", "选项(&O)"},
        {"check1", "初级(&B)"}, {"check2", "中级(&I)"}, {"check3", "高级(&E)"},
        {"N11", "木制棋盘"},    {"N21", "大理石棋盘"},  {"N31", "水晶棋盘"},
        {"S1", "设置(&S)"},     {"N7", "帮助(&H)"},     {"N8", "帮助主题(&H)"},
        {"A1", "关于(&A)"},
    };
    const QList<QAction*> bar = form().menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(bar[m]->objectName(), menus[m].menu);
        EXPECT_EQ(bar[m]->text(), captions.at(menus[m].menu));
        const QList<QAction*> items = bar[m]->menu()->actions();
        // This must stop the test on a mismatch, because the loop below indexes the expected names
        // by the position of the real item.
        ASSERT_EQ(items.size(), static_cast<qsizetype>(menus[m].items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            QString name = menus[m].items[static_cast<std::size_t>(i)];
            const bool separator = name.startsWith('-');
            if (separator) name.remove(0, 1);
            EXPECT_EQ(items[i]->objectName(), name);
            EXPECT_EQ(items[i]->isSeparator(), separator) << name.toStdString();
            if (!separator) {
                EXPECT_EQ(items[i]->text(), captions.at(name)) << name.toStdString();
            }
            EXPECT_TRUE(items[i]->shortcut().isEmpty());
        }
    }
    const std::map<QString, bool> checked = {{"check1", true}, {"check2", false}, {"check3", false},
                                             {"N11", true},    {"N21", false},    {"N31", false}};
    for (const auto& [name, on] : checked)
        EXPECT_EQ(form().findChild<QAction*>(name)->isChecked(), on) << name.toStdString();
}

// A cell is 28 pixels wide and the borders fall at 37 + 28n: 36 still belongs to column 1 and 37
// opens column 2. A sixteenth column would begin at 37 + 14 * 28 = 429, so 428 is the last x that
// takes a cell. At the near edge there is no such gap, and (5, 3) counts as cell 1, 1. Rows are
// counted the same way.
TEST_F(WindowTest, ClicksMapToTheCellOfTheLastPointerPosition) {
    // (x, y) over the board -> the cell taken, or none.
    const struct {
        QPoint at;
        int column, row;
    } cases[] = {
        {{36, 36}, 1, 1},    {{37, 37}, 2, 2},   {{5, 3}, 1, 1},    {{428, 200}, 15, 7},
        {{215, 424}, 8, 15}, {{429, 200}, 0, 0}, {{430, 30}, 0, 0},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh program, so the move count and move number 1 below can only come
        // from this one click.
        program.reset();
        start();
        clickBoardAt(c.at);
        // The position is recorded even where no cell is taken, so this holds for the refused
        // points too.
        EXPECT_EQ(state().MouseX, c.at.x());
        // Columns and rows count from 1, which leaves 0 free to mark a point that takes no cell.
        if (c.column == 0) {
            EXPECT_EQ(state().MoveCount, 0) << c.at.x() << "," << c.at.y();
            EXPECT_TRUE(dialogs.log.empty());
            continue;
        }
        // One click makes two moves: the human's stone is number 1 and the computer's reply number
        // 2.
        ASSERT_EQ(state().MoveCount, 2) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(state().MoveRecord.Column[1], c.column);
        EXPECT_EQ(state().MoveRecord.Row[1], c.row);
        EXPECT_EQ(state().Board[c.column][c.row], CellHuman);
    }
}

TEST_F(WindowTest, TheComputerAnswersAtOnceAndTheGaugeShowsTheSearch) {
    const int paints = form().guge1->paintCount();
    clickCell(8, 8);
    // The reply is played before the click returns, so the test reads the state straight away
    // without waiting or running the event loop.
    ASSERT_EQ(state().MoveCount, 2);
    EXPECT_EQ(state().MoveRecord.Human[2], 0);
    EXPECT_EQ(state().HumanToMove, 1);
    EXPECT_TRUE(form().SpeedButton5->isEnabled());
    EXPECT_EQ(form().guge1->text(), "100%");
    EXPECT_GT(form().guge1->paintCount(), paints);  // painted while the loop was blocked
    EXPECT_TRUE(dialogs.log.empty());
    // The computer's stone is next to the first one.
    EXPECT_LE(std::abs(state().MoveRecord.Column[2] - 8), 2);
    EXPECT_LE(std::abs(state().MoveRecord.Row[2] - 8), 2);
}

TEST_F(WindowTest, SpritesSitOnTheIntersectionsInTheOpenersColour) {
    clickCell(8, 8);
    ASSERT_EQ(state().MoveCount, 2);
    // The cell is far from the first stone on purpose. The computer's first reply lands within two
    // cells of (8, 8), so it cannot already hold this one, and the click is sure to add a stone
    // and a reply.
    clickCell(3, 12);
    ASSERT_EQ(state().MoveCount, 4);
    ASSERT_EQ(sprites().size(), 4);
    for (int k = 1; k <= 4; ++k) {
        TPiece* sprite = form().Pieces[k];
        ASSERT_NE(sprite, nullptr);
        const int c = state().MoveRecord.Column[k], r = state().MoveRecord.Row[k];
        // The sprite is 22 pixels square and its left edge is 28 * c - 19: column 8 starts at 224
        // - 19 = 205 and covers 205 to 226. Neighbouring sprites keep 28 - 22 = 6 pixels between
        // them, so they never overlap.
        EXPECT_EQ(sprite->geometry(), QRect(28 * c - 19, 28 * r - 19, 22, 22)) << k;
        EXPECT_EQ(sprite->ColourIndex, k % 2) << k;  // the human opened: odd moves are black
        EXPECT_TRUE(sprite->isVisible());
        EXPECT_TRUE(sprite->transparent());
    }
    // First and second stone drawn; the third and fourth copy the picture two moves earlier.
    EXPECT_FALSE(form().Pieces[1]->NeedsPicture);
    EXPECT_FALSE(form().Pieces[2]->NeedsPicture);
    // The flag stays set on a stone whose picture was copied, even though that picture is already
    // right. Changing the look clears it, as LooksSwitchAndRedrawEveryStone checks.
    EXPECT_TRUE(form().Pieces[3]->NeedsPicture);
    EXPECT_EQ(form().Pieces[3]->picture(), form().Pieces[1]->picture());
    EXPECT_EQ(form().Pieces[4]->picture(), form().Pieces[2]->picture());
    EXPECT_NE(form().Pieces[1]->picture(), form().Pieces[2]->picture());
    // The corners are see-through, the middle is the stone.
    const QImage black = form().Pieces[1]->picture();
    EXPECT_EQ(black.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_LT(qGray(black.pixel(11, 11)), 100);
    const QImage white = form().Pieces[2]->picture();
    EXPECT_GT(qGray(white.pixel(11, 11)), 150);
    // The corners of the picture are pure white, so the white stone has to be a slightly different
    // shade for its middle to be told from its surround.
    EXPECT_NE(white.pixel(11, 11), qRgb(255, 255, 255));
    // On the screen the board shows in a sprite's corner.
    const QImage shot = form().client()->grab().toImage();
    // The board picture sits at (0, 0) of the client area, so one point serves as index into both
    // the grabbed image and the board's own picture.
    const QPoint corner = form().Pieces[1]->geometry().topLeft();
    EXPECT_EQ(shot.pixel(corner), form().qipanPicture->picture().pixel(corner));
    EXPECT_LT(qGray(shot.pixel(form().Pieces[1]->geometry().center())), 100);
}

TEST_F(WindowTest, StoneMaskIsTheDiscCutOut) {
    // The mask is null at start-up, as the first test checks, so a stone has to be played before
    // there is anything to compare.
    clickCell(8, 8);
    const QImage& mask = form().StoneMask;
    ASSERT_EQ(mask.size(), QSize(22, 22));
    // First and last opaque column of each row of the disc.
    const int spans[22][2] = {{7, 14}, {6, 16}, {4, 17}, {3, 18}, {2, 19}, {1, 20},
                              {1, 20}, {0, 21}, {0, 21}, {0, 21}, {0, 21}, {0, 21},
                              {0, 21}, {0, 21}, {0, 21}, {1, 20}, {1, 20}, {2, 19},
                              {3, 18}, {4, 17}, {6, 16}, {7, 14}};
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            const bool inside = x >= spans[y][0] && x <= spans[y][1];
            EXPECT_EQ(mask.pixel(x, y), inside ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                << x << "," << y;
        }
}

TEST_F(WindowTest, AVisibleSpriteTakesTheClickAHiddenOneLetsItThrough) {
    clickCell(8, 8);
    ASSERT_EQ(state().MoveCount, 2);
    const QPoint newest = Intersection(state().MoveRecord.Column[2], state().MoveRecord.Row[2]);
    // Shown: the sprite takes the pointer and the click; the board never sees them.
    clickBoardAt(newest);
    // Park is the last point the board itself saw. MouseX still holding its x shows that neither
    // the pointer move nor the click got through the sprite. The move count stays at 2 in both
    // halves of this test, so MouseX is what tells them apart.
    EXPECT_EQ(state().MouseX, Park.x());
    EXPECT_EQ(state().MoveCount, 2);
    // Hidden by the blink: the board sees the pointer and refuses the taken cell.
    form().Pieces[2]->hide();
    clickBoardAt(newest);
    EXPECT_EQ(state().MouseX, newest.x());
    EXPECT_EQ(state().MoveCount, 2);
    EXPECT_TRUE(dialogs.log.empty());
}

TEST_F(WindowTest, TheNewestStoneBlinksShownFor2334AndHiddenFor666) {
    // With no stone a tick changes nothing, not even the interval.
    form().Timer1->tick();
    EXPECT_EQ(form().Timer1->interval(), 666);
    clickCell(8, 8);
    ASSERT_EQ(state().MoveCount, 2);
    TPiece* newest = form().Pieces[2];
    // The ticks are made by hand, so nothing waits for real time. Each tick flips the newest stone
    // and sets how long the new phase lasts: the long interval belongs to the shown phase, the
    // short one to the hidden phase. The list ends on 666 so that the stone is hidden for the last
    // step of the test.
    const int expected[] = {2334, 666, 2334, 666};
    for (int interval : expected) {
        form().Timer1->tick();
        EXPECT_EQ(form().Timer1->interval(), interval);
        EXPECT_EQ(newest->isVisible(), interval >= 1000);
        EXPECT_TRUE(form().Pieces[1]->isVisible());  // older stones never blink
        // The real timer counts the new interval down from the start.
        EXPECT_GT(form().Timer1->remainingTime(), interval - 100);
    }
    // While the computer thinks the timer is off; the hidden stone comes back first.
    ASSERT_FALSE(newest->isVisible());
    clickCell(3, 3);
    ASSERT_EQ(state().MoveCount, 4);
    EXPECT_TRUE(newest->isVisible());
    EXPECT_TRUE(form().Timer1->enabled());
}

TEST_F(WindowTest, AWholeGameToAHumanWin) {
    start(true);
    // Scripted answers replace the search and are used in order. Four are enough, because the
    // human's fifth stone in row 8 ends the game before a fifth reply: 5 + 4 = 9 moves. The four
    // replies stand in one line but fall one short of five.
    flow->replies = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
    for (int column = 3; column <= 7; ++column) clickCell(column, 8);
    EXPECT_EQ(state().GameResult, 1);
    EXPECT_EQ(state().MoveCount, 9);
    EXPECT_EQ(dialogs.take(), std::vector<QString>{"message 您赢了."});
    EXPECT_TRUE(form().SpeedButton5->isEnabled());
    // The board refuses further clicks.
    clickCell(10, 10);
    EXPECT_EQ(state().MoveCount, 9);
    // Undo takes back only the winning stone, and the game goes on.
    clickButton(form().SpeedButton5);
    EXPECT_EQ(state().MoveCount, 8);
    EXPECT_EQ(state().GameResult, 0);
    EXPECT_EQ(sprites().size(), 8);
    EXPECT_EQ(form().Pieces[9], nullptr);
}

TEST_F(WindowTest, AWholeGameToALoss) {
    start(true);
    // Columns 2 to 6 of row 1 make the computer's five. The human's stones are scattered so that
    // they form no line, and the computer's fifth reply ends the game at 5 + 5 = 10 moves.
    flow->replies = {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}};
    const int human[][2] = {{8, 8}, {9, 10}, {12, 4}, {14, 14}, {3, 12}};
    for (auto& h : human) clickCell(h[0], h[1]);
    EXPECT_EQ(state().GameResult, 2);
    EXPECT_EQ(dialogs.take(), std::vector<QString>{"message 您输了."});
    clickCell(10, 10);
    EXPECT_EQ(state().MoveCount, 10);
    // Undo takes back the computer's five and the human's stone before it.
    clickButton(form().SpeedButton5);
    EXPECT_EQ(state().MoveCount, 8);
    EXPECT_EQ(state().GameResult, 0);
    EXPECT_EQ(state().HumanToMove, 1);
}

TEST_F(WindowTest, UndoTakesBackTheReplyAndTheStoneAndThenDisablesItself) {
    clickCell(8, 8);
    ASSERT_EQ(state().MoveCount, 2);
    ASSERT_TRUE(form().SpeedButton5->isEnabled());
    clickButton(form().SpeedButton5);
    EXPECT_EQ(state().MoveCount, 0);
    EXPECT_EQ(state().Board[8][8], CellEmpty);
    EXPECT_TRUE(sprites().isEmpty());
    EXPECT_FALSE(form().SpeedButton5->isEnabled());
    // The disabled button lets the click through to the board beneath it.
    clickButton(form().SpeedButton5);
    // The button starts at x = 524 and is 65 wide, so its middle is 524 + 32 = 556. The board
    // picture is 606 wide and reaches beneath it, which is why it records the pointer. No stone
    // follows, since 556 lies beyond the last column, which ends at 428.
    EXPECT_EQ(state().MouseX, 524 + 32);
    EXPECT_EQ(state().MoveCount, 0);
}

TEST_F(WindowTest, NewGameFromTheButtonAndFromTheMenuClearsEverything) {
    // Both rounds use the same form, so the second one also shows that a cleared game can be
    // played and cleared again.
    for (const bool fromMenu : {false, true}) {
        clickCell(8, 8);
        clickCell(5, 5);
        ASSERT_EQ(state().MoveCount, 4);
        if (fromMenu)
            form().N2->trigger();
        else
            clickButton(form().SpeedButton2);
        EXPECT_EQ(state().MoveCount, 0) << fromMenu;
        EXPECT_TRUE(sprites().isEmpty());
        EXPECT_FALSE(form().SpeedButton5->isEnabled());
        for (int c = 1; c <= 15; ++c)
            for (int r = 1; r <= 15; ++r) EXPECT_EQ(state().Board[c][r], CellEmpty);
    }
}

TEST_F(WindowTest, MenuItemsAndButtonsRunTheSameHandlers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("对局.wzq"));
    clickCell(8, 8);
    // A copy, not a reference: the state is cleared and loaded again below, and the result is
    // compared with this.
    const GameState before = state();

    // Save through the menu, load through the button.
    dialogs.paths = {path};
    form().N3->trigger();
    EXPECT_EQ(dialogs.take(), std::vector<QString>{"save dialog"});
    ASSERT_TRUE(QFile::exists(path));
    form().N2->trigger();
    ASSERT_EQ(state().MoveCount, 0);
    dialogs.paths = {path};
    clickButton(form().SpeedButton3);
    EXPECT_EQ(dialogs.take(), std::vector<QString>{"open dialog"});
    EXPECT_EQ(state().MoveCount, 2);
    EXPECT_EQ(state().Board, before.Board);
    EXPECT_EQ(sprites().size(), 2);
    EXPECT_TRUE(form().SpeedButton5->isEnabled());

    // Save through the button asks before replacing; load through the menu.
    dialogs.paths = {path};
    dialogs.answers = {false};
    clickButton(form().SpeedButton1);
    const auto asked = dialogs.take();
    // The file exists by now, so the save dialog is followed by the question. The scripted answer
    // is no. The question joins the path and the text without a space between them.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "ask " + path + "这个文件已经存在,是否覆盖?");
    form().N2->trigger();
    dialogs.paths = {path};
    form().N4->trigger();
    EXPECT_EQ(dialogs.take(), std::vector<QString>{"open dialog"});
    EXPECT_EQ(state().Board, before.Board);
}

TEST_F(WindowTest, ALoadThatFailsShowsTheErrorBox) {
    clickCell(8, 8);
    QTemporaryDir dir;
    // The folder is new and empty, so the file cannot exist. The log holds the open dialog first
    // and the error second.
    dialogs.paths = {dir.filePath("missing.wzq")};
    form().N4->trigger();
    const auto log = dialogs.take();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "error File not found.");
}

TEST_F(WindowTest, LooksSwitchAndRedrawEveryStone) {
    clickCell(8, 8);
    clickCell(4, 4);
    ASSERT_EQ(state().MoveCount, 4);
    std::vector<QImage> pictures;
    // The images are kept by value, so they hold the old pixels even after the sprites are drawn
    // again. The vector counts from 0 and the stones from 1, hence pictures[k - 1] below.
    for (int k = 1; k <= 4; ++k) pictures.push_back(form().Pieces[k]->picture());

    // N11 comes twice in a row to show that choosing the look already in use keeps its check mark
    // and does no harm to the board or the stones.
    const struct {
        QAction* item;
        const char* file;
    } looks[] = {{form().N21, "Picture2.bmp"},
                 {form().N31, "Picture3.bmp"},
                 {form().N11, "Picture1.bmp"},
                 {form().N11, "Picture1.bmp"}};
    for (const auto& look : looks) {
        look.item->trigger();
        EXPECT_TRUE(dialogs.log.empty()) << look.file;
        for (QAction* item : {form().N11, form().N21, form().N31})
            EXPECT_EQ(item->isChecked(), item == look.item) << look.file;
        QImage expected(QStringLiteral(LUMORA_ASSETS_DIR "/") + look.file, "BMP");
        // QImage compares the pixel format as well as the pixels, so the file's image is converted
        // to the format of the board picture first.
        EXPECT_EQ(form().qipanPicture->picture(), expected.convertToFormat(QImage::Format_RGB32))
            << look.file;
        EXPECT_EQ(form().qipanPicture->size(), expected.size());
        for (int k = 1; k <= 4; ++k) {
            EXPECT_FALSE(form().Pieces[k]->NeedsPicture);
            EXPECT_EQ(form().Pieces[k]->picture(), pictures[k - 1]) << k;
        }
    }
    // Stones keep their places and stay over the new board.
    EXPECT_EQ(form().Pieces[1]->pos(), QPoint(28 * 8 - 19, 28 * 8 - 19));
}

TEST_F(WindowTest, AMissingOrBrokenLookKeepsTheBoardAndNamesTheFile) {
    QTemporaryDir dir;
    // The empty temporary folder takes the place of the program's own folder, so no look file is
    // found until the test writes one.
    start(false, dir.path());
    clickCell(8, 8);
    const QImage board = form().qipanPicture->picture();
    form().N31->trigger();
    const QString missing = dir.path() + "/Picture3.bmp";
    EXPECT_EQ(dialogs.take(), std::vector<QString>{"error Cannot open file " + missing + "."});
    // The check mark moves to the chosen item even though its file could not be shown. After a
    // failure the menu names the new look while the board keeps the old picture.
    EXPECT_TRUE(form().N31->isChecked());
    EXPECT_FALSE(form().N11->isChecked());
    EXPECT_EQ(form().qipanPicture->picture(), board);
    EXPECT_EQ(state().MoveCount, 2);

    QFile broken(dir.filePath("Picture2.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The text begins with BM, the signature of a bitmap file, so the signature alone would pass
    // and the refusal has to come from what follows it. Closing the file writes the buffered bytes
    // out before the program reads them.
    broken.write("BM this is no bitmap");
    broken.close();
    form().N21->trigger();
    EXPECT_EQ(dialogs.take(),
              std::vector<QString>{"error Cannot open file " + dir.path() + "/Picture2.bmp."});
    EXPECT_TRUE(form().N21->isChecked());
    EXPECT_EQ(form().qipanPicture->picture(), board);

    // A look of another size resizes the board picture; the stones stay where they are.
    QImage small(300, 200, QImage::Format_RGB32);
    small.fill(qRgb(90, 120, 60));
    ASSERT_TRUE(small.save(dir.filePath("Picture1.bmp"), "BMP"));
    form().N11->trigger();
    EXPECT_TRUE(dialogs.log.empty());
    EXPECT_EQ(form().qipanPicture->geometry(), QRect(0, 0, 300, 200));
    // 28 * 8 - 19 = 205, so this stone now lies just below a board picture only 200 pixels high.
    // It must neither move nor vanish.
    EXPECT_EQ(form().Pieces[1]->pos(), QPoint(28 * 8 - 19, 28 * 8 - 19));
    EXPECT_TRUE(form().Pieces[1]->isVisible());
}

TEST_F(WindowTest, TheAboutBoxOpensModallyFromItsMenuItem) {
    clickCell(8, 8);
    const GameState before = state();
    // The script runs while the box is open and has to close it, since the trigger below returns
    // only after that.
    dialogs.scripts.push_back([](QDialog& box) {
        EXPECT_TRUE(box.isVisible());
        box.accept();
    });
    form().A1->trigger();
    EXPECT_EQ(dialogs.take(), std::vector<QString>{"modal AboutBox"});
    EXPECT_FALSE(program->AboutBox->isVisible());
    EXPECT_EQ(state().Board, before.Board);
    // Closed by its close box: the same.
    form().A1->trigger();
    EXPECT_EQ(state().MoveCount, before.MoveCount);
}

TEST_F(WindowTest, HelpTopicsOpensOneHelpWindowBesideTheGame) {
    form().N8->trigger();
    QWidget* help = form().HelpWindow;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    help->hide();
    form().N8->trigger();
    // The same pointer after hiding and choosing again shows that the window is kept and shown
    // again, not built a second time.
    EXPECT_EQ(form().HelpWindow, help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(dialogs.log.empty());
    clickCell(8, 8);  // not modal: the game goes on
    EXPECT_EQ(state().MoveCount, 2);
}

TEST_F(WindowTest, ExitEndsTheProgramWithoutAQuestion) {
    clickCell(8, 8);
    form().N6->trigger();
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(dialogs.log.empty());
}

TEST(ExeDir, IsTheProgramPathCutAfterItsLastSeparator) {
    // The separator stays at the end of the result, so a file name can be appended directly. A
    // path without a separator gives an empty folder.
    EXPECT_EQ(TForm1::FolderOf("/opt/lumora/bin/lumora"), "/opt/lumora/bin/");
    EXPECT_EQ(TForm1::FolderOf("/lumora"), "/");
    EXPECT_EQ(TForm1::FolderOf("lumora"), "");
}

}  // namespace
}  // namespace lumora::testing
