#include "tessary/core/tool/tool_cache.h"

#include "framework/core/clock.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/path_boundary.h"
#include "tessary/core/tool/tool_params.h"

#include <algorithm>

namespace qd::tessary {

using framework::Json;

ToolExecutionCache::ToolExecutionCache(framework::Clock& clock) : clock_(clock) {}

QString ToolExecutionCache::cacheKey(const QString& toolName, const Json& params,
                                     const std::optional<QString>& scope) {
    QList<std::pair<QString, QString>> entries;
    if (params.is_object()) {
        for (const auto& [key, value] : params.items()) {
            entries.append({framework::toQString(key), params::textForm(value)});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList parts;
    for (const auto& [key, value] : entries) {
        parts.append(key + u'=' + value);
    }
    return scope.value_or(QStringLiteral("global")) + u':' + toolName + u':' + parts.join(u',');
}

std::optional<ToolExecutionResult> ToolExecutionCache::get(const QString& toolName, const Json& params,
                                                           const std::optional<QString>& scope) {
    const QString key = cacheKey(toolName, params, scope);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (it == entries_.end()) {
        qCDebug(lcTessary).noquote() << "Cache miss: " + key;
        return std::nullopt;
    }
    const qint64 now = clock_.nowMs();
    if (now - it->createdAt <= ttlMs) {
        qCDebug(lcTessary).noquote() << "Cache hit: " + key;
        it->lastAccessed = now;
        return it->result;
    }
    qCDebug(lcTessary).noquote() << "Cache expired: " + key;
    entries_.erase(it);
    return std::nullopt;
}

void ToolExecutionCache::put(const QString& toolName, const Json& params, const ToolExecutionResult& result,
                             const std::optional<QString>& scope, QStringList readPaths) {
    const QString key = cacheKey(toolName, params, scope);
    if (int(entries_.size()) >= maxSize) {
        evictLeastRecentlyUsed();
    }
    const qint64 now = clock_.nowMs();
    Entry entry{key, result, now, now, std::move(readPaths)};
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (it != entries_.end()) {
        *it = std::move(entry);
    } else {
        entries_.push_back(std::move(entry));
    }
    qCDebug(lcTessary).noquote()
        << QStringLiteral("Cached: %1 (cache size: %2)").arg(key).arg(entries_.size());
}

void ToolExecutionCache::evictLeastRecentlyUsed() {
    if (entries_.empty()) {
        return;
    }
    auto oldest = entries_.begin();
    for (auto it = entries_.begin() + 1; it != entries_.end(); ++it) {
        if (it->lastAccessed < oldest->lastAccessed) {
            oldest = it;
        }
    }
    qCDebug(lcTessary).noquote() << "Evicted LRU entry: " + oldest->key;
    entries_.erase(oldest);
}

void ToolExecutionCache::clear() {
    const auto count = entries_.size();
    entries_.clear();
    qCDebug(lcTessary).noquote() << QStringLiteral("Cleared all cache entries (%1 entries)").arg(count);
}

void ToolExecutionCache::invalidateTool(const QString& toolId) {
    const QString marker = u':' + toolId + u':';
    const auto removed =
        std::erase_if(entries_, [&](const Entry& entry) { return entry.key.contains(marker); });
    qCDebug(lcTessary).noquote()
        << QStringLiteral("Invalidated all entries for tool: %1 (%2 entries)").arg(toolId).arg(removed);
}

void ToolExecutionCache::invalidatePaths(const QStringList& paths) {
    std::erase_if(entries_, [&](const Entry& entry) {
        if (entry.readPaths.isEmpty()) {
            return true;
        }
        for (const QString& read : entry.readPaths) {
            for (const QString& written : paths) {
                if (PathBoundary::isInside(written, read) || PathBoundary::isInside(read, written)) {
                    return true;
                }
            }
        }
        return false;
    });
}

}  // namespace qd::tessary
