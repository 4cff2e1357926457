#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <concepts>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace qd::framework {

// The change signal shared by every observable field, so that bindings and reactions can watch
// fields of any type.
class ObservableBase : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void changed();
};

// One observable field of a store. Stores are QObjects that hold these as members; views bind
// to the fields they show and rebuild only when those change.
template <class T>
class Observable : public ObservableBase {
public:
    explicit Observable(T initial = T{}) : value_(std::move(initial)) {}

    const T& get() const { return value_; }

    // Notifies only when the value differs; types without operator== always notify.
    void set(T value) {
        if constexpr (std::equality_comparable<T>) {
            if (value_ == value) {
                return;
            }
        }
        value_ = std::move(value);
        emit changed();
    }

    // Changes the value in place (e.g. appending to a list) and notifies.
    template <class F>
    void update(F&& mutate) {
        std::forward<F>(mutate)(value_);
        emit changed();
    }

private:
    friend class ObservableBatch;

    // Assigns without notifying; true when the value changed (types without operator== always
    // count as changed).
    bool assignQuietly(T value) {
        if constexpr (std::equality_comparable<T>) {
            if (value_ == value) {
                return false;
            }
        }
        value_ = std::move(value);
        return true;
    }

    T value_;
};

// Changes several fields of a store as one step: every value is in place before anyone hears of
// it, then each changed field notifies once, in the order first changed, when the batch ends. So
// observers never see half of a change (providers replaced but their models not yet).
class ObservableBatch {
public:
    ObservableBatch() = default;
    ObservableBatch(const ObservableBatch&) = delete;
    ObservableBatch& operator=(const ObservableBatch&) = delete;
    ~ObservableBatch();

    template <class T>
    void set(Observable<T>& field, T value) {
        if (field.assignQuietly(std::move(value))) {
            changed(&field);
        }
    }

private:
    void changed(ObservableBase* field);

    // Guarded: an observer of an earlier field may destroy the store.
    std::vector<QPointer<ObservableBase>> changed_;
};

// Keeps a binding alive; disconnects when destroyed. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::vector<QMetaObject::Connection> connections)
        : connections_(std::move(connections)) {}
    Subscription(Subscription&& other) noexcept : connections_(std::exchange(other.connections_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { disconnect(); }

    void disconnect();

private:
    std::vector<QMetaObject::Connection> connections_;
};

// Calls `onChange` after every change of the source(s) until the subscription or `context` (when
// non-null) is destroyed. Nothing is called at subscription time.
[[nodiscard]] Subscription observe(const ObservableBase& source, QObject* context,
                                   std::function<void()> onChange);
[[nodiscard]] Subscription observe(std::initializer_list<const ObservableBase*> sources, QObject* context,
                                   std::function<void()> onChange);

}  // namespace qd::framework
