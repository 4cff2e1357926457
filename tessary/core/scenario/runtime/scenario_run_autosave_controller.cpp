#include "tessary/core/scenario/runtime/scenario_run_autosave_controller.h"

#include "framework/core/completion.h"
#include "framework/core/uncaught_error.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace qd::tessary {

ScenarioRunAutosaveController::ScenarioRunAutosaveController(SaveFunction save, framework::Clock& clock,
                                                             int debounceMs)
    : save_(std::move(save)), clock_(clock), debounceMs_(debounceMs) {}

ScenarioRunAutosaveController::~ScenarioRunAutosaveController() = default;

void ScenarioRunAutosaveController::markDirty() {
    if (disposed_) {
        return;
    }
    dirty_ = true;
    pendingReason_ = QStringLiteral("creative-draft-changed");
    schedule(debounceMs_, false);
}

void ScenarioRunAutosaveController::schedule(int ms, bool immediate) {
    timer_ = clock_.callAfter(ms, this, [this, immediate] {
        framework::detachTask(timerFlush(immediate), QStringLiteral("scenario run autosave"));
    });
}

QCoro::Task<void> ScenarioRunAutosaveController::flushNow() {
    QPointer<ScenarioRunAutosaveController> self(this);
    // Wait for the running save (and any that another waiter starts first) instead of leaving the
    // last edits to a retry timer.
    while (!disposed_ && flushing_ && saveDone_) {
        co_await framework::Completion::Awaiter(saveDone_);
        if (!self) {
            co_return;
        }
    }
    co_await triggerFlush(true, QStringLiteral("page-dispose"));
}

void ScenarioRunAutosaveController::dispose() {
    disposed_ = true;
    timer_.cancel();
}

QCoro::Task<void> ScenarioRunAutosaveController::triggerFlush(bool immediate, std::optional<QString> reason) {
    if (disposed_) {
        co_return;
    }
    if (reason) {
        pendingReason_ = *reason;
    }
    timer_.cancel();
    if (flushing_) {
        schedule(kRetryMs, immediate);
        co_return;
    }
    co_await runSave(immediate);
}

QCoro::Task<void> ScenarioRunAutosaveController::runSave(bool immediate) {
    QPointer<ScenarioRunAutosaveController> self(this);
    flushing_ = true;
    dirty_ = false;
    auto done = std::make_shared<framework::Completion>();
    saveDone_ = done;
    // Copied: the save may outlive the controller.
    const SaveFunction save = save_;
    std::exception_ptr failure;
    try {
        co_await save(immediate, pendingReason_);
    } catch (...) {
        failure = std::current_exception();
    }
    done->complete();
    if (self) {
        flushing_ = false;
        saveDone_.reset();
        if (failure) {
            dirty_ = true;
            ++failures_;
            lastError_.set(framework::describeError(failure));
        } else {
            failures_ = 0;
            lastError_.set(QString());
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> ScenarioRunAutosaveController::timerFlush(bool immediate) {
    QPointer<ScenarioRunAutosaveController> self(this);
    try {
        co_await triggerFlush(immediate, std::nullopt);
    } catch (...) {
        // Nobody awaits a timer's save: keep the run dirty and try again later, unless a newer
        // change has already scheduled a save.
        if (self && !self->disposed_ && !self->timer_.isActive()) {
            const int shift = std::min(self->failures_ - 1, 16);
            self->schedule(std::min(kRetryMs << std::max(shift, 0), kMaxBackoffMs), immediate);
        }
    }
}

}  // namespace qd::tessary
