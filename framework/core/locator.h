#pragma once

#include "framework/core/errors.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace qd::framework {

// A registration is missing, duplicated, not ready or could not produce its instance.
class LocatorError : public Error {
public:
    using Error::Error;
};

template <class T>
struct RegisterOptions {
    QString instanceName = {};
    // Called with the instance when its registration is removed (unregister or reset), but only if
    // an instance was created. Factories never call it: the locator does not keep their products.
    std::function<void(T&)> dispose = {};
};

// The readable name of a type, e.g. "qd::framework::ErrorStore".
QString demangledTypeName(std::type_index type);

namespace detail {

// The outcome of an async singleton's factory, shared between the registration, the coroutine
// driving the factory and everyone awaiting it.
class AsyncSlot {
public:
    bool isDone() const { return done_; }
    bool hasFailed() const { return failure_ != nullptr; }
    // The instance; rethrows the factory's failure.
    std::shared_ptr<void> result() const;

    void complete(std::shared_ptr<void> instance);
    void fail(std::exception_ptr failure);

    // Set when the registration is removed before the factory finished; the instance, when it
    // arrives, is then disposed at once.
    bool abandoned = false;
    std::function<void(void*)> dispose;

    // Has a constructor on purpose: GCC 12 destroys a braced aggregate temporary in a co_await
    // expression twice.
    struct Awaiter {
        explicit Awaiter(std::shared_ptr<AsyncSlot> slot) : slot(std::move(slot)) {}
        std::shared_ptr<AsyncSlot> slot;
        bool await_ready() const noexcept { return slot->isDone(); }
        void await_suspend(std::coroutine_handle<> waiter) { slot->waiters_.push_back(waiter); }
        void await_resume() const noexcept {}
    };

private:
    void finish();

    bool done_ = false;
    std::shared_ptr<void> instance_;
    std::exception_ptr failure_;
    std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace detail

// Type-keyed service container: each registration is keyed by a type plus an optional instance
// name (e.g. "read_only"). Process-wide services are registered once at start-up; per-account
// services are registered at login and unregistered at logout.
//
// Not thread-safe by design: registrations and lookups happen on the UI thread only.
class Locator {
public:
    Locator() = default;
    Locator(const Locator&) = delete;
    Locator& operator=(const Locator&) = delete;
    // Disposes every registration, newest first.
    ~Locator();

    // The process-wide locator. It is never destroyed: the host calls reset() while the
    // application object still exists, so that dispose callbacks run in a live Qt environment.
    static Locator& instance();

    template <class T>
    void registerSingleton(std::shared_ptr<T> instance, RegisterOptions<T> options = {});

    // Created by the factory at the first get(), once.
    template <class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> factory, RegisterOptions<T> options = {});

    // The factory starts at once; get() works after it completed, getAsync() awaits it.
    template <class T>
    void registerSingletonAsync(std::function<QCoro::Task<std::shared_ptr<T>>()> factory,
                                RegisterOptions<T> options = {});

    // Every get() creates a new instance.
    template <class T>
    void registerFactory(std::function<std::shared_ptr<T>()> factory, RegisterOptions<T> options = {});

    // Raises LocatorError when nothing is registered under the key or an async singleton is not
    // ready yet; rethrows the failure of a failed async singleton.
    template <class T>
    std::shared_ptr<T> get(const QString& instanceName = {}) const;

    // Like get(), but waits for an async singleton to complete; rethrows its failure. A waiter whose
    // registration is removed before it completed gets a LocatorError.
    template <class T>
    QCoro::Task<std::shared_ptr<T>> getAsync(QString instanceName = {});

    template <class T>
    bool isRegistered(const QString& instanceName = {}) const {
        return entries_.contains(Key{typeid(T), instanceName});
    }

    // Registered and usable through get(): async singletons only once their factory succeeded.
    template <class T>
    bool isReady(const QString& instanceName = {}) const {
        return isReady(Key{typeid(T), instanceName});
    }

    // Removes the registration and disposes its instance, if one was created; LocatorError when
    // nothing is registered under the key. A pending async singleton is disposed when it arrives.
    template <class T>
    void unregister(const QString& instanceName = {}) {
        unregister(Key{typeid(T), instanceName});
    }

    // Awaits every async singleton registered so far, in registration order; rethrows the first
    // failure met.
    QCoro::Task<> allReady();

    // Removes every registration, newest first, disposing their instances. Every dispose callback
    // runs even if one throws; the first failure is rethrown afterwards.
    void reset();

    int registrationCount() const { return int(entries_.size()); }

private:
    struct Key {
        std::type_index type;
        QString name;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept;
    };

    enum class Kind { Singleton, Lazy, Async, Factory };

    struct Entry {
        Kind kind = Kind::Singleton;
        quint64 order = 0;
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> create;
        std::function<void(void*)> dispose;
        std::shared_ptr<detail::AsyncSlot> slot;
        bool creating = false;
    };

    template <class T>
    static std::function<void(void*)> erasedDispose(std::function<void(T&)> dispose) {
        if (!dispose) {
            return {};
        }
        return [dispose = std::move(dispose)](void* instance) { dispose(*static_cast<T*>(instance)); };
    }

    template <class T>
    Entry& add(Kind kind, RegisterOptions<T>& options, Entry entry) {
        entry.kind = kind;
        entry.dispose = erasedDispose<T>(std::move(options.dispose));
        return add(Key{typeid(T), options.instanceName}, std::move(entry));
    }

    // Keeps the factory (and anything it captures) alive until its task has finished.
    template <class T>
    static QCoro::Task<> driveAsync(std::shared_ptr<detail::AsyncSlot> slot,
                                    std::function<QCoro::Task<std::shared_ptr<T>>()> factory);

    static QString describe(const Key& key);
    static LocatorError notRegistered(const Key& key);

    Entry& add(Key key, Entry entry);
    std::shared_ptr<void> resolve(const Key& key) const;
    std::shared_ptr<detail::AsyncSlot> slotFor(const Key& key) const;
    bool isReady(const Key& key) const;
    void unregister(const Key& key);

    // Mutable so that get() stays const while creating lazy singletons.
    mutable std::unordered_map<Key, Entry, KeyHash> entries_;
    quint64 nextOrder_ = 1;
};

template <class T>
void Locator::registerSingleton(std::shared_ptr<T> instance, RegisterOptions<T> options) {
    if (!instance) {
        throw LocatorError(QStringLiteral("Cannot register a null %1").arg(demangledTypeName(typeid(T))));
    }
    Entry entry;
    entry.instance = std::move(instance);
    add(Kind::Singleton, options, std::move(entry));
}

template <class T>
void Locator::registerLazySingleton(std::function<std::shared_ptr<T>()> factory, RegisterOptions<T> options) {
    Entry entry;
    entry.create = [factory = std::move(factory)]() -> std::shared_ptr<void> { return factory(); };
    add(Kind::Lazy, options, std::move(entry));
}

template <class T>
void Locator::registerFactory(std::function<std::shared_ptr<T>()> factory, RegisterOptions<T> options) {
    Entry entry;
    entry.create = [factory = std::move(factory)]() -> std::shared_ptr<void> { return factory(); };
    add(Kind::Factory, options, std::move(entry));
}

template <class T>
void Locator::registerSingletonAsync(std::function<QCoro::Task<std::shared_ptr<T>>()> factory,
                                     RegisterOptions<T> options) {
    Entry entry;
    entry.slot = std::make_shared<detail::AsyncSlot>();
    auto slot = entry.slot;
    const Entry& added = add(Kind::Async, options, std::move(entry));
    slot->dispose = added.dispose;
    // Detached on purpose: the task runs to completion on its own and reports through the slot.
    driveAsync<T>(std::move(slot), std::move(factory));
}

template <class T>
QCoro::Task<> Locator::driveAsync(std::shared_ptr<detail::AsyncSlot> slot,
                                  std::function<QCoro::Task<std::shared_ptr<T>>()> factory) {
    try {
        std::shared_ptr<T> instance = co_await factory();
        if (!instance) {
            throw LocatorError(QStringLiteral("The async factory of %1 produced no instance")
                                   .arg(demangledTypeName(typeid(T))));
        }
        slot->complete(std::move(instance));
    } catch (...) {
        slot->fail(std::current_exception());
    }
}

template <class T>
std::shared_ptr<T> Locator::get(const QString& instanceName) const {
    return std::static_pointer_cast<T>(resolve(Key{typeid(T), instanceName}));
}

template <class T>
QCoro::Task<std::shared_ptr<T>> Locator::getAsync(QString instanceName) {
    const Key key{typeid(T), instanceName};
    auto slot = slotFor(key);
    if (!slot) {
        co_return std::static_pointer_cast<T>(resolve(key));
    }
    // `this` is not touched after the suspension: the locator may be gone by then.
    co_await detail::AsyncSlot::Awaiter(slot);
    co_return std::static_pointer_cast<T>(slot->result());
}

}  // namespace qd::framework
