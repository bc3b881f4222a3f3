#include "ui/analysis/analysis_worker.h"

#include <atomic>

namespace lumora::ui {

namespace {

// The deepest look for a win by fours and by threes and fours, in the winner's moves.
constexpr int FoursDepth = 40;
constexpr int ThreesDepth = 12;

}  // namespace

AnalysisWorker::AnalysisWorker(QObject* parent)
    : QObject(parent), analysis_(std::make_unique<master::Analysis>()) {}

AnalysisWorker::~AnalysisWorker() = default;

bool AnalysisWorker::setUp(master::Analysis& analysis, const AnalysisRequest& request) {
    return analysis.setPosition(15, request.rule, request.stones, request.toMove);
}

void AnalysisWorker::analyse(const AnalysisRequest& request) {
    master::Analysis* analysis = analysis_.get();
    thread_.start([this, analysis, request](
                      const std::atomic<bool>& stop,
                      const WorkerThread::Reports& reports) -> WorkerThread::Answer {
        reports.post([this] { emit started(); });
        if (!setUp(*analysis, request)) return {};
        analysis->analyse(request.lines, stop, [this, &reports](const master::AnalysisReport& r) {
            reports.post([this, r] { emit reported(r); });
        });
        if (stop.load()) return {};
        return [this] { emit analysisEnded(); };
    });
}

void AnalysisWorker::checkThreats(const AnalysisRequest& request, int timeMs) {
    master::Analysis* analysis = analysis_.get();
    thread_.start([this, analysis, request, timeMs](
                      const std::atomic<bool>& stop,
                      const WorkerThread::Reports& reports) -> WorkerThread::Answer {
        reports.post([this] { emit started(); });
        if (!setUp(*analysis, request)) return {};
        ThreatCheck check;
        check.fours = analysis->findThreatWin(master::Threats::Fours, FoursDepth, timeMs, &stop);
        if (check.fours.verdict != master::ThreatWin::Verdict::Wins && !stop.load())
            check.threes = analysis->findThreatWin(master::Threats::FoursAndThrees, ThreesDepth,
                                                   timeMs, &stop);
        if (stop.load()) return {};
        return [this, check] { emit threatsChecked(check); };
    });
}

void AnalysisWorker::stop() {
    thread_.cancel();
}

}  // namespace lumora::ui
