#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>

namespace qd::plat {

// Values carried by the named channels: maps with text keys, lists, texts, booleans, numbers and
// byte arrays (JSON binary values).
using ChannelValue = nlohmann::ordered_json;

// No handler answers the channel on this host.
class MissingPluginError : public std::runtime_error {
public:
    MissingPluginError(const QString& method, const QString& channel);
    const QString& channel() const noexcept { return channel_; }

private:
    QString channel_;
};

// A handler reported a failure; code and message come from the native side.
class ChannelCallError : public std::runtime_error {
public:
    ChannelCallError(const QString& code, const QString& message);
    const QString& code() const noexcept { return code_; }

private:
    QString code_;
};

// The named method and event channels between the application and native components of the host.
// Method calls go to the one handler of a channel; events go to every listener of an event channel.
// Listening to an event channel tells its source (onListen), which only then starts sending.
class NativeChannels : public QObject {
    Q_OBJECT
public:
    using MethodHandler = std::function<QCoro::Task<ChannelValue>(QString method, ChannelValue arguments)>;
    using EventListener = std::function<void(const ChannelValue& event)>;
    using ErrorListener = std::function<void(const QString& code, const QString& message)>;
    using ListenHook = std::function<void(bool listening)>;

    static NativeChannels& instance();

    void setMethodHandler(const QString& channel, MethodHandler handler);
    bool hasMethodHandler(const QString& channel) const;
    // Raises MissingPluginError when the channel has no handler.
    QCoro::Task<ChannelValue> invokeMethod(QString channel, QString method, ChannelValue arguments = {});

    // The native side of an event channel: told when the first listener arrives and the last leaves.
    void setEventSource(const QString& channel, ListenHook hook);
    void sendEvent(const QString& channel, const ChannelValue& event);
    void sendError(const QString& channel, const QString& code, const QString& message);

    // Returns a listener id for cancel().
    int listen(const QString& channel, EventListener onEvent, ErrorListener onError = {});
    void cancel(int listenerId);
    bool isListened(const QString& channel) const;

private:
    struct Listener {
        QString channel;
        EventListener onEvent;
        ErrorListener onError;
    };
    QHash<QString, MethodHandler> methodHandlers_;
    QHash<QString, ListenHook> eventSources_;
    QHash<int, Listener> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace qd::plat
