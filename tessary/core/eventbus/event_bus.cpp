#include "tessary/core/eventbus/event_bus.h"

#include "framework/core/errors.h"
#include "framework/core/uncaught_error.h"
#include "tessary/core/logging.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace qd::tessary {

namespace {

// The key of the all-events channel.
struct AllEvents {};

struct Listener {
    quint64 id = 0;
    std::function<void(const AppEvent&)> onEvent;
    std::function<void(std::shared_ptr<const AppEvent>)> onShared;
};

}  // namespace

class AgenticBusState {
public:
    std::unordered_map<std::type_index, std::vector<Listener>> channels;
    std::vector<BusSubscription> held;
    quint64 nextId = 1;
    bool disposed = false;
    // Context of the later deliveries to the all-events listeners.
    QObject context;

    void remove(std::type_index type, quint64 id) {
        const auto channel = channels.find(type);
        if (channel != channels.end()) {
            std::erase_if(channel->second, [id](const Listener& listener) { return listener.id == id; });
        }
    }

    bool contains(std::type_index type, quint64 id) const {
        const auto channel = channels.find(type);
        if (channel == channels.end()) {
            return false;
        }
        return std::any_of(channel->second.begin(), channel->second.end(),
                           [id](const Listener& listener) { return listener.id == id; });
    }
};

BusSubscription::BusSubscription(std::weak_ptr<AgenticBusState> state, std::type_index type, quint64 id)
    : state_(std::move(state)), type_(type), id_(id) {}

BusSubscription::BusSubscription(BusSubscription&& other) noexcept
    : state_(std::move(other.state_)), type_(other.type_), id_(std::exchange(other.id_, 0)) {}

BusSubscription& BusSubscription::operator=(BusSubscription&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
        type_ = other.type_;
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void BusSubscription::cancel() {
    if (id_ == 0) {
        return;
    }
    if (auto state = state_.lock()) {
        state->remove(type_, id_);
    }
    id_ = 0;
    state_.reset();
}

bool BusSubscription::isActive() const {
    const auto state = state_.lock();
    return id_ != 0 && state && state->contains(type_, id_);
}

AgenticBus::AgenticBus() : state_(std::make_shared<AgenticBusState>()) {
    qCInfo(lcTessary) << "AgenticBus initialized";
}

AgenticBus::~AgenticBus() = default;

AgenticBus& AgenticBus::instance() {
    static AgenticBus bus;
    return bus;
}

void AgenticBus::throwIfDisposed() const {
    if (state_->disposed) {
        throw framework::Error(QStringLiteral("AgenticBus has been disposed"));
    }
}

void AgenticBus::emitEvent(std::shared_ptr<const AppEvent> event) {
    throwIfDisposed();
    qCDebug(lcTessary).noquote() << QStringLiteral("Event emitted: %1 - %2").arg(event->typeName(), event->toString());
    const auto all = state_->channels.find(typeid(AllEvents));
    if (all != state_->channels.end() && !all->second.empty()) {
        std::weak_ptr<AgenticBusState> weak = state_;
        QTimer::singleShot(0, &state_->context, [weak, event] {
            auto state = weak.lock();
            if (!state) {
                return;
            }
            const auto channel = state->channels.find(typeid(AllEvents));
            if (channel == state->channels.end()) {
                return;
            }
            const std::vector<Listener> listeners = channel->second;
            for (const Listener& listener : listeners) {
                if (state->contains(typeid(AllEvents), listener.id)) {
                    try {
                        listener.onShared(event);
                    } catch (...) {
                        framework::reportUncaughtError(std::current_exception(), QStringLiteral("agent event listener"));
                    }
                }
            }
        });
    }
    const std::type_index type = typeid(*event);
    const auto channel = state_->channels.find(type);
    if (channel == state_->channels.end() || channel->second.empty()) {
        return;
    }
    // A listener may subscribe or cancel while the event is delivered: walk a copy, skipping the
    // ones cancelled meanwhile.
    const std::vector<Listener> listeners = channel->second;
    const std::shared_ptr<AgenticBusState> keep = state_;
    for (const Listener& listener : listeners) {
        if (!keep->contains(type, listener.id)) {
            continue;
        }
        try {
            listener.onEvent(*event);
        } catch (...) {
            framework::reportUncaughtError(std::current_exception(), QStringLiteral("agent event listener"));
        }
    }
}

BusSubscription AgenticBus::listen(std::type_index type, std::function<void(const AppEvent&)> listener) {
    throwIfDisposed();
    const quint64 id = state_->nextId++;
    state_->channels[type].push_back(Listener{id, std::move(listener), {}});
    return BusSubscription(state_, type, id);
}

BusSubscription AgenticBus::onAll(std::function<void(std::shared_ptr<const AppEvent>)> listener) {
    throwIfDisposed();
    const quint64 id = state_->nextId++;
    state_->channels[typeid(AllEvents)].push_back(Listener{id, {}, std::move(listener)});
    return BusSubscription(state_, typeid(AllEvents), id);
}

void AgenticBus::unsubscribeAll() {
    const auto count = state_->held.size();
    state_->held.clear();
    qCDebug(lcTessary).noquote() << QStringLiteral("Unsubscribed all subscriptions (%1 total)").arg(count);
}

void AgenticBus::dispose() {
    if (state_->disposed) {
        return;
    }
    qCInfo(lcTessary) << "Disposing AgenticBus...";
    unsubscribeAll();
    state_->channels.clear();
    state_->disposed = true;
    qCInfo(lcTessary) << "AgenticBus disposed";
}

bool AgenticBus::isDisposed() const {
    return state_->disposed;
}

}  // namespace qd::tessary
