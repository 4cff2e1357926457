#include "tessary/core/scenario/plugin/scenario_run_handle.h"

#include <exception>

namespace qd::tessary {

struct ScenarioRunHandle::State {
    QList<ScenarioResourceLease> resources;
    bool disposed = false;
};

namespace {

// A free coroutine holding the state, so that the handle object may go away meanwhile.
QCoro::Task<void> releaseAll(std::shared_ptr<ScenarioRunHandle::State> state);

}  // namespace

QCoro::Task<void> ScenarioResourceLease::dispose() const {
    if (onDispose_) {
        co_await onDispose_();
    }
}

ScenarioRunHandle::ScenarioRunHandle() : state_(std::make_shared<State>()) {}

void ScenarioRunHandle::add(ScenarioResourceLease lease) {
    if (state_->disposed) {
        throw framework::Error(QStringLiteral("Cannot add a resource to a disposed ScenarioRunHandle."));
    }
    state_->resources.append(std::move(lease));
}

bool ScenarioRunHandle::isDisposed() const {
    return state_->disposed;
}

QList<ScenarioResourceLease> ScenarioRunHandle::resources() const {
    return state_->resources;
}

QCoro::Task<void> ScenarioRunHandle::dispose() {
    if (state_->disposed) {
        return []() -> QCoro::Task<void> { co_return; }();
    }
    state_->disposed = true;
    return releaseAll(state_);
}

namespace {

QCoro::Task<void> releaseAll(std::shared_ptr<ScenarioRunHandle::State> state) {
    std::exception_ptr firstError;
    for (qsizetype i = state->resources.size() - 1; i >= 0; --i) {
        const ScenarioResourceLease lease = state->resources.at(i);
        try {
            co_await lease.dispose();
        } catch (...) {
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    state->resources.clear();
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

}  // namespace

}  // namespace qd::tessary
