// How quickly the analysis board answers while 大师 analyses on its thread: the window on Qt's
// offscreen platform shows a position of a game (bench/review/game-60.wzq after 20 moves by
// default) with the best N moves (5 by default) under a rule (Lumora's by default; under renju
// every change also marks black's forbidden points), and two kinds of input come:
//  - changes of position: every 400 ms an arrow key steps back or forward. Measured are the time
//    from posting the key to the end of its handling and a full repaint (the answer), to the
//    new analysis running on the worker's thread (the restart), and to its first best move on
//    the board;
//  - input while 大师 thinks deeper and deeper: for some seconds 显示最佳变化 is toggled every 20
//  ms
//    (the board repainted each time), with the answer measured as above.
// Prints the median, 99th percentile and slowest of each (goals: answers under 50 ms, restarts
// under 100 ms, the first best move under 200 ms); exits 1 when a goal is missed.
//
//   lumora-analysis-latency [GAME] [--moves N] [--lines N] [--rule RULE] [--changes N]
//                           [--seconds N]

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "game/records/colour_record.h"
#include "tools/common/command_line.h"
#include "ui/analysis/analysis_window.h"
#include "ui/qt_modal_dialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[index];
}

bool print(const char* what, const std::vector<double>& values, double goal) {
    const double slowest = percentile(values, 1.0);
    std::printf(
        "%-40s %3zu: median %6.1f ms, 99th percentile %6.1f ms, slowest %6.1f ms "
        "(goal: under %.0f ms)\n",
        what, values.size(), percentile(values, 0.5), percentile(values, 0.99), slowest, goal);
    return slowest < goal;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string game = "bench/review/game-60.wzq";
    int moves = 20;
    int lines = 5;
    int changes = 25;
    int seconds = 8;
    lumora::Rule rule = lumora::Rule::Lumora;
    lumora::OptionReader args(argc, argv);
    while (const auto arg = args.next()) {
        if (*arg == "--moves")
            args.number(moves, 0, 225);
        else if (*arg == "--lines")
            args.number(lines, 1, 10);
        else if (*arg == "--changes")
            args.number(changes, 1, 10000);
        else if (*arg == "--seconds")
            args.number(seconds, 1, 3600);
        else if (*arg == "--rule") {
            const auto name = args.next();
            const auto named = name ? lumora::records::ruleFromName(*name) : std::nullopt;
            if (!named) {
                std::fprintf(stderr, "--rule: lumora, exact, freestyle or renju\n");
                return 2;
            }
            rule = *named;
        } else
            game = *arg;
    }
    if (args.error()) {
        std::fprintf(stderr, "%s\n", args.error()->c_str());
        return 2;
    }

    lumora::ui::QtModalDialogs dialogs;
    lumora::ui::AnalysisWindow window(dialogs);
    window.setLineCount(lines);
    window.setRule(rule);
    window.show();
    if (!window.openRecord(QString::fromStdString(game))) {
        std::fprintf(stderr, "cannot open %s\n", game.c_str());
        return 2;
    }
    window.toStart();
    for (int k = 0; k < moves; ++k) window.stepForward();

    std::vector<double> changeAnswers;
    std::vector<double> restarts;
    std::vector<double> firstMoves;
    std::vector<double> thinkingAnswers;
    std::optional<Clock::time_point> changed;  // the last change, until its first best move
    bool restarted = false;
    QObject::connect(&window, &lumora::ui::AnalysisWindow::workStarted, &window, [&] {
        if (changed && !restarted) restarts.push_back(ms(*changed));
        restarted = true;
    });
    QObject::connect(&window, &lumora::ui::AnalysisWindow::analysed, &window, [&] {
        if (!changed) return;
        firstMoves.push_back(ms(*changed));
        changed.reset();
    });

    // Posted as a person's input comes, and measured once it and everything queued before it
    // (reports of the worker among them) has been handled and the window painted again.
    const auto answer = [&](std::vector<double>& into, const std::function<void()>& input) {
        const Clock::time_point posted = Clock::now();
        input();
        QMetaObject::invokeMethod(
            &window,
            [&into, &window, posted] {
                window.repaint();
                into.push_back(ms(posted));
            },
            Qt::QueuedConnection);
        return posted;
    };

    int changesLeft = changes;
    bool forward = false;
    QTimer changeTimer;
    changeTimer.setInterval(400);
    QTimer thinkTimer;
    thinkTimer.setInterval(20);
    Clock::time_point thinkingSince;
    QObject::connect(&changeTimer, &QTimer::timeout, &window, [&] {
        if (changesLeft-- == 0) {
            changeTimer.stop();
            thinkingSince = Clock::now();
            thinkTimer.start();
            return;
        }
        forward = !forward;
        const auto key = forward ? Qt::Key_Right : Qt::Key_Left;
        restarted = false;
        changed = answer(changeAnswers, [&] {
            QCoreApplication::postEvent(&window,
                                        new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        });
    });
    QObject::connect(&thinkTimer, &QTimer::timeout, &window, [&] {
        if (ms(thinkingSince) > seconds * 1000.0) {
            thinkTimer.stop();
            app.quit();
            return;
        }
        answer(thinkingAnswers, [&] {
            QMetaObject::invokeMethod(
                &window, [&] { window.bestLineBox().toggle(); }, Qt::QueuedConnection);
        });
    });
    // The first change comes once the position shown has a first analysis.
    QTimer::singleShot(1000, &window, [&] { changeTimer.start(); });
    app.exec();

    const auto& report = window.report();
    std::printf("position after %d moves of %s, %d best moves; at the end depth %d, %.1f M nodes\n",
                moves, game.c_str(), lines, report ? report->depth : 0,
                report ? static_cast<double>(report->nodes) / 1e6 : 0.0);
    bool met = print("change of position answered", changeAnswers, 50);
    met = print("analysis running again after a change", restarts, 100) && met;
    met = print("first best move after a change", firstMoves, 200) && met;
    met = print("input answered while 大师 thinks", thinkingAnswers, 50) && met;
    return met ? 0 : 1;
}
