#pragma once

#include "framework/core/observable.h"
#include "framework/core/ordered_map.h"
#include "models/harness/harness_manifest.h"
#include "tessary/core/agent/models/agent.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::tessary {

class AgentExecutionStore;
class AgentRegistry;

// The agents the sheet offers: the picker ids in order (unknown ones skipped, repeats repeated)
// when present and not empty, else the registry's visible primary agents.
QList<AgenticAgent> resolveAgentPickerAgents(const AgentRegistry& registry,
                                             const std::optional<QStringList>& pickerAgentIds);

// The harness's agent policies by agent id, empty without a harness store.
framework::OrderedMap<QString, models::HarnessAgentPolicy> harnessAgentPolicies();

// The agent sheet's content: title "选择智能体" with the Auto toggle, the auto-mode notice and one
// row per agent. It follows the store's auto mode and selected agent. A row selects its agent and
// closes the sheet; the toggle keeps it open.
class AgentSelectorSheet : public QWidget {
    Q_OBJECT

public:
    AgentSelectorSheet(AgentExecutionStore& store, framework::OrderedMap<QString, models::HarnessAgentPolicy> policies,
                       std::optional<QStringList> pickerAgentIds = std::nullopt, QWidget* parent = nullptr);
    QStringList rowNames() const { return rowNames_; }
    void pressAutoToggle();
    void pressRow(int index);
    bool showsAutoNotice() const { return autoNotice_; }

private:
    void rebuild();

    QPointer<AgentExecutionStore> store_;
    framework::OrderedMap<QString, models::HarnessAgentPolicy> policies_;
    std::optional<QStringList> pickerIds_;
    QList<AgenticAgent> agents_;
    QStringList rowNames_;
    bool autoNotice_ = false;
    QWidget* body_ = nullptr;
    framework::Subscription subscription_;
};

// Opens the sheet (55 % of the window high) over the window of `context`; completes when it closes.
QCoro::Task<> showAgentSelectorSheet(QWidget* context, AgentExecutionStore& store);

}  // namespace qd::tessary
