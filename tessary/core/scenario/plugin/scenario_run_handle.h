#pragma once

#include "framework/core/errors.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace qd::tessary {

// One resource a capability provider holds for a scenario run.
class ScenarioResourceLease {
public:
    using Release = std::function<QCoro::Task<void>()>;

    ScenarioResourceLease(QString id, Release onDispose)
        : id_(std::move(id)), onDispose_(std::move(onDispose)) {}

    const QString& id() const { return id_; }
    // Runs the release action; its failure reaches the caller.
    QCoro::Task<void> dispose() const;

private:
    QString id_;
    Release onDispose_;
};

// The resources of one activated scenario app, released last-first when the run ends.
// Copies share one handle.
class ScenarioRunHandle {
public:
    ScenarioRunHandle();

    // Throws framework::Error "Cannot add a resource to a disposed ScenarioRunHandle." once
    // disposing has begun.
    void add(ScenarioResourceLease lease);

    // Marks the handle disposed first (a later add fails, a second dispose completes at once),
    // then releases every lease from the last to the first, each awaited; a failing release does
    // not stop the others. The first failure is raised again after all of them.
    QCoro::Task<void> dispose();

    bool isDisposed() const;
    QList<ScenarioResourceLease> resources() const;

    // Shared by the copies and by a release still under way.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace qd::tessary
