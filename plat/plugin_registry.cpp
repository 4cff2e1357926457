#include "plat/plugin_registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace qd::plat {

void PluginRegistry::registerPlugin(const QString& key, std::shared_ptr<PlatformService> service) {
    if (contains(key)) {
        throw PlatformError(QStringLiteral("Plug-in '%1' is registered twice").arg(key));
    }
    entries_.append({key, std::move(service)});
}

QStringList PluginRegistry::keys() const {
    QStringList result;
    result.reserve(entries_.size());
    for (const auto& entry : entries_) {
        result.append(entry.key);
    }
    return result;
}

bool PluginRegistry::contains(const QString& key) const {
    for (const auto& entry : entries_) {
        if (entry.key == key) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<PlatformService> PluginRegistry::plugin(const QString& key) const {
    for (const auto& entry : entries_) {
        if (entry.key == key) {
            return entry.service;
        }
    }
    return nullptr;
}

QString PluginRegistry::missingMessage(const char* mangledName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    const QString name = QString::fromUtf8(status == 0 && demangled ? demangled : mangledName);
    std::free(demangled);
    return QStringLiteral("No platform service %1 is registered").arg(name);
}

}  // namespace qd::plat
