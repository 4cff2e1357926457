#pragma once

#include "framework/core/ordered_map.h"
#include "tessary/core/scenario/models/scenario_output_contract.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

// An agent shipped in a plug-in package, as its manifest describes it.
struct AgentComponent {
    QString name;
    QString description;
    QStringList tools;
    QString model = QStringLiteral("sonnet");
    std::optional<QString> color;
    // The mode as written; compared without regard to case.
    QString mode;
    QString prompt;
    QStringList keywords;
    std::optional<AgenticScenarioOutputContract> output;
    framework::OrderedMap<QString, QStringList> capabilityProfiles;
    QString path;
};

}  // namespace qd::tessary
