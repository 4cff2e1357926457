#pragma once

#include "plat/platform_service.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <typeinfo>

namespace qd::plat {

// The host's plug-in registry: platform services under their registrar keys, in the order the host
// registered them. An entry may carry no service at all: plug-ins that only need to be present
// (the SQLite library provider) or that the application never calls.
class PluginRegistry {
public:
    void registerPlugin(const QString& key, std::shared_ptr<PlatformService> service);

    QStringList keys() const;
    bool contains(const QString& key) const;
    std::shared_ptr<PlatformService> plugin(const QString& key) const;

    // The first registered service implementing T, or null.
    template <class T>
    std::shared_ptr<T> find() const {
        for (const auto& entry : entries_) {
            if (auto typed = std::dynamic_pointer_cast<T>(entry.service)) {
                return typed;
            }
        }
        return nullptr;
    }

    // Like find(), but a missing service is a PlatformError naming the interface.
    template <class T>
    T& service() const {
        if (auto typed = find<T>()) {
            return *typed;
        }
        throw PlatformError(missingMessage(typeid(T).name()));
    }

private:
    static QString missingMessage(const char* mangledName);

    struct Entry {
        QString key;
        std::shared_ptr<PlatformService> service;
    };
    QList<Entry> entries_;
};

}  // namespace qd::plat
