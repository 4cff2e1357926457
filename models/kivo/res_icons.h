#pragma once

#include <QString>

namespace qd::models {

// The named icons assistants, agents and plug-ins choose from; records store the value text.
enum class ResIcons {
    smartToy,
    psychology,
    assistant,
    supportAgent,
    medical,
    science,
    school,
    biotech,
    chat,
    analytics,
    search,
    code,
    work,
    supervisor,
    insights,
    clinical,
    summarize,
    orchestrator,
    followup,
    profile,
    group,
    person,
};

struct ResIconsInfo {
    // The first value whose value text equals `text` exactly; smartToy for none.
    static ResIcons fromValue(const QString& text);
    // What records store ("smart_toy", "person", ...).
    static QString value(ResIcons icon);
    // The label shown with the icon ("AI助手", "个人", ...).
    static QString label(ResIcons icon);
};

}  // namespace qd::models
