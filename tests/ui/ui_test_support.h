// What the Qt tests share: modal boxes that answer from a script, a computer player with scripted
// replies, and a fixture holding a whole program (main window, settings dialog, About
// box) on the offscreen platform with a fixed seed and the board looks of the source tree.
//
// The targets define QTEST_QPA_MOUSE_HANDLING: mouse events go through the window, so they reach
// whatever control lies under the pointer, as a person's clicks do.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/turnflow.h"
#include "tests/support/scripted_chooser.h"
#include "ui/main_window.h"
#include "ui/modal_dialogs.h"
#include "ui/program.h"
#include "ui/widgets/board_view.h"
#include "ui/widgets/stone_sprite.h"

namespace lumora::testing {

// Records every box and dialog as a line of text and answers from scripted queues, so no test
// ever waits on a modal window.
class ScriptedDialogs : public ui::ModalDialogs {
  public:
    bool messageBox(QWidget*, const QString& text, bool okCancel) override {
        log.push_back((okCancel ? QStringLiteral("ask ") : QStringLiteral("message ")) + text);
        if (!okCancel || answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void errorBox(QWidget*, const QString& text) override {
        log.push_back(QStringLiteral("error ") + text);
    }
    std::optional<ui::ChosenSaveFile> saveFileName(QWidget*) override {
        const auto name = next("save dialog");
        if (!name) return std::nullopt;
        ui::ChosenSaveFile chosen{*name};
        if (!saveFormats.empty()) {
            chosen.format = saveFormats.front();
            saveFormats.pop_front();
        }
        return chosen;
    }
    std::optional<QString> openFileName(QWidget*) override { return next("open dialog"); }
    // Shows the dialog without a nested loop, lets the script work its controls (it closes the
    // dialog through them), and reports how it was closed. Without a script the dialog is
    // cancelled.
    int execModal(QDialog& dialog) override {
        log.push_back(QStringLiteral("modal ") + dialog.objectName());
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (!scripts.empty()) {
            auto script = std::move(scripts.front());
            scripts.pop_front();
            script(dialog);
        }
        const int result = dialog.result();
        dialog.hide();
        return result;
    }

    std::vector<QString> take() {
        std::vector<QString> out;
        out.swap(log);
        return out;
    }

    std::vector<QString> log;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> paths;
    std::deque<records::RecordFormat> saveFormats;  // the save dialog's file types; .wzq when empty
    std::deque<std::function<void(QDialog&)>> scripts;

  private:
    std::optional<QString> next(const char* what) {
        log.push_back(QString::fromLatin1(what));
        std::optional<QString> path;
        if (!paths.empty()) {
            path.swap(paths.front());
            paths.pop_front();
        }
        return path;
    }
};

// Pixel of the intersection of (column, row) on the board picture.
inline QPoint intersection(int column, int row) {
    return {28 * column - 9, 28 * row - 9};
}

// A control of `parent` (searched recursively) by its object name; fails the test when missing.
template <typename T = QWidget>
T* namedIn(const QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no " << name;
    return found;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }

    // Builds the program; with `scripted` the computer's replies come from `chooser`.
    void start(bool scripted = false,
               const QString& lookFolder = QStringLiteral(LUMORA_ASSETS_DIR)) {
        ui::ProgramOptions options;
        options.seed = 1;
        options.lookFolder = lookFolder;
        if (scripted) options.chooser = &chooser_;
        program_.reset();
        program_ = std::make_unique<ui::Program>(dialogs_, options);
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }

    ui::MainWindow& window() { return program_->mainWindow(); }
    const GameState& state() { return window().state(); }
    ui::StoneSprite* sprite(int k) { return window().boardView().sprite(k); }
    template <typename T = QWidget>
    T* named(const char* name) {
        return namedIn<T>(window(), name);
    }
    QAction* item(const char* name) { return named<QAction>(name); }
    QWidget* board() { return named("qipanPicture"); }
    QWidget* undoButton() { return named("SpeedButton5"); }

    // Rests the pointer over a plain part of the board, away from every stone and control.
    static constexpr QPoint Park{500, 400};
    void park() { QTest::mouseMove(board(), Park); }

    // Moves the pointer to (x, y) of the board picture and clicks there; the click reaches
    // whatever control lies on top at that point.
    void clickBoardAt(QPoint p) {
        park();
        QTest::mouseMove(board(), p);
        QTest::mouseClick(board(), Qt::LeftButton, {}, p);
    }
    void clickCell(int column, int row) { clickBoardAt(intersection(column, row)); }
    void clickButton(QWidget* button) {
        park();
        QTest::mouseMove(button, {32, 12});
        QTest::mouseClick(button, Qt::LeftButton, {}, {32, 12});
    }

    QList<ui::StoneSprite*> sprites() {
        return window().clientArea()->findChildren<ui::StoneSprite*>(Qt::FindDirectChildrenOnly);
    }

    ScriptedDialogs dialogs_;
    ScriptedChooser chooser_;  // outlives the program that asks it
    std::unique_ptr<ui::Program> program_;
};

}  // namespace lumora::testing
