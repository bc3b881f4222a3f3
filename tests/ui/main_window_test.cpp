// The main window: start-up state, the menu, the board taking clicks, the stone sprites and the
// blink. Controls are found by their object names, as outside scripts find them. Games, files,
// looks and the dialogs: main_window_game_test.cpp.
#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <map>

#include "game/records/move_notation.h"
#include "ui/dialogs/help_window.h"
#include "ui/error_box_text.h"
#include "ui/widgets/progress_gauge.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

using ui::MainWindow;
using ui::StoneSprite;

TEST_F(WindowTest, StartsWithTheWindowControlsAndMenuAsLaidOut) {
    MainWindow& w = window();
    EXPECT_EQ(w.objectName(), "Form1");
    EXPECT_EQ(w.windowTitle(), "Lumora");
    EXPECT_EQ(w.clientArea()->objectName(), "client");
    EXPECT_EQ(w.clientArea()->size(), QSize(605, 425));
    EXPECT_EQ(w.size(), QSize(605, 425 + w.menuBar()->height()));
    EXPECT_EQ(w.pos(), QPoint(5, 5));
    // Moved by its title bar it stays; whenever its size is set it goes back to the corner.
    w.move(120, 80);
    EXPECT_EQ(w.pos(), QPoint(120, 80));
    QResizeEvent resized(w.size(), w.size());
    QApplication::sendEvent(&w, &resized);
    EXPECT_EQ(w.pos(), QPoint(5, 5));
    // A normal window (a tool window gets no taskbar entry) with a title and a close box only.
    EXPECT_EQ(w.windowType(), Qt::Window);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.minimumSize(), w.maximumSize());

    // Every control at its place and size, in stacking order from the bottom up.
    const struct {
        const char* name;
        QRect geometry;
        const char* caption;
    } controls[] = {
        {"qipanPicture", {0, 0, 606, 430}, nullptr},  {"SpeedButton1", {449, 165, 65, 25}, "保存"},
        {"SpeedButton2", {524, 125, 65, 25}, "重新"}, {"SpeedButton3", {449, 125, 65, 25}, "打开"},
        {"guge1", {443, 72, 134, 18}, nullptr},       {"SpeedButton5", {524, 165, 65, 25}, "悔棋"},
    };
    const QObjectList children = w.clientArea()->children();
    int lastIndex = -1;
    for (const auto& c : controls) {
        QWidget* control = named(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), w.clientArea()) << c.name;
        EXPECT_EQ(control->geometry(), c.geometry) << c.name;
        if (c.caption != nullptr) {
            EXPECT_EQ(qobject_cast<QAbstractButton*>(control)->text(),
                      QString::fromUtf8(c.caption));
        }
        const int index = static_cast<int>(children.indexOf(control));
        EXPECT_GT(index, lastIndex) << c.name;
        lastIndex = index;
    }

    EXPECT_FALSE(undoButton()->isEnabled());
    EXPECT_EQ(named<ui::ProgressGauge>("guge1")->text(), "0%");
    auto* timer = named<QTimer>("Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 666);

    // Game state, level and look as at every start.
    EXPECT_EQ(state().moveCount, 0);
    EXPECT_EQ(state().result, GameResult::None);
    EXPECT_TRUE(state().humanToMove);
    EXPECT_FALSE(state().computerFirst);
    EXPECT_EQ(w.player().level(), Level::Beginner);
    EXPECT_EQ(w.lookFolder(), QStringLiteral(LUMORA_ASSETS_DIR "/"));
    EXPECT_TRUE(w.boardView().stoneMask().isNull());
    EXPECT_EQ(QCoreApplication::applicationName(), "Lumora");
}

TEST_F(WindowTest, MenuHasItsCaptionsSeparatorsAndCheckMarksInOrder) {
    const struct {
        const char* menu;
        std::vector<const char*> items;  // "-name" is a separator
    } menus[] = {
        {"N1",
         {"N2", "N3", "N4", "undoItem", "hintItem", "copyMovesItem", "reviewItem", "analysisItem",
          "puzzlesItem", "-N5", "N6"}},
        {"O1",
         {"check1", "check2", "check3", "checkStep1", "checkStep2", "checkStep3", "checkStep4",
          "checkStep5", "checkStep6", "checkMaster", "checkRenju", "-N12", "N11", "N21", "N31",
          "-N10", "S1"}},
        {"N7", {"N8", "-N9", "A1"}},
    };
    std::map<QString, QString> captions = {
        {"N1", "游戏(&G)"},     {"N2", " 新  建(&N)"},  {"N3", " 保  存(&S)"},
        {"N4", " 打  开(&L)"},  {"N6", " 退  出(&X)"},  {"O1", "选项(&O)"},
        {"check1", "初级(&B)"}, {"check2", "中级(&I)"}, {"check3", "高级(&E)"},
        {"N11", "木制棋盘"},    {"N21", "大理石棋盘"},  {"N31", "水晶棋盘"},
        {"S1", "设置(&S)"},     {"N7", "帮助(&H)"},     {"N8", "帮助主题(&H)"},
        {"A1", "关于(&A)"},
    };
    captions.insert({{"undoItem", "悔棋(&U)"},
                     {"hintItem", "提示(&T)"},
                     {"copyMovesItem", "复制棋谱(&C)"},
                     {"reviewItem", "复盘(&R)"},
                     {"analysisItem", "分析(&A)"},
                     {"puzzlesItem", "习题(&P)"},
                     {"checkStep1", "业余二级(&1)"},
                     {"checkStep2", "业余一级(&2)"},
                     {"checkStep3", "业余初段(&3)"},
                     {"checkStep4", "业余二段(&4)"},
                     {"checkStep5", "业余三段(&5)"},
                     {"checkStep6", "业余四段(&6)"},
                     {"checkMaster", "大师(&M)"},
                     {"checkRenju", "禁手规则(&J)"}});
    // Beside the access keys, the usual shortcuts on nine items and no others.
    const std::map<QString, QString> shortcuts = {
        {"N2", "Ctrl+N"},         {"N3", "Ctrl+S"},           {"N4", "Ctrl+O"},
        {"undoItem", "Ctrl+Z"},   {"hintItem", "Ctrl+T"},     {"N8", "F1"},
        {"reviewItem", "Ctrl+R"}, {"analysisItem", "Ctrl+A"}, {"puzzlesItem", "Ctrl+P"}};
    const QList<QAction*> bar = window().menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(bar[m]->objectName(), menus[m].menu);
        EXPECT_EQ(bar[m]->menu()->objectName(), menus[m].menu);
        EXPECT_EQ(bar[m]->text(), captions.at(menus[m].menu));
        const QList<QAction*> items = bar[m]->menu()->actions();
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
            const auto shortcut = shortcuts.find(name);
            EXPECT_EQ(items[i]->shortcut().toString(),
                      shortcut == shortcuts.end() ? QString() : shortcut->second)
                << name.toStdString();
        }
    }
    const std::map<QString, bool> checked = {
        {"check1", true}, {"check2", false}, {"check3", false},      {"N11", true},
        {"N21", false},   {"N31", false},    {"checkMaster", false}, {"checkRenju", false}};
    for (const auto& [name, on] : checked) {
        QAction* action = item(name.toLatin1().constData());
        EXPECT_TRUE(action->isCheckable()) << name.toStdString();
        EXPECT_EQ(action->isChecked(), on) << name.toStdString();
    }
}

// The menus draw the items of the level and look groups like lone checkable items (a plain tick
// or nothing), not with the radio buttons a style gives to exclusive groups.
TEST_F(WindowTest, GroupedMenuItemsAreTickedLikeSingleOnes) {
    QMenu* options = item("O1")->menu();
    ASSERT_NE(options, nullptr);
    QMenu lone;
    lone.setStyle(options->style());
    QAction* checked = lone.addAction(item("check1")->text());
    checked->setCheckable(true);
    checked->setChecked(true);
    QAction* unchecked = lone.addAction(item("check2")->text());
    unchecked->setCheckable(true);

    auto shoot = [](QMenu& menu) {
        menu.popup(QPoint(20, 20));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
        const QImage shot = menu.grab().toImage();
        menu.hide();
        return shot;
    };
    const QImage grouped = shoot(*options);
    const QImage single = shoot(lone);
    // The column left of the captions, where the check marks go, inside the menu's frame.
    auto checkColumn = [](const QImage& shot, QRect row) {
        return shot.copy(row.left() + 1, row.top() + 1, 24, row.height() - 2)
            .convertToFormat(QImage::Format_RGB32);
    };
    const struct {
        const char* name;
        QAction* like;
    } cases[] = {{"check1", checked}, {"check2", unchecked}, {"N11", checked}, {"N31", unchecked}};
    for (const auto& c : cases)
        EXPECT_EQ(checkColumn(grouped, options->actionGeometry(item(c.name))),
                  checkColumn(single, lone.actionGeometry(c.like)))
            << c.name;
}

TEST_F(WindowTest, AClickTakesTheCellUnderThePointerOrNone) {
    // (x, y) over the board -> the cell taken, or none.
    const struct {
        QPoint at;
        int column, row;
    } cases[] = {
        {{36, 36}, 1, 1},    {{37, 37}, 2, 2},   {{5, 3}, 1, 1},    {{428, 200}, 15, 7},
        {{215, 424}, 8, 15}, {{429, 200}, 0, 0}, {{430, 30}, 0, 0},
    };
    for (const auto& c : cases) {
        program_.reset();
        start();
        QSignalSpy boardClicks(board(), SIGNAL(clicked(QPoint)));
        clickBoardAt(c.at);
        ASSERT_EQ(boardClicks.size(), 1);
        EXPECT_EQ(boardClicks.front().front().toPoint(), c.at);
        if (c.column == 0) {
            EXPECT_EQ(state().moveCount, 0) << c.at.x() << "," << c.at.y();
            EXPECT_TRUE(dialogs_.log.empty());
            continue;
        }
        ASSERT_EQ(state().moveCount, 2) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(state().moveRecord.column[1], c.column);
        EXPECT_EQ(state().moveRecord.row[1], c.row);
        EXPECT_EQ(state().board[c.column][c.row], CellHuman);
    }
}

TEST_F(WindowTest, AClickIsMappedFromWhereTheButtonComesUp) {
    // Pressed over one cell, dragged and released over another: the stone goes where it was
    // released.
    QTest::mouseMove(board(), intersection(3, 3));
    QTest::mousePress(board(), Qt::LeftButton, {}, intersection(3, 3));
    QTest::mouseMove(board(), intersection(12, 10));
    QTest::mouseRelease(board(), Qt::LeftButton, {}, intersection(12, 10));
    ASSERT_EQ(state().moveCount, 2);
    EXPECT_EQ(state().moveRecord.column[1], 12);
    EXPECT_EQ(state().moveRecord.row[1], 10);
    // Released off the board (over a button): no click at all.
    QTest::mousePress(board(), Qt::LeftButton, {}, intersection(5, 5));
    QTest::mouseMove(board(), {480, 140});
    QTest::mouseRelease(board(), Qt::LeftButton, {}, {480, 140});
    EXPECT_EQ(state().moveCount, 2);
}

TEST_F(WindowTest, TheComputerAnswersAtOnceAndTheGaugeShowsTheSearch) {
    auto* gauge = named<ui::ProgressGauge>("guge1");
    const int paints = gauge->paintCount();
    clickCell(8, 8);
    ASSERT_EQ(state().moveCount, 2);
    EXPECT_EQ(state().moveRecord.human[2], 0);
    EXPECT_TRUE(state().humanToMove);
    EXPECT_TRUE(undoButton()->isEnabled());
    EXPECT_EQ(gauge->text(), "100%");
    EXPECT_EQ(gauge->progress(), 100);
    EXPECT_GT(gauge->paintCount(), paints);  // painted while the loop was blocked
    EXPECT_TRUE(dialogs_.log.empty());
    // The computer's stone is next to the first one.
    EXPECT_LE(std::abs(state().moveRecord.column[2] - 8), 2);
    EXPECT_LE(std::abs(state().moveRecord.row[2] - 8), 2);
}

TEST_F(WindowTest, SpritesSitOnTheIntersectionsInTheOpenersColour) {
    clickCell(8, 8);
    ASSERT_EQ(state().moveCount, 2);
    clickCell(3, 12);
    ASSERT_EQ(state().moveCount, 4);
    ASSERT_EQ(sprites().size(), 4);
    for (int k = 1; k <= 4; ++k) {
        StoneSprite* stone = sprite(k);
        ASSERT_NE(stone, nullptr);
        EXPECT_EQ(stone->objectName(), QStringLiteral("Piece%1").arg(k));
        const int c = state().moveRecord.column[k], r = state().moveRecord.row[k];
        EXPECT_EQ(stone->geometry(), QRect(28 * c - 19, 28 * r - 19, 22, 22)) << k;
        // The human opened: odd moves are black.
        EXPECT_EQ(stone->colour(), k % 2 == 1 ? StoneSprite::Black : StoneSprite::White) << k;
        EXPECT_TRUE(stone->isVisible());
        EXPECT_TRUE(stone->isTransparent());
    }
    // First and second stone drawn; the third and fourth copy the picture two moves earlier.
    EXPECT_FALSE(sprite(1)->needsPicture());
    EXPECT_FALSE(sprite(2)->needsPicture());
    EXPECT_TRUE(sprite(3)->needsPicture());
    EXPECT_EQ(sprite(3)->picture(), sprite(1)->picture());
    EXPECT_EQ(sprite(4)->picture(), sprite(2)->picture());
    EXPECT_NE(sprite(1)->picture(), sprite(2)->picture());
    // The corners are see-through, the middle is the stone.
    const QImage black = sprite(1)->picture();
    EXPECT_EQ(black.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_LT(qGray(black.pixel(11, 11)), 100);
    const QImage white = sprite(2)->picture();
    EXPECT_GT(qGray(white.pixel(11, 11)), 150);
    EXPECT_NE(white.pixel(11, 11), qRgb(255, 255, 255));
    // On the screen the board shows in a sprite's corner.
    const QImage shot = window().clientArea()->grab().toImage();
    const QPoint corner = sprite(1)->geometry().topLeft();
    EXPECT_EQ(shot.pixel(corner), named<ui::Picture>("qipanPicture")->picture().pixel(corner));
    EXPECT_LT(qGray(shot.pixel(sprite(1)->geometry().center())), 100);
}

TEST_F(WindowTest, StoneMaskIsTheDiscCutOut) {
    clickCell(8, 8);
    const QImage& mask = window().boardView().stoneMask();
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
    ASSERT_EQ(state().moveCount, 2);
    const QPoint newest = intersection(state().moveRecord.column[2], state().moveRecord.row[2]);
    QSignalSpy boardClicks(board(), SIGNAL(clicked(QPoint)));
    // Shown: the sprite takes the click; the board never sees it.
    clickBoardAt(newest);
    EXPECT_TRUE(boardClicks.isEmpty());
    EXPECT_EQ(state().moveCount, 2);
    // Hidden by the blink: the board takes the click and refuses the taken cell.
    sprite(2)->hide();
    clickBoardAt(newest);
    ASSERT_EQ(boardClicks.size(), 1);
    EXPECT_EQ(boardClicks.front().front().toPoint(), newest);
    EXPECT_EQ(state().moveCount, 2);
    EXPECT_TRUE(dialogs_.log.empty());
}

TEST_F(WindowTest, TheNewestStoneBlinksShownFor2334AndHiddenFor666) {
    auto* timer = named<QTimer>("Timer1");
    auto tick = [timer] { ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout")); };
    // With no stone a tick changes nothing, not even the interval.
    tick();
    EXPECT_EQ(timer->interval(), 666);
    clickCell(8, 8);
    ASSERT_EQ(state().moveCount, 2);
    StoneSprite* newest = sprite(2);
    for (int interval : {2334, 666, 2334, 666}) {
        tick();
        EXPECT_EQ(timer->interval(), interval);
        EXPECT_EQ(newest->isVisible(), interval >= 1000);
        EXPECT_TRUE(sprite(1)->isVisible());  // older stones never blink
        // The real timer counts the new interval down from the start.
        EXPECT_GT(timer->remainingTime(), interval - 100);
    }
    // While the computer thinks the timer is off; the hidden stone comes back first.
    ASSERT_FALSE(newest->isVisible());
    clickCell(3, 3);
    ASSERT_EQ(state().moveCount, 4);
    EXPECT_TRUE(newest->isVisible());
    EXPECT_TRUE(timer->isActive());
}

}  // namespace
}  // namespace lumora::testing
