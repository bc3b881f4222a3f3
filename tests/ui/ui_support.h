// What the window tests share: scripted modal boxes, a turn flow with scripted computer replies,
// and a QApplication on the offscreen platform.
#pragma once

// Mouse events go through the window, so they reach whatever control lies under the pointer.
#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/turnflow.h"
#include "ui/platform.h"
#include "ui/program.h"

namespace lumora::testing {

// Records every box and dialog as a line of text and answers from scripted queues, so no test
// ever waits on a modal window.
class ScriptedDialogs : public ui::Dialogs {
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
    std::optional<QString> saveFileName(QWidget*) override { return next("save dialog"); }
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
    std::deque<std::function<void(QDialog&)>> scripts;

  private:
    std::optional<QString> next(const char* what) {
        log.push_back(QString::fromLatin1(what));
        if (paths.empty()) return std::nullopt;
        auto path = paths.front();
        paths.pop_front();
        return path;
    }
};

// The computer answers from a list instead of searching; once the list runs out it searches.
class ScriptedFlow : public TurnFlow {
  public:
    using TurnFlow::TurnFlow;
    CellRef GetComputerMove() override {
        if (replies.empty()) return TurnFlow::GetComputerMove();
        const CellRef cell = replies.front();
        replies.pop_front();
        return cell;
    }
    std::deque<CellRef> replies;
};

// Screen pixel of the intersection of (column, row) on the board picture.
inline QPoint Intersection(int column, int row) {
    return {28 * column - 9, 28 * row - 9};
}

}  // namespace lumora::testing
