#include "plat/channels/native_channels.h"

namespace qd::plat {

MissingPluginError::MissingPluginError(const QString& method, const QString& channel)
    : std::runtime_error(QStringLiteral("No implementation found for method %1 on channel %2")
                             .arg(method, channel)
                             .toStdString()),
      channel_(channel) {}

ChannelCallError::ChannelCallError(const QString& code, const QString& message)
    : std::runtime_error(QStringLiteral("%1: %2").arg(code, message).toStdString()), code_(code) {}

NativeChannels& NativeChannels::instance() {
    static NativeChannels channels;
    return channels;
}

void NativeChannels::setMethodHandler(const QString& channel, MethodHandler handler) {
    if (handler) {
        methodHandlers_.insert(channel, std::move(handler));
    } else {
        methodHandlers_.remove(channel);
    }
}

bool NativeChannels::hasMethodHandler(const QString& channel) const {
    return methodHandlers_.contains(channel);
}

QCoro::Task<ChannelValue> NativeChannels::invokeMethod(QString channel, QString method,
                                                       ChannelValue arguments) {
    const auto it = methodHandlers_.constFind(channel);
    if (it == methodHandlers_.constEnd()) {
        throw MissingPluginError(method, channel);
    }
    // Copy: the handler may replace itself while the call is suspended.
    MethodHandler handler = it.value();
    co_return co_await handler(std::move(method), std::move(arguments));
}

void NativeChannels::setEventSource(const QString& channel, ListenHook hook) {
    if (hook) {
        eventSources_.insert(channel, std::move(hook));
    } else {
        eventSources_.remove(channel);
    }
}

void NativeChannels::sendEvent(const QString& channel, const ChannelValue& event) {
    // Listeners may cancel themselves or others while being called.
    const auto ids = listeners_.keys();
    for (int id : ids) {
        const auto it = listeners_.constFind(id);
        if (it != listeners_.constEnd() && it->channel == channel && it->onEvent) {
            auto onEvent = it->onEvent;
            onEvent(event);
        }
    }
}

void NativeChannels::sendError(const QString& channel, const QString& code, const QString& message) {
    const auto ids = listeners_.keys();
    for (int id : ids) {
        const auto it = listeners_.constFind(id);
        if (it != listeners_.constEnd() && it->channel == channel && it->onError) {
            auto onError = it->onError;
            onError(code, message);
        }
    }
}

int NativeChannels::listen(const QString& channel, EventListener onEvent, ErrorListener onError) {
    const bool first = !isListened(channel);
    const int id = nextListenerId_++;
    listeners_.insert(id, {channel, std::move(onEvent), std::move(onError)});
    if (first) {
        if (auto hook = eventSources_.value(channel)) {
            hook(true);
        }
    }
    return id;
}

void NativeChannels::cancel(int listenerId) {
    const auto it = listeners_.constFind(listenerId);
    if (it == listeners_.constEnd()) {
        return;
    }
    const QString channel = it->channel;
    listeners_.erase(it);
    if (!isListened(channel)) {
        if (auto hook = eventSources_.value(channel)) {
            hook(false);
        }
    }
}

bool NativeChannels::isListened(const QString& channel) const {
    for (const auto& listener : listeners_) {
        if (listener.channel == channel) {
            return true;
        }
    }
    return false;
}

}  // namespace qd::plat
