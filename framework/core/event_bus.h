#pragma once

#include "framework/core/event_listener.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

namespace qd::framework {

struct SubscribeOptions {
    // Without it a subscription is ignored whenever the name already has a listener.
    bool multi = false;
};

// The process-wide publish/subscribe hub keyed by event name. Arguments are QVariants: text,
// Json, records and small structs (QVariant::fromValue) all travel as they are; an event without
// an argument carries an invalid QVariant.
//
// Rules: `emitEvent` calls the name's listeners synchronously, the most recently added first. A
// listener added during an emission is first called by the next one; a listener removed during an
// emission (itself or one not called yet) is not called again by it. A subscription without
// `multi` is ignored when the name already has any listener, so the first handler of a global
// event stays its only one. A listener that throws ends the emission; the exception reaches the
// emitter. UI thread only.
//
// Logging (category "quillondesk.framework.eventbus", off by default) names the event and the
// argument's type, never its value: arguments may carry tokens or patient data.
class EventBus {
public:
    static EventBus& instance();

    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    void on(const QString& name, const EventListener& listener, SubscribeOptions options = {});
    // Removes the first occurrence of `listener`; unknown names and listeners are ignored.
    void off(const QString& name, const EventListener& listener);
    // Spelled emitEvent: Qt reserves `emit` as a macro.
    void emitEvent(const QString& name, const QVariant& argument = QVariant());

    bool hasListeners(const QString& name) const { return channels_.contains(name); }
    int listenerCount(const QString& name) const;

private:
    struct Entry {
        EventListener listener;
        bool live = true;
    };
    struct Channel {
        std::vector<Entry> entries;
        int liveCount = 0;
        int emitting = 0;       // nesting depth of emissions walking this channel
        bool hasDead = false;   // entries removed during an emission, swept when it ends
        bool detached = false;  // left the table while an emission still walks it
    };
    class EmissionScope;

    EventBus() = default;
    ~EventBus();

    static void sweep(Channel& channel);
    Channel* findChannel(const QString& name);
    void tableChanged() { ++tableVersion_; }

    QHash<QString, Channel*> channels_;
    quint64 tableVersion_ = 0;
    // The last name emitted and what it found, valid while the table is unchanged. Holding a copy
    // of the name pins its buffer, so an equal data pointer means an equal name; emitters pass the
    // same literal again and again, and this skips the hashing.
    struct {
        QString name;
        Channel* channel = nullptr;
        quint64 tableVersion = ~quint64(0);
    } lastLookup_;
};

}  // namespace qd::framework
