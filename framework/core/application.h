#pragma once

#include "framework/core/event_bus.h"

#include <QString>
#include <QVariant>

namespace qd::framework {

// The static facade through which most code reaches the event bus.
class Application {
public:
    Application() = delete;

    static EventBus& eventBus() { return EventBus::instance(); }

    static void emitEvent(const QString& name, const QVariant& argument = QVariant()) {
        eventBus().emitEvent(name, argument);
    }
    // Emits "toast" with `text`; an empty text emits nothing.
    static void toast(const QString& text);
    static void on(const QString& name, const EventListener& listener, SubscribeOptions options = {}) {
        eventBus().on(name, listener, options);
    }
    static void off(const QString& name, const EventListener& listener) { eventBus().off(name, listener); }
};

}  // namespace qd::framework
