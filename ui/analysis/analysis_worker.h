// 大师's analysis of the analysis board's position on a thread of its own: the window asks and
// goes on answering the person; each round of the deepening, and the look for a win by threats,
// come back as signals on the window's thread.
#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

#include "ai/master/analysis.h"
#include "ui/worker_thread.h"

namespace lumora::ui {

// A position to analyse, and how.
struct AnalysisRequest {
    Rule rule = Rule::Lumora;
    std::vector<master::SetStone> stones;
    master::Colour toMove = master::Colour::Black;
    int lines = 1;  // how many best moves
};

// What the look for a win by threats found: by fours, and when there is none by fours, by
// threes and fours.
struct ThreatCheck {
    master::ThreatWin fours;
    std::optional<master::ThreatWin> threes;
    // The win found, if any: the one by fours first.
    const master::ThreatWin* win() const {
        if (fours.verdict == master::ThreatWin::Verdict::Wins) return &fours;
        if (threes && threes->verdict == master::ThreatWin::Verdict::Wins) return &*threes;
        return nullptr;
    }
};

// One piece of work at a time on a WorkerThread: a new analysis or look stops the one under way
// (the engine answers the stop flag within a few milliseconds) and whatever it would still
// report is dropped. The destructor joins the thread before the engine goes.
class AnalysisWorker : public QObject {
    Q_OBJECT
  public:
    explicit AnalysisWorker(QObject* parent = nullptr);
    ~AnalysisWorker() override;

    // Deepens on `request` until stop() or another piece of work, or until it is decided.
    void analyse(const AnalysisRequest& request);
    // Looks for a win of the side to move by fours, then by threes and fours, within `timeMs`
    // for each.
    void checkThreats(const AnalysisRequest& request, int timeMs);
    // Ends the work under way, if any: nothing of it is reported any more.
    void stop();
    // True from a start until its end or stop().
    bool running() const { return thread_.busy(); }

  signals:
    // The work asked last has begun on the worker's thread.
    void started();
    void reported(const lumora::master::AnalysisReport& report);
    // The deepening ended by itself (decided, or nothing more to find).
    void analysisEnded();
    void threatsChecked(const lumora::ui::ThreatCheck& check);

  private:
    // Brings the engine's board to the request's position; false when it cannot stand.
    static bool setUp(master::Analysis& analysis, const AnalysisRequest& request);

    std::unique_ptr<master::Analysis> analysis_;
    WorkerThread thread_;  // last: it goes first, and joins before the engine goes
};

}  // namespace lumora::ui
