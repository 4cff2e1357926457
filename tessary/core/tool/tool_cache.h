#pragma once

#include "framework/core/json.h"
#include "tessary/core/tool/tool_execution_result.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

// Results of read-only tool calls for five minutes, at most 100, least recently used evicted first.
// Each entry remembers the host paths its call read, so that a write can drop exactly the entries
// that could now be stale.
class ToolExecutionCache {
public:
    static constexpr int maxSize = 100;
    static constexpr qint64 ttlMs = 300'000;

    explicit ToolExecutionCache(framework::Clock& clock);

    // The scope is the run's file-system id; none is "global".
    std::optional<ToolExecutionResult> get(const QString& toolName, const framework::Json& params,
                                           const std::optional<QString>& scope);
    void put(const QString& toolName, const framework::Json& params, const ToolExecutionResult& result,
             const std::optional<QString>& scope, QStringList readPaths = {});

    void clear();
    void invalidateTool(const QString& toolId);
    // Drops every entry that read one of `paths`, a folder above one, or something below one; entries
    // whose call did not say what it read go too.
    void invalidatePaths(const QStringList& paths);
    int size() const { return int(entries_.size()); }

    static QString cacheKey(const QString& toolName, const framework::Json& params,
                            const std::optional<QString>& scope);

private:
    struct Entry {
        QString key;
        ToolExecutionResult result;
        qint64 createdAt = 0;
        qint64 lastAccessed = 0;
        QStringList readPaths;
    };
    void evictLeastRecentlyUsed();

    framework::Clock& clock_;
    std::vector<Entry> entries_;
};

}  // namespace qd::tessary
