#include "tessary/widgets/input/agent_selector_sheet.h"

#include "framework/core/locator.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/services/harness_store.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/core/pane_views.h"
#include "tessary/widgets/core/bottom_sheet.h"
#include "tessary/widgets/input/input_chips.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace qd::tessary {

namespace {

const QColor kAutoGreen(0x43, 0xA0, 0x47);

}  // namespace

QList<AgenticAgent> resolveAgentPickerAgents(const AgentRegistry& registry,
                                             const std::optional<QStringList>& pickerAgentIds) {
    QList<AgenticAgent> agents;
    if (pickerAgentIds && !pickerAgentIds->isEmpty()) {
        for (const QString& id : *pickerAgentIds) {
            if (std::optional<AgenticAgent> agent = registry.getAgent(id)) {
                agents.append(std::move(*agent));
            }
        }
        return agents;
    }
    for (const AgenticAgent& agent : registry.getPrimaryAgents()) {
        if (!agent.hidden) {
            agents.append(agent);
        }
    }
    return agents;
}

framework::OrderedMap<QString, models::HarnessAgentPolicy> harnessAgentPolicies() {
    const auto store = registeredService<HarnessStore>();
    return store ? store->agentPolicies() : framework::OrderedMap<QString, models::HarnessAgentPolicy>();
}

AgentSelectorSheet::AgentSelectorSheet(AgentExecutionStore& store,
                                       framework::OrderedMap<QString, models::HarnessAgentPolicy> policies,
                                       std::optional<QStringList> pickerAgentIds, QWidget* parent)
    : QWidget(parent), store_(&store), policies_(std::move(policies)), pickerIds_(std::move(pickerAgentIds)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    subscription_ = framework::observe({&store.isAutoMode(), &store.selectedBuiltinAgent()}, this, [this] { rebuild(); });
    rebuild();
}

void AgentSelectorSheet::pressAutoToggle() {
    if (store_) {
        store_->toggleAutoMode();
    }
}

void AgentSelectorSheet::pressRow(int index) {
    if (!store_ || index < 0 || index >= agents_.size()) {
        return;
    }
    const QString id = agents_[index].id;
    store_->selectBuiltinAgent(id);
    if (framework::ModalOverlay* overlay = framework::ModalOverlay::of(this)) {
        overlay->close(id);
    }
}

void AgentSelectorSheet::rebuild() {
    if (!store_) {
        return;
    }
    const framework::ColorScheme& colors = kit::scheme();
    const bool autoMode = store_->isAutoMode().get();
    agents_ = resolveAgentPickerAgents(store_->agentRegistry(), pickerIds_);
    const auto& selected = store_->selectedBuiltinAgent().get();

    const QColor toggleColor = autoMode ? kAutoGreen : colors.onSurfaceVariant;
    framework::BoxDecoration toggleLook;
    toggleLook.fill = autoMode ? kit::withAlpha(kAutoGreen, 0.12) : colors.surfaceContainerHigh;
    toggleLook.border = framework::BoxBorder::uniform(autoMode ? kit::withAlpha(kAutoGreen, 0.6)
                                                               : kit::withAlpha(colors.outlineVariant, 0.6),
                                                      1);
    toggleLook.radii = framework::CornerRadii::all(14);
    auto* toggle = new kit::Clickable(
        kit::box(kit::row({kit::icon(QStringLiteral("auto_awesome"), toggleColor, 14),
                           kit::text(QStringLiteral("Auto"), {.size = 12, .color = toggleColor, .weight = 600, .wrap = false})},
                          4),
                 toggleLook, framework::EdgeInsets::symmetric(10, 4)),
        [this] { pressAutoToggle(); });
    toggle->setObjectName(QStringLiteral("auto-toggle"));
    QWidget* header = kit::row({kit::icon(QStringLiteral("smart_toy_outlined"), colors.primary, 20),
                                kit::text(QStringLiteral("选择智能体"), {.size = 16, .color = colors.onSurface, .weight = 600,
                                                                        .wrap = false}),
                                nullptr, toggle},
                               8);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(header);
    autoNotice_ = autoMode;
    if (autoMode) {
        framework::BoxDecoration notice;
        notice.fill = kit::withAlpha(kAutoGreen, 0.1);
        notice.border = framework::BoxBorder::uniform(kit::withAlpha(kAutoGreen, 0.4), 1);
        notice.radii = framework::CornerRadii::all(8);
        QLabel* text = kit::text(QStringLiteral("Auto 模式已开启，系统将根据输入自动选择最合适的 Agent"),
                                 {.size = 12, .color = QColor(0x38, 0x8E, 0x3C)});
        auto* box = kit::box(kit::row({kit::icon(QStringLiteral("info_outline"), kAutoGreen, 16), text}, 8), notice,
                             framework::EdgeInsets::symmetric(10, 8));
        box->setObjectName(QStringLiteral("auto-notice"));
        column->addWidget(box);
    }
    auto* listBody = new QWidget;
    auto* list = new QVBoxLayout(listBody);
    list->setContentsMargins(0, 0, 4, 0);
    list->setSpacing(8);
    rowNames_.clear();
    for (qsizetype i = 0; i < agents_.size(); ++i) {
        const AgenticAgent& agent = agents_[i];
        auto* item = new AgentListItem(agent, selected && selected->id == agent.id, autoMode,
                                       policies_.value(agent.id), [this, i] { pressRow(int(i)); });
        rowNames_.append(item->displayName());
        list->addWidget(item);
    }
    list->addStretch(1);
    QScrollArea* scroll = transparentScroller(listBody);
    column->addWidget(scroll, 1);

    replaceBody(this, body_, body);
}

QCoro::Task<> showAgentSelectorSheet(QWidget* context, AgentExecutionStore& store) {
    auto* sheet = new AgentSelectorSheet(store, harnessAgentPolicies());
    co_await openBottomSheet(context, bottomSheetFrame(sheet), 0.55);
}

}  // namespace qd::tessary
