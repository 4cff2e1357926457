#include "framework/core/observable.h"

#include <memory>

namespace qd::framework {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        disconnect();
        connections_ = std::exchange(other.connections_, {});
    }
    return *this;
}

void Subscription::disconnect() {
    for (const auto& connection : connections_) {
        QObject::disconnect(connection);
    }
    connections_.clear();
}

ObservableBatch::~ObservableBatch() {
    for (const QPointer<ObservableBase>& field : changed_) {
        if (field) {
            emit field->changed();
        }
    }
}

void ObservableBatch::changed(ObservableBase* field) {
    for (const QPointer<ObservableBase>& seen : changed_) {
        if (seen == field) {
            return;
        }
    }
    changed_.emplace_back(field);
}

Subscription observe(const ObservableBase& source, QObject* context, std::function<void()> onChange) {
    return observe({&source}, context, std::move(onChange));
}

Subscription observe(std::initializer_list<const ObservableBase*> sources, QObject* context,
                     std::function<void()> onChange) {
    // One shared callback for all sources: its captures are kept once, however many fields it watches.
    auto callback = std::make_shared<std::function<void()>>(std::move(onChange));
    std::vector<QMetaObject::Connection> connections;
    connections.reserve(sources.size());
    for (const ObservableBase* source : sources) {
        auto slot = [callback] { (*callback)(); };
        connections.push_back(context ? QObject::connect(source, &ObservableBase::changed, context, slot)
                                      : QObject::connect(source, &ObservableBase::changed, slot));
    }
    return Subscription(std::move(connections));
}

}  // namespace qd::framework
