#pragma once

#include "framework/core/application.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace qd::test {

// Records the bus events of the given names, in emission order, while it lives; it listens beside
// any other listeners.
class EventRecorder {
public:
    explicit EventRecorder(const QStringList& names) {
        for (const QString& name : names) {
            framework::EventListener listener([this, name](const QVariant& argument) {
                events.append({name, argument});
            });
            framework::Application::on(name, listener, framework::SubscribeOptions{true});
            listeners_.append({name, listener});
        }
    }
    ~EventRecorder() {
        for (const auto& [name, listener] : listeners_) {
            framework::Application::off(name, listener);
        }
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // "name" for events without an argument, "name=argument" for the others.
    QStringList lines() const {
        QStringList lines;
        for (const auto& [name, argument] : events) {
            lines << (argument.isValid() ? name + u'=' + argument.toString() : name);
        }
        return lines;
    }
    QList<QVariant> arguments(const QString& name) const {
        QList<QVariant> out;
        for (const auto& [event, argument] : events) {
            if (event == name) {
                out << argument;
            }
        }
        return out;
    }
    int count(const QString& name) const { return int(arguments(name).size()); }
    void clear() { events.clear(); }

    QList<std::pair<QString, QVariant>> events;

private:
    QList<std::pair<QString, framework::EventListener>> listeners_;
};

}  // namespace qd::test
