#pragma once

#include "tessary/core/agent/models/agent.h"

#include <QList>
#include <QString>

namespace qd::tessary {

// The agents every registry starts with: "general", the multi-field knowledge-work assistant.
QList<AgenticAgent> builtinAgents();

// The footnote citation rules added to the prompt of agents that write files.
const QString& dataSourceCitationRules();

}  // namespace qd::tessary
