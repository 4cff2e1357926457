#pragma once

#include "framework/core/ordered_map.h"

#include <QString>

#include <optional>

namespace qd::tessary {

struct NamespaceStats {
    qsizetype agents = 0;
    qsizetype skills = 0;
    qsizetype plugins = 0;
    qsizetype scenarios = 0;
};

// Counts of a whole registry at one moment.
struct ResourceInventorySummary {
    qsizetype namespaceCount = 0;
    // Bucket agents plus runtime agents.
    qsizetype agentCount = 0;
    qsizetype skillCount = 0;
    qsizetype pluginCount = 0;
    qsizetype scenarioCount = 0;
    QString activeLanguage;
    std::optional<QString> activeKivoId;
    framework::OrderedMap<QString, NamespaceStats> perNamespace;

    // "ResourceInventorySummary(2 namespaces, 3 agents, ... active: zh / no kivo)".
    QString toString() const;
};

}  // namespace qd::tessary
