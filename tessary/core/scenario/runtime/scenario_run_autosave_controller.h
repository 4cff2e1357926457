#pragma once

#include "framework/core/clock.h"
#include "framework/core/observable.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::framework {
class Completion;
}

namespace qd::tessary {

// Turns "the run changed" into debounced saves that never overlap, and offers an immediate save
// for page disposal.
//
// `markDirty` pushes the save 1500 ms past the latest change. A save triggered while another
// runs is retried 250 ms later. A timer-started save that fails keeps the run dirty and is
// retried with back-off (250 ms, doubling up to 30 s); its failure stays visible in `lastError`
// until a save succeeds. `flushNow` during a running save waits for it and then saves, so the
// last edits are never left to a retry the page's disposal would cancel. UI thread only.
class ScenarioRunAutosaveController : public QObject {
public:
    using SaveFunction = std::function<QCoro::Task<void>(bool immediate, QString reason)>;

    static constexpr int kDebounceMs = 1500;
    static constexpr int kRetryMs = 250;
    static constexpr int kMaxBackoffMs = 30000;

    // `clock` must outlive the controller.
    ScenarioRunAutosaveController(SaveFunction save, framework::Clock& clock, int debounceMs = kDebounceMs);
    ~ScenarioRunAutosaveController() override;

    // Schedules a save with reason "creative-draft-changed" and `immediate` false.
    void markDirty();
    // Saves now with reason "page-dispose" and `immediate` true, after a save that is running;
    // fails with the save's failure.
    QCoro::Task<void> flushNow();
    // Stops all further saving; a running save is not interrupted.
    void dispose();

    bool isDirty() const { return dirty_; }
    bool isFlushing() const { return flushing_; }
    bool isDisposed() const { return disposed_; }
    // The last save's failure; empty once a save succeeds.
    const framework::Observable<QString>& lastError() const { return lastError_; }

private:
    QCoro::Task<void> triggerFlush(bool immediate, std::optional<QString> reason);
    QCoro::Task<void> runSave(bool immediate);
    QCoro::Task<void> timerFlush(bool immediate);
    void schedule(int ms, bool immediate);

    SaveFunction save_;
    framework::Clock& clock_;
    int debounceMs_;
    framework::TimerHandle timer_;
    bool disposed_ = false;
    bool flushing_ = false;
    bool dirty_ = false;
    int failures_ = 0;
    QString pendingReason_;
    // Completed when the running save ends.
    std::shared_ptr<framework::Completion> saveDone_;
    framework::Observable<QString> lastError_;
};

}  // namespace qd::tessary
