#pragma once

#include "framework/core/ordered_map.h"
#include "models/resource/resource.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace qd::tessary {

// A node of the tree of activations: the session's root, one child per skill load. Holds the
// resources activated in it by URN text; disposing it disposes its children first, empties it and
// detaches it from its parent. A change notifier with synchronous listeners. UI thread only.
class ActivationContext : public std::enable_shared_from_this<ActivationContext> {
public:
    using ResourcePtr = std::shared_ptr<const models::Resource>;

    // Attached to `parent`'s children when given.
    static std::shared_ptr<ActivationContext> create(QString id,
                                                     const std::shared_ptr<ActivationContext>& parent = {});
    // A child with a generated id ("act_<ms>_<sequence>").
    std::shared_ptr<ActivationContext> createChild();
    static QString generateId();

    const QString& id() const { return id_; }
    std::shared_ptr<ActivationContext> parent() const { return parent_.lock(); }
    const QList<std::shared_ptr<ActivationContext>>& children() const { return children_; }
    const framework::OrderedMap<QString, ResourcePtr>& resources() const { return resources_; }
    qsizetype resourceCount() const { return resources_.size(); }
    bool isDisposed() const { return disposed_; }

    // Nothing once disposed; otherwise adds each under its URN text and notifies once.
    void activateAll(const QList<ResourcePtr>& resources);
    // Nothing once disposed; adds one and notifies.
    void activate(const ResourcePtr& resource);
    void dispose();
    // `dispose` as a callback that keeps nothing alive.
    std::function<void()> disposer();

    int addListener(std::function<void()> listener);
    void removeListener(int id);

    // "ActivationContext(id: a, resources: 1, children: 0, active: true)".
    QString toString() const;

private:
    explicit ActivationContext(QString id) : id_(std::move(id)) {}
    void notify();

    QString id_;
    std::weak_ptr<ActivationContext> parent_;
    QList<std::shared_ptr<ActivationContext>> children_;
    framework::OrderedMap<QString, ResourcePtr> resources_;
    framework::OrderedMap<int, std::function<void()>> listeners_;
    int nextListenerId_ = 1;
    bool disposed_ = false;
};

}  // namespace qd::tessary
