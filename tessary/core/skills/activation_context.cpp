#include "tessary/core/skills/activation_context.h"

#include "tessary/core/logging.h"

#include <QDateTime>

namespace qd::tessary {

std::shared_ptr<ActivationContext> ActivationContext::create(
    QString id, const std::shared_ptr<ActivationContext>& parent) {
    std::shared_ptr<ActivationContext> context(new ActivationContext(std::move(id)));
    if (parent) {
        context->parent_ = parent;
        parent->children_.append(context);
    }
    return context;
}

QString ActivationContext::generateId() {
    static quint64 sequence = 0;
    return QStringLiteral("act_%1_%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(++sequence);
}

std::shared_ptr<ActivationContext> ActivationContext::createChild() {
    return create(generateId(), shared_from_this());
}

void ActivationContext::activateAll(const QList<ResourcePtr>& resources) {
    if (disposed_) {
        return;
    }
    for (const ResourcePtr& resource : resources) {
        resources_.insert(resource->urn().toString(), resource);
    }
    if (!resources.isEmpty()) {
        notify();
    }
}

void ActivationContext::activate(const ResourcePtr& resource) {
    if (disposed_) {
        return;
    }
    resources_.insert(resource->urn().toString(), resource);
    notify();
}

void ActivationContext::dispose() {
    if (disposed_) {
        return;
    }
    const auto self = shared_from_this();  // a parent dropping us must not end this call
    disposed_ = true;
    qCDebug(lcTessary).noquote()
        << QStringLiteral("ActivationContext(%1): disposing, children=%2").arg(id_).arg(children_.size());
    const QList<std::shared_ptr<ActivationContext>> children = children_;
    for (const auto& child : children) {
        if (!child->disposed_) {
            child->dispose();
        }
    }
    children_.clear();
    resources_.clear();
    if (const auto parent = parent_.lock()) {
        parent->children_.removeAll(self);
    }
    notify();
    listeners_.clear();
}

std::function<void()> ActivationContext::disposer() {
    return [weak = weak_from_this()] {
        if (const auto context = weak.lock()) {
            context->dispose();
        }
    };
}

int ActivationContext::addListener(std::function<void()> listener) {
    if (disposed_) {
        return 0;
    }
    const int id = nextListenerId_++;
    listeners_.insert(id, std::move(listener));
    return id;
}

void ActivationContext::removeListener(int id) {
    listeners_.remove(id);
}

void ActivationContext::notify() {
    const QList<int> ids = listeners_.keys();
    for (const int id : ids) {
        if (const auto* listener = listeners_.find(id)) {
            const std::function<void()> call = *listener;
            call();
        }
    }
}

QString ActivationContext::toString() const {
    return QStringLiteral("ActivationContext(id: %1, resources: %2, children: %3, active: %4)")
        .arg(id_)
        .arg(resources_.size())
        .arg(children_.size())
        .arg(disposed_ ? QStringLiteral("false") : QStringLiteral("true"));
}

}  // namespace qd::tessary
