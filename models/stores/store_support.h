#pragma once

#include "framework/core/observable.h"
#include "framework/core/record.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <concepts>
#include <initializer_list>
#include <optional>
#include <utility>

// What the model and client stores share: debug names for their fields, actions that reach
// observers as one change, equal writes that stay silent, and the pieces of their text forms.
namespace qd::models {

// True when writing `b` over `a` would change nothing. Records without an equality compare by
// their JSON form: what they carry to and from the backend (view-only flags are not part of it).
template <class T>
bool sameStoreValue(const T& a, const T& b) {
    if constexpr (std::equality_comparable<T>) {
        return a == b;
    } else {
        static_assert(framework::JsonConvertible<T>, "a store value needs == or a JSON form");
        return framework::toJson(a) == framework::toJson(b);
    }
}

// Writes `value` inside an action; an equal value is no change and notifies nobody.
template <class T>
void storeAssign(framework::ObservableBatch& batch, framework::Observable<T>& field, T value) {
    if (sameStoreValue(field.get(), value)) {
        return;
    }
    batch.set(field, std::move(value));
}

// A store's action controller: its fields carry the debug names "<store>.<field>" (as
// "_HospitalStore.visitNo"), and each action runs as one batch, so observers hear of its writes
// once, after all of them are in place.
class StoreActions {
public:
    // `storeName` is "_" and the store's class name, as "_HospitalStore".
    explicit StoreActions(QString storeName) : storeName_(std::move(storeName)) {}
    StoreActions(const StoreActions&) = delete;
    StoreActions& operator=(const StoreActions&) = delete;

    const QString& storeName() const { return storeName_; }

    void nameFields(std::initializer_list<std::pair<framework::ObservableBase*, const char*>> fields) const {
        for (const auto& [field, name] : fields) {
            field->setObjectName(storeName_ + u'.' + QLatin1String(name));
        }
    }

    // Runs `body(batch)` as the action "<store>.<action>".
    template <class F>
    void run(const char* action, F&& body) {
        const Running running(currentAction_, storeName_ + u'.' + QLatin1String(action));
        framework::ObservableBatch batch;
        std::forward<F>(body)(batch);
        // The batch notifies as it ends, while the action still counts as running.
    }

    // The running action's name ("_HospitalStore.setVisitNo"); empty between actions.
    const QString& currentAction() const { return currentAction_; }

private:
    // Names the running action for its lifetime, then restores the outer one.
    class Running {
    public:
        Running(QString& current, QString name)
            : current_(current), outer_(std::exchange(current, std::move(name))) {}
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
        ~Running() { current_ = std::move(outer_); }

    private:
        QString& current_;
        QString outer_;
    };

    QString storeName_;
    QString currentAction_;
};

// Text-form values of records: the record's kind, never its contents (the forms may name
// patients' records but must not carry them).
template <class T>
QString describeKind(const std::optional<T>& value, const char* kind) {
    return value ? QStringLiteral("Instance of '%1'").arg(QLatin1String(kind)) : QStringLiteral("null");
}
inline QString describeKind(const framework::Json& value, const char* kind) {
    return value.is_null() ? QStringLiteral("null")
                           : QStringLiteral("Instance of '%1'").arg(QLatin1String(kind));
}

template <class T>
QString describeList(const QList<T>& list, const char* kind) {
    QStringList entries;
    entries.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        entries << QStringLiteral("Instance of '%1'").arg(QLatin1String(kind));
    }
    return u'[' + entries.join(QStringLiteral(", ")) + u']';
}

template <class T>
QString describeListMap(const QMap<QString, QList<T>>& map, const char* kind) {
    QStringList entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        entries << it.key() + QStringLiteral(": ") + describeList(it.value(), kind);
    }
    return u'{' + entries.join(QStringLiteral(", ")) + u'}';
}

}  // namespace qd::models
