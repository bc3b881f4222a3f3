// A whole program (main window, settings dialog, About box) on the offscreen platform, with
// scripted boxes, a fixed seed and the board looks of the source tree.
#pragma once

#include <QMenu>
#include <QMenuBar>

#include "ui_support.h"

namespace lumora::testing {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }

    // Builds the program; `scripted` binds a turn flow whose computer replies come from `replies`.
    void start(bool scripted = false, const QString& exeDir = QStringLiteral(LUMORA_ASSETS_DIR)) {
        ui::ProgramOptions options;
        options.seed = 1;
        options.exeDir = exeDir;
        if (scripted)
            options.makeFlow = [this](Presentation& view, ComputerPlayer& player) {
                auto made = std::make_unique<ScriptedFlow>(view, player);
                flow = made.get();
                return made;
            };
        program.reset();
        program = std::make_unique<ui::Program>(dialogs, options);
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    }

    ui::TForm1& form() { return program->Form1; }
    ui::TForm2& form2() { return program->Form2; }
    const GameState& state() { return form().state(); }
    QWidget* board() { return form().qipanPicture; }

    // Rests the pointer over a plain part of the board. Qt reports no movement to where the
    // pointer already is, so every click first comes from here.
    static constexpr QPoint Park{500, 400};
    void park() { QTest::mouseMove(board(), Park); }

    // Moves the pointer to (x, y) of the board picture and clicks there; the click reaches
    // whatever control lies on top at that point.
    void clickBoardAt(QPoint p) {
        park();
        QTest::mouseMove(board(), p);
        QTest::mouseClick(board(), Qt::LeftButton, {}, p);
    }
    void clickCell(int column, int row) { clickBoardAt(Intersection(column, row)); }
    void clickButton(QWidget* button) {
        park();
        QTest::mouseMove(button, {32, 12});
        QTest::mouseClick(button, Qt::LeftButton, {}, {32, 12});
    }

    QList<ui::TPiece*> sprites() {
        return form().client()->findChildren<ui::TPiece*>(Qt::FindDirectChildrenOnly);
    }

    ScriptedDialogs dialogs;
    ScriptedFlow* flow = nullptr;
    std::unique_ptr<ui::Program> program;
};

}  // namespace lumora::testing
