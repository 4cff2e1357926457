#include "framework/core/locator.h"

#include "framework/core/logging.h"

#include <QHash>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace qd::framework {

QString demangledTypeName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type.name());
}

namespace {

QString instanceSuffix(const QString& instanceName) {
    return instanceName.isEmpty() ? QString() : QStringLiteral(" (instance '%1')").arg(instanceName);
}

}  // namespace

namespace detail {

std::shared_ptr<void> AsyncSlot::result() const {
    if (failure_) {
        std::rethrow_exception(failure_);
    }
    return instance_;
}

void AsyncSlot::complete(std::shared_ptr<void> instance) {
    if (abandoned) {
        // Nobody can reach the instance any more: dispose it as unregister would have.
        if (dispose) {
            dispose(instance.get());
        }
        fail(std::make_exception_ptr(LocatorError(QStringLiteral("Unregistered before it was ready"))));
        return;
    }
    instance_ = std::move(instance);
    finish();
}

void AsyncSlot::fail(std::exception_ptr failure) {
    failure_ = std::move(failure);
    finish();
}

void AsyncSlot::finish() {
    done_ = true;
    // A resumed waiter may await this slot again; it then finds it done and does not suspend.
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (auto waiter : waiters) {
        waiter.resume();
    }
}

}  // namespace detail

QString Locator::describe(const Key& key) {
    return demangledTypeName(key.type) + instanceSuffix(key.name);
}

LocatorError Locator::notRegistered(const Key& key) {
    return LocatorError(
        QStringLiteral("No %1 registered%2").arg(demangledTypeName(key.type), instanceSuffix(key.name)));
}

size_t Locator::KeyHash::operator()(const Key& key) const noexcept {
    return key.type.hash_code() ^ (size_t(qHash(key.name)) * 31u);
}

Locator::~Locator() {
    try {
        reset();
    } catch (const std::exception& e) {
        qCWarning(lcFramework) << "Disposing a service failed:" << e.what();
    }
}

Locator& Locator::instance() {
    // Deliberately leaked: static destruction would dispose services after Qt is gone.
    static Locator* locator = new Locator;
    return *locator;
}

Locator::Entry& Locator::add(Key key, Entry entry) {
    if (entries_.contains(key)) {
        throw LocatorError(QStringLiteral("%1 is already registered").arg(describe(key)));
    }
    entry.order = nextOrder_++;
    return entries_.emplace(std::move(key), std::move(entry)).first->second;
}

std::shared_ptr<void> Locator::resolve(const Key& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        throw notRegistered(key);
    }
    Entry& entry = it->second;
    switch (entry.kind) {
        case Kind::Singleton:
            return entry.instance;
        case Kind::Async:
            if (!entry.slot->isDone()) {
                throw LocatorError(QStringLiteral("%1 is not ready yet").arg(describe(key)));
            }
            return entry.slot->result();
        case Kind::Lazy:
            if (entry.instance) {
                return entry.instance;
            }
            break;
        case Kind::Factory:
            break;
    }
    if (entry.creating) {
        throw LocatorError(QStringLiteral("%1 depends on itself").arg(describe(key)));
    }
    // The factory may register or look up other services, so the entry is found again afterwards
    // rather than referenced across the call.
    entry.creating = true;
    std::shared_ptr<void> created;
    try {
        created = entry.create();
    } catch (...) {
        if (auto again = entries_.find(key); again != entries_.end()) {
            again->second.creating = false;
        }
        throw;
    }
    auto again = entries_.find(key);
    if (again != entries_.end()) {
        again->second.creating = false;
    }
    if (!created) {
        throw LocatorError(QStringLiteral("The factory of %1 produced no instance").arg(describe(key)));
    }
    if (again != entries_.end() && again->second.kind == Kind::Lazy) {
        again->second.instance = created;
    }
    return created;
}

std::shared_ptr<detail::AsyncSlot> Locator::slotFor(const Key& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        throw notRegistered(key);
    }
    return it->second.slot;
}

bool Locator::isReady(const Key& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return false;
    }
    const auto& slot = it->second.slot;
    return !slot || (slot->isDone() && !slot->hasFailed());
}

void Locator::unregister(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        throw notRegistered(key);
    }
    // Removed before disposing, so a dispose callback sees the locator without it.
    Entry entry = std::move(it->second);
    entries_.erase(it);

    std::shared_ptr<void> instance = entry.instance;
    if (entry.kind == Kind::Async) {
        if (!entry.slot->isDone()) {
            entry.slot->abandoned = true;
            return;
        }
        if (!entry.slot->hasFailed()) {
            instance = entry.slot->result();
        }
    }
    if (instance && entry.dispose && entry.kind != Kind::Factory) {
        entry.dispose(instance.get());
    }
}

QCoro::Task<> Locator::allReady() {
    std::vector<const Entry*> asyncEntries;
    for (const auto& entry : entries_) {
        if (entry.second.slot) {
            asyncEntries.push_back(&entry.second);
        }
    }
    std::sort(asyncEntries.begin(), asyncEntries.end(),
              [](const Entry* a, const Entry* b) { return a->order < b->order; });
    std::vector<std::shared_ptr<detail::AsyncSlot>> pending;
    for (const Entry* entry : asyncEntries) {
        pending.push_back(entry->slot);
    }
    // Only this snapshot is used from here on: the locator may change or go away while we wait.
    for (const auto& slot : pending) {
        co_await detail::AsyncSlot::Awaiter(slot);
        slot->result();
    }
}

void Locator::reset() {
    std::vector<std::pair<quint64, Key>> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) {
        keys.emplace_back(entry.order, key);
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    std::exception_ptr firstFailure;
    for (const auto& [order, key] : keys) {
        auto it = entries_.find(key);
        // A dispose callback may already have removed a later one.
        if (it == entries_.end()) {
            continue;
        }
        try {
            unregister(key);
        } catch (...) {
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

}  // namespace qd::framework
