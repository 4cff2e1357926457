#include "framework/core/event_bus.h"

#include <QLoggingCategory>

#include <algorithm>

namespace qd::framework {

namespace {

// Off by default: enable with QT_LOGGING_RULES="quillondesk.framework.eventbus.info=true".
Q_LOGGING_CATEGORY(lcEventBus, "quillondesk.framework.eventbus", QtWarningMsg)

// Only the argument's type: event arguments may carry tokens or patient data.
QString describeArgument(const QVariant& argument) {
    if (!argument.isValid()) {
        return QStringLiteral("null");
    }
    return QString::fromLatin1(argument.metaType().name());
}

}  // namespace

// Keeps a channel alive while an emission walks it; sweeps removed entries, or frees a channel
// that left the table, once the outermost emission over it has ended (also when a listener throws).
class EventBus::EmissionScope {
public:
    explicit EmissionScope(Channel* channel) : channel_(channel) { ++channel_->emitting; }
    ~EmissionScope() {
        if (--channel_->emitting > 0) {
            return;
        }
        if (channel_->detached) {
            delete channel_;
        } else if (channel_->hasDead) {
            sweep(*channel_);
        }
    }
    EmissionScope(const EmissionScope&) = delete;
    EmissionScope& operator=(const EmissionScope&) = delete;

private:
    Channel* channel_;
};

EventBus& EventBus::instance() {
    static EventBus bus;
    return bus;
}

EventBus::~EventBus() {
    qDeleteAll(channels_);
}

void EventBus::on(const QString& name, const EventListener& listener, SubscribeOptions options) {
    auto it = channels_.find(name);
    if (it != channels_.end() && !options.multi) {
        return;
    }
    if (it == channels_.end()) {
        it = channels_.insert(name, new Channel);
        tableChanged();
    }
    Channel& channel = **it;
    channel.entries.push_back(Entry{listener, true});
    ++channel.liveCount;
    qCInfo(lcEventBus).noquote() << "socket_bus_on: " + name;
}

void EventBus::off(const QString& name, const EventListener& listener) {
    const auto it = channels_.find(name);
    if (it == channels_.end()) {
        return;
    }
    Channel* channel = *it;
    const auto entry = std::find_if(channel->entries.begin(), channel->entries.end(),
                                    [&](const Entry& e) { return e.live && e.listener == listener; });
    if (entry == channel->entries.end()) {
        return;
    }
    if (channel->emitting > 0) {
        // Positions must stay put while an emission walks them.
        entry->live = false;
        channel->hasDead = true;
    } else {
        channel->entries.erase(entry);
    }
    if (--channel->liveCount > 0) {
        return;
    }
    channels_.erase(it);
    tableChanged();
    if (channel->emitting > 0) {
        channel->detached = true;
    } else {
        delete channel;
    }
}

void EventBus::emitEvent(const QString& name, const QVariant& argument) {
    if (lcEventBus().isInfoEnabled()) {
        const QString text = name + QStringLiteral(", ") + describeArgument(argument);
        qCInfo(lcEventBus).noquote() << "socket_bus_emit: " + text;
        qCDebug(lcEventBus).noquote() << "eventBus emit: " + text;
    }
    Channel* channel = findChannel(name);
    if (channel == nullptr) {
        return;
    }
    const EmissionScope scope(channel);
    // By position, from the last entry present now down to the first: entries appended by a
    // listener lie beyond the start, and removed ones stay in place, marked dead, until the sweep.
    for (auto i = std::ptrdiff_t(channel->entries.size()) - 1; i >= 0; --i) {
        const Entry& entry = channel->entries[std::size_t(i)];
        if (!entry.live) {
            continue;
        }
        // The target outlives a reallocation of `entries` caused by the call itself.
        entry.listener.target()->invoke(argument);
    }
}

EventBus::Channel* EventBus::findChannel(const QString& name) {
    if (lastLookup_.tableVersion == tableVersion_ && name.constData() == lastLookup_.name.constData() &&
        name.size() == lastLookup_.name.size()) {
        return lastLookup_.channel;
    }
    const auto it = channels_.constFind(name);
    Channel* channel = it == channels_.cend() ? nullptr : *it;
    lastLookup_.name = name;
    lastLookup_.channel = channel;
    lastLookup_.tableVersion = tableVersion_;
    return channel;
}

int EventBus::listenerCount(const QString& name) const {
    const auto it = channels_.constFind(name);
    return it == channels_.cend() ? 0 : (*it)->liveCount;
}

void EventBus::sweep(Channel& channel) {
    std::erase_if(channel.entries, [](const Entry& e) { return !e.live; });
    channel.hasDead = false;
}

}  // namespace qd::framework
