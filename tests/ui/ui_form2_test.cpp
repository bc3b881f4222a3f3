// The settings dialog and the difficulty: the menu's levels, who opens, confirming and cancelling,
// and the hidden level buttons that confirming reads.
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "ui_window_fixture.h"

namespace lumora::testing {
namespace {

// Clicks a control of the dialog the way a person would.
void Click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
}

TEST_F(WindowTest, SettingsDialogIsLaidOutWithItsLevelButtonsOutOfSight) {
    ui::TForm2& d = form2();
    EXPECT_EQ(d.windowTitle(), "设置");
    EXPECT_EQ(d.size(), QSize(367, 111));
    EXPECT_EQ(d.pos(), QPoint(146, 79));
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
        auto* w = d.findChild<QWidget*>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->geometry(), c.geometry) << c.name;
        const QString caption =
            w->property(qobject_cast<QGroupBox*>(w) ? "title" : "text").toString();
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.name;
    }
    EXPECT_FALSE(d.RadioGroup2->isVisibleTo(&d));
    EXPECT_TRUE(d.check1->isChecked());
    EXPECT_TRUE(d.man->isChecked());
    EXPECT_TRUE(d.BitBtn1->isDefault());
    // The level buttons lie below the client area.
    for (QWidget* level : {d.check4, d.check1, d.check2, d.check3})
        EXPECT_GE(level->y(), d.height());
}

TEST_F(WindowTest, TheMenuChoosesTheLevelAndTheGameGoesOn) {
    clickCell(8, 8);
    ASSERT_EQ(state().MoveCount, 2);
    const struct {
        QAction* item;
        int level;
    } cases[] = {{form().check3, 9}, {form().check2, 5}, {form().check2, 5}, {form().check1, 1}};
    for (const auto& c : cases) {
        c.item->trigger();
        for (QAction* item : {form().check1, form().check2, form().check3})
            EXPECT_EQ(item->isChecked(), item == c.item);
        EXPECT_EQ(form().player().SearchLevel, c.level);
        EXPECT_EQ(form().player().Beginner, c.level == 1);
        EXPECT_EQ(state().MoveCount, 2);
    }
}

TEST_F(WindowTest, ConfirmingWithTheComputerOpeningStartsItsGameAtTheCentre) {
    clickCell(4, 4);
    dialogs.scripts.push_back([](QDialog& dialog) {
        auto& d = static_cast<ui::TForm2&>(dialog);
        Click(d.RadioButton2);
        EXPECT_TRUE(d.RadioButton2->isChecked());
        Click(d.BitBtn1);
    });
    form().S1->trigger();
    EXPECT_EQ(dialogs.take(), std::vector<QString>{"modal Form2"});
    EXPECT_EQ(state().ComputerFirst, 1);
    ASSERT_EQ(state().MoveCount, 1);
    EXPECT_EQ(state().Board[8][8], CellComputer);
    ASSERT_EQ(sprites().size(), 1);
    EXPECT_EQ(form().Pieces[1]->ColourIndex, 1);  // the opener plays black
    EXPECT_FALSE(form().SpeedButton5->isEnabled());
    // The human's stone is white now; after the reply Undo takes back two.
    clickCell(4, 4);
    ASSERT_EQ(state().MoveCount, 3);
    EXPECT_EQ(form().Pieces[2]->ColourIndex, 0);
    clickButton(form().SpeedButton5);
    EXPECT_EQ(state().MoveCount, 1);
    EXPECT_FALSE(form().SpeedButton5->isEnabled());
}

TEST_F(WindowTest, CancellingChangesNothingButTheDialogKeepsItsChoice) {
    clickCell(8, 8);
    const GameState before = state();
    dialogs.scripts.push_back([](QDialog& dialog) {
        auto& d = static_cast<ui::TForm2&>(dialog);
        Click(d.RadioButton2);
        Click(d.BitBtn2);
    });
    form().S1->trigger();
    EXPECT_EQ(state().MoveCount, before.MoveCount);
    EXPECT_EQ(state().ComputerFirst, 0);
    EXPECT_EQ(state().Board, before.Board);
    // Closed without a button (Esc, close box): the same.
    form().S1->trigger();
    EXPECT_EQ(state().MoveCount, before.MoveCount);
    // Next time it opens with the computer opening chosen, and confirming applies it.
    dialogs.scripts.push_back([](QDialog& dialog) {
        auto& d = static_cast<ui::TForm2&>(dialog);
        EXPECT_TRUE(d.RadioButton2->isChecked());
        QTest::keyClick(&d, Qt::Key_Return);  // the default button
    });
    form().S1->trigger();
    EXPECT_EQ(state().ComputerFirst, 1);
    EXPECT_EQ(state().MoveCount, 1);
}

TEST_F(WindowTest, ConfirmingUnchangedStillStartsANewGame) {
    clickCell(8, 8);
    dialogs.scripts.push_back([](QDialog& d) { Click(static_cast<ui::TForm2&>(d).BitBtn1); });
    form().S1->trigger();
    EXPECT_EQ(state().MoveCount, 0);
    EXPECT_TRUE(sprites().isEmpty());
    EXPECT_EQ(form().player().SearchLevel, 1);
}

// Confirming the dialog used to put the difficulty back to 初级 after the level had been changed
// in the menu, because the hidden 初级 button was still checked. The dialog now opens with the
// menu's level, so confirming keeps it.
TEST_F(WindowTest, ConfirmingKeepsTheLevelChosenInTheMenu) {
    const struct {
        QAction* item;
        int level;
        QRadioButton* ui::TForm2::*button;
    } cases[] = {{form().check3, 9, &ui::TForm2::check3},
                 {form().check2, 5, &ui::TForm2::check2},
                 {form().check1, 1, &ui::TForm2::check1}};
    for (const auto& c : cases) {
        c.item->trigger();
        clickCell(8, 8);
        dialogs.scripts.push_back([&c](QDialog& dialog) {
            auto& d = static_cast<ui::TForm2&>(dialog);
            EXPECT_TRUE((d.*c.button)->isChecked());
            Click(d.BitBtn1);
        });
        form().S1->trigger();
        EXPECT_TRUE(c.item->isChecked()) << c.level;
        EXPECT_EQ(form().player().SearchLevel, c.level);
        EXPECT_EQ(state().MoveCount, 0);  // still a new game
    }
}

TEST_F(WindowTest, TheEntryLevelButtonIsReadByNothing) {
    form().check2->trigger();
    dialogs.scripts.push_back([](QDialog& dialog) {
        auto& d = static_cast<ui::TForm2&>(dialog);
        d.check4->setChecked(true);  // out of sight: no person can reach it
        Click(d.RadioButton2);
        Click(d.BitBtn1);
    });
    form().S1->trigger();
    EXPECT_TRUE(form().check2->isChecked());
    EXPECT_EQ(form().player().SearchLevel, 5);
    EXPECT_EQ(state().ComputerFirst, 1);
    EXPECT_EQ(state().MoveCount, 1);
}

TEST(Startup, TheSettingsDialogSeedsTheGeneratorFromTheSeedGiven) {
    ScriptedDialogs dialogs;
    ui::ProgramOptions options;
    options.seed = 7;
    ui::Program a(dialogs, options);
    ui::Program b(dialogs, options);
    EXPECT_EQ(a.random(), b.random());
    EXPECT_EQ(a.Form1.Form2, &a.Form2);
    EXPECT_EQ(a.Form1.AboutBox, a.AboutBox);
    EXPECT_EQ(a.Form1.player().SearchLevel, 1);
}

}  // namespace
}  // namespace lumora::testing
