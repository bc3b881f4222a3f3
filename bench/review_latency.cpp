// How quickly the review window answers while 大师 judges a game on its thread: the window on
// Qt's offscreen platform opens a game (bench/review/game-60.wzq by default) as it reviews one by
// default (or `--ms N` a position), and every 20 ms an arrow key is posted to it; the time from
// posting a key to the end of its handling and of a full repaint of the window is one answer. Runs
// until the review ends and prints the answers' median, 99th percentile and slowest (goal: under 50
// ms).
//
//   lumora-review-latency [GAME] [--ms N]

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/master/types.h"
#include "tools/common/command_line.h"
#include "ui/qt_modal_dialogs.h"
#include "ui/review/review_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[index];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string game = "bench/review/game-60.wzq";
    int ms = 0;  // the window's own budget
    lumora::OptionReader args(argc, argv);
    while (const auto arg = args.next()) {
        if (*arg == "--ms")
            args.number(ms, 1, 3600 * 1000);
        else
            game = *arg;
    }
    if (args.error()) {
        std::fprintf(stderr, "%s\n", args.error()->c_str());
        return 2;
    }

    lumora::ui::QtModalDialogs dialogs;
    lumora::ui::ReviewWindow window(dialogs);
    if (ms > 0) window.setLimits(lumora::master::Limits::timeBudget(ms));
    window.show();
    const Clock::time_point start = Clock::now();
    if (!window.openRecord(QString::fromStdString(game))) {
        std::fprintf(stderr, "cannot open %s\n", game.c_str());
        return 2;
    }

    std::vector<double> handled;  // the key handled
    std::vector<double> answers;  // and the whole window painted again
    bool forward = false;
    QTimer keys;
    keys.setInterval(20);
    QObject::connect(&keys, &QTimer::timeout, &window, [&] {
        if (!window.analysing()) {
            keys.stop();
            app.quit();
            return;
        }
        const Clock::time_point posted = Clock::now();
        forward = !forward;
        const auto key = forward ? Qt::Key_Right : Qt::Key_Left;
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        // Handled after the key (posted events keep their order), and after whatever judged
        // moves were queued before it.
        QMetaObject::invokeMethod(
            &window,
            [&, posted] {
                handled.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
                window.repaint();
                answers.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
            },
            Qt::QueuedConnection);
    });
    keys.start();
    app.exec();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    int judged = 0;
    for (const auto& j : window.judgements()) judged += j ? 1 : 0;
    std::printf("review of %d moves in %.1f s; %zu keys\n", judged, seconds, answers.size());
    std::printf("key handled: median %.1f ms, 99th percentile %.1f ms, slowest %.1f ms\n",
                percentile(handled, 0.5), percentile(handled, 0.99), percentile(handled, 1.0));
    std::printf(
        "key handled and the whole window painted: median %.1f ms, 99th percentile %.1f "
        "ms, slowest %.1f ms (goal: under 50 ms)\n",
        percentile(answers, 0.5), percentile(answers, 0.99), percentile(answers, 1.0));
    return percentile(answers, 1.0) < 50 ? 0 : 1;
}
