#pragma once

#include "tessary/core/eventbus/agent_events.h"

#include <functional>
#include <memory>
#include <typeindex>

namespace qd::tessary {

class AgenticBusState;

// Ends one listener's subscription when destroyed or cancelled. Move-only; outliving the bus is
// safe.
class BusSubscription {
public:
    BusSubscription() = default;
    BusSubscription(std::weak_ptr<AgenticBusState> state, std::type_index type, quint64 id);
    BusSubscription(BusSubscription&& other) noexcept;
    BusSubscription& operator=(BusSubscription&& other) noexcept;
    BusSubscription(const BusSubscription&) = delete;
    BusSubscription& operator=(const BusSubscription&) = delete;
    ~BusSubscription() { cancel(); }

    void cancel();
    bool isActive() const;

private:
    std::weak_ptr<AgenticBusState> state_;
    std::type_index type_ = typeid(void);
    quint64 id_ = 0;
};

// The in-process publish/subscribe bus of the agent framework: typed events, routed by their exact
// type. Listeners of one type run synchronously inside emitEvent, in subscription order; a
// listener's exception goes to the uncaught-error handler and the next listener still runs.
// Listeners of every event (onAll) hear of it later, from the event loop. UI thread only.
class AgenticBus {
public:
    AgenticBus();
    ~AgenticBus();
    AgenticBus(const AgenticBus&) = delete;
    AgenticBus& operator=(const AgenticBus&) = delete;

    // The process's bus, made at first use.
    static AgenticBus& instance();

    // Raises framework::Error "AgenticBus has been disposed" after dispose().
    void emitEvent(std::shared_ptr<const AppEvent> event);
    template <class E>
    void emitEvent(E event) {
        emitEvent(std::shared_ptr<const AppEvent>(std::make_shared<const E>(std::move(event))));
    }

    // Events whose exact type is T; a category or base type never receives anything. Raises the
    // disposed error after dispose().
    template <class T>
    [[nodiscard]] BusSubscription on(std::function<void(const T&)> listener) {
        return listen(typeid(T), [listener = std::move(listener)](const AppEvent& event) {
            listener(static_cast<const T&>(event));
        });
    }
    [[nodiscard]] BusSubscription onAll(std::function<void(std::shared_ptr<const AppEvent>)> listener);

    // Cancels the subscriptions the bus holds itself.
    void unsubscribeAll();
    // Ends every channel; later emits and subscriptions raise. A second call does nothing.
    void dispose();
    bool isDisposed() const;

private:
    BusSubscription listen(std::type_index type, std::function<void(const AppEvent&)> listener);
    void throwIfDisposed() const;

    std::shared_ptr<AgenticBusState> state_;
};

}  // namespace qd::tessary
