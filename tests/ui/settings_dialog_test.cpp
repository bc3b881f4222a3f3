// The settings dialog and the difficulty: the menu's levels, who opens, confirming and cancelling,
// and the hidden level buttons that confirming reads.
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui_test_support.h"

namespace lumora::testing {
namespace {

// Clicks a control of the dialog the way a person would.
void click(QDialog& dialog, const char* name) {
    QWidget* control = namedIn(dialog, name);
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
}

QRadioButton* radio(QDialog& dialog, const char* name) {
    return namedIn<QRadioButton>(dialog, name);
}

TEST_F(WindowTest, SettingsDialogIsLaidOutWithItsLevelButtonsOutOfSight) {
    auto* d = named<QDialog>("Form2");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d, &program_->settingsDialog());
    EXPECT_EQ(d->windowTitle(), "设置");
    EXPECT_EQ(d->size(), QSize(367, 111));
    EXPECT_EQ(d->pos(), QPoint(146, 79));
    EXPECT_FALSE(d->isVisible());
    const struct {
        const char* name;
        QRect geometry;
        const char* caption;
    } controls[] = {
        {"check4", {40, 120, 73, 17}, "入门"},    {"check1", {144, 120, 73, 17}, "初级"},
        {"check2", {40, 160, 73, 17}, "中级"},    {"check3", {144, 160, 73, 22}, "高级"},
        {"BitBtn1", {280, 32, 75, 25}, "确认"},   {"BitBtn2", {280, 72, 75, 25}, "取消"},
        {"GroupBox1", {24, 16, 225, 57}, "先手"}, {"RadioButton2", {120, 20, 81, 25}, "电脑先手"},
        {"man", {16, 22, 65, 17}, "人先手"},
    };
    for (const auto& c : controls) {
        QWidget* w = namedIn(*d, c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.geometry) << c.name;
        const QString caption =
            w->property(qobject_cast<QGroupBox*>(w) ? "title" : "text").toString();
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.name;
    }
    EXPECT_FALSE(namedIn(*d, "RadioGroup2")->isVisibleTo(d));
    EXPECT_TRUE(radio(*d, "check1")->isChecked());
    EXPECT_TRUE(radio(*d, "man")->isChecked());
    EXPECT_TRUE(namedIn<QPushButton>(*d, "BitBtn1")->isDefault());
    // The level buttons lie below the client area.
    for (const char* level : {"check4", "check1", "check2", "check3"})
        EXPECT_GE(namedIn(*d, level)->y(), d->height()) << level;
}

TEST_F(WindowTest, TheMenuChoosesTheLevelAndTheGameGoesOn) {
    clickCell(8, 8);
    ASSERT_EQ(state().moveCount, 2);
    const struct {
        const char* item;
        Level level;
    } cases[] = {{"check3", Level::Advanced},
                 {"check2", Level::Intermediate},
                 {"check2", Level::Intermediate},
                 {"check1", Level::Beginner}};
    for (const auto& c : cases) {
        item(c.item)->trigger();
        for (const char* other : {"check1", "check2", "check3"})
            EXPECT_EQ(item(other)->isChecked(), QByteArray(other) == c.item);
        EXPECT_EQ(window().player().level(), c.level);
        EXPECT_EQ(state().moveCount, 2);
    }
}

TEST_F(WindowTest, ConfirmingWithTheComputerOpeningStartsItsGameAtTheCentre) {
    clickCell(4, 4);
    dialogs_.scripts.push_back([](QDialog& d) {
        click(d, "RadioButton2");
        EXPECT_TRUE(radio(d, "RadioButton2")->isChecked());
        click(d, "BitBtn1");
    });
    item("S1")->trigger();
    EXPECT_EQ(dialogs_.take(), std::vector<QString>{"modal Form2"});
    EXPECT_TRUE(state().computerFirst);
    ASSERT_EQ(state().moveCount, 1);
    EXPECT_EQ(state().board[8][8], CellComputer);
    ASSERT_EQ(sprites().size(), 1);
    EXPECT_EQ(sprite(1)->colour(), ui::StoneSprite::Black);  // the opener plays black
    EXPECT_FALSE(undoButton()->isEnabled());
    // The human's stone is white now; after the reply Undo takes back two.
    clickCell(4, 4);
    ASSERT_EQ(state().moveCount, 3);
    EXPECT_EQ(sprite(2)->colour(), ui::StoneSprite::White);
    clickButton(undoButton());
    EXPECT_EQ(state().moveCount, 1);
    EXPECT_FALSE(undoButton()->isEnabled());
}

TEST_F(WindowTest, CancellingChangesNothingButTheDialogKeepsItsChoice) {
    clickCell(8, 8);
    const GameState before = state();
    dialogs_.scripts.push_back([](QDialog& d) {
        click(d, "RadioButton2");
        click(d, "BitBtn2");
    });
    item("S1")->trigger();
    EXPECT_EQ(state().moveCount, before.moveCount);
    EXPECT_FALSE(state().computerFirst);
    EXPECT_EQ(state().board, before.board);
    // Closed without a button (Esc, close box): the same.
    item("S1")->trigger();
    EXPECT_EQ(state().moveCount, before.moveCount);
    // Next time it opens with the computer opening chosen, and confirming applies it.
    dialogs_.scripts.push_back([](QDialog& d) {
        EXPECT_TRUE(radio(d, "RadioButton2")->isChecked());
        QTest::keyClick(&d, Qt::Key_Return);  // the default button
    });
    item("S1")->trigger();
    EXPECT_TRUE(state().computerFirst);
    EXPECT_EQ(state().moveCount, 1);
}

TEST_F(WindowTest, ConfirmingUnchangedStillStartsANewGame) {
    clickCell(8, 8);
    dialogs_.scripts.push_back([](QDialog& d) { click(d, "BitBtn1"); });
    item("S1")->trigger();
    EXPECT_EQ(state().moveCount, 0);
    EXPECT_TRUE(sprites().isEmpty());
    EXPECT_EQ(window().player().level(), Level::Beginner);
}

// Confirming the dialog used to put the difficulty back to 初级 after the level had been changed
// in the menu, because the hidden 初级 button was still checked. The dialog opens with the menu's
// level, so confirming keeps it.
TEST_F(WindowTest, ConfirmingKeepsTheLevelChosenInTheMenu) {
    const struct {
        const char* item;
        Level level;
        const char* button;
    } cases[] = {{"check3", Level::Advanced, "check3"},
                 {"check2", Level::Intermediate, "check2"},
                 {"check1", Level::Beginner, "check1"}};
    for (const auto& c : cases) {
        item(c.item)->trigger();
        clickCell(8, 8);
        dialogs_.scripts.push_back([&c](QDialog& d) {
            EXPECT_TRUE(radio(d, c.button)->isChecked());
            click(d, "BitBtn1");
        });
        item("S1")->trigger();
        EXPECT_TRUE(item(c.item)->isChecked()) << c.item;
        EXPECT_EQ(window().player().level(), c.level);
        EXPECT_EQ(state().moveCount, 0);  // still a new game
    }
}

TEST_F(WindowTest, TheEntryLevelButtonIsReadByNothing) {
    item("check2")->trigger();
    dialogs_.scripts.push_back([](QDialog& d) {
        radio(d, "check4")->setChecked(true);  // out of sight: no person can reach it
        click(d, "RadioButton2");
        click(d, "BitBtn1");
    });
    item("S1")->trigger();
    EXPECT_TRUE(item("check2")->isChecked());
    EXPECT_EQ(window().player().level(), Level::Intermediate);
    EXPECT_TRUE(state().computerFirst);
    EXPECT_EQ(state().moveCount, 1);
}

TEST(Startup, TheProgramWiresItsDialogsAndSeedsTheGeneratorFromTheSeedGiven) {
    ScriptedDialogs dialogs;
    ui::ProgramOptions options;
    options.seed = 7;
    ui::Program a(dialogs, options);
    ui::Program b(dialogs, options);
    Random seeded(7);
    const auto first = seeded();
    EXPECT_EQ(a.random()(), first);
    EXPECT_EQ(b.random()(), first);
    EXPECT_EQ(a.settingsDialog().parent(), &a.mainWindow());
    EXPECT_EQ(a.aboutDialog().parent(), &a.mainWindow());
    EXPECT_EQ(a.mainWindow().player().level(), Level::Beginner);
    // The menu reaches the dialogs the program made.
    a.mainWindow().findChild<QAction*>("A1")->trigger();
    a.mainWindow().findChild<QAction*>("S1")->trigger();
    EXPECT_EQ(dialogs.take(), (std::vector<QString>{"modal AboutBox", "modal Form2"}));
}

}  // namespace
}  // namespace lumora::testing
