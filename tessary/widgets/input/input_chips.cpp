#include "tessary/widgets/input/input_chips.h"

#include "framework/ui/widgets/buttons/progress_circle.h"
#include "framework/ui/widgets/layout/flow_layout.h"
#include "models/harness/harness_manifest.h"
#include "models/kivo/res_icons.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/widgets/chat_panel_helpers.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/core/pane_views.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

namespace qd::tessary {

namespace {

const QColor kAutoGreen(0x43, 0xA0, 0x47);
const QColor kAutoGreenDark(0x38, 0x8E, 0x3C);

bool releasedInside(QWidget* widget, QMouseEvent* event) {
    return event->button() == Qt::LeftButton && widget->rect().contains(event->position().toPoint());
}

}  // namespace

ContextPillsBar::ContextPillsBar(QList<InputContext> pills, std::function<void(const InputContext&)> onRemove,
                                 QWidget* parent)
    : QWidget(parent), pills_(std::move(pills)), onRemove_(std::move(onRemove)) {
    auto* flow = new framework::FlowLayout(this, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const framework::ColorScheme& colors = kit::scheme();
    for (qsizetype i = 0; i < pills_.size(); ++i) {
        const InputContext& pill = pills_[i];
        auto* close = kit::iconButton(QStringLiteral("close"), colors.primary, QString(), 12,
                                      [this, i] { pressClose(int(i)); });
        close->setObjectName(QStringLiteral("pill-close"));
        QWidget* content =
            kit::row({kit::icon(iconOf(pill.kind), colors.primary, 14),
                      kit::text(pill.value, {.size = 12, .color = colors.onPrimaryContainer, .weight = 500, .wrap = false}),
                      close},
                     4);
        framework::BoxDecoration capsule;
        capsule.fill = colors.primaryContainer;
        capsule.border = framework::BoxBorder::uniform(kit::withAlpha(colors.primary, 0.5), 1);
        capsule.radii = framework::CornerRadii::all(14);
        auto* box = kit::box(content, capsule, framework::EdgeInsets::symmetric(8, 2));
        box->setObjectName(QStringLiteral("pill"));
        flow->addWidget(box);
    }
}

void ContextPillsBar::pressClose(int index) {
    if (index >= 0 && index < pills_.size() && onRemove_) {
        const InputContext pill = pills_[index];
        onRemove_(pill);
    }
}

QString ContextPillsBar::iconOf(const QString& kind) {
    if (kind == u"directory") {
        return QStringLiteral("folder_outlined");
    }
    if (kind == u"skill") {
        return QStringLiteral("auto_awesome");
    }
    return QStringLiteral("insert_drive_file_outlined");
}

AgentSelectorChip::AgentSelectorChip(AgentExecutionStore& store, std::function<void()> onTap, bool compact,
                                     QWidget* parent)
    : QWidget(parent), store_(&store), onTap_(std::move(onTap)), compact_(compact) {
    setCursor(Qt::PointingHandCursor);
    subscription_ = framework::observe(
        {&store.isAutoMode(), &store.lastAutoSelectedAgentId(), &store.selectedBuiltinAgent()}, this,
        [this] { rebuild(); });
    rebuild();
}

QString AgentSelectorChip::labelFor(const AgentExecutionStore& store) {
    const auto& builtin = store.selectedBuiltinAgent().get();
    if (store.isAutoMode().get()) {
        if (const auto& id = store.lastAutoSelectedAgentId().get()) {
            if (const std::optional<AgenticAgent> agent = store.agentRegistry().getAgent(*id)) {
                return agent->name;
            }
        }
        return builtin ? builtin->name : QStringLiteral("Auto");
    }
    return builtin ? builtin->name : QStringLiteral("Agent");
}

void AgentSelectorChip::rebuild() {
    if (!store_) {
        return;
    }
    const framework::ColorScheme& colors = kit::scheme();
    auto_ = store_->isAutoMode().get();
    label_ = labelFor(*store_);
    QList<QWidget*> parts;
    parts.append(auto_ ? kit::icon(QStringLiteral("auto_awesome"), kAutoGreen, 16)
                       : kit::icon(QStringLiteral("smart_toy_outlined"), colors.primary, 16));
    if (!compact_) {
        QLabel* name = kit::text(label_, {.size = 12, .color = auto_ ? kAutoGreenDark : colors.onSurface, .weight = 500,
                                          .wrap = false});
        name->setMaximumWidth(140);
        parts.append(name);
        if (auto_) {
            parts.append(kit::chip(QStringLiteral("AUTO"), kAutoGreen, 0.15, false, 9));
        }
        parts.append(kit::icon(QStringLiteral("expand_more"), colors.onSurfaceVariant, 14));
    }
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (QWidget* part : std::as_const(parts)) {
        row->addWidget(part);
    }
    framework::BoxDecoration decoration;
    decoration.fill = auto_ ? kit::withAlpha(kAutoGreen, 0.1) : colors.surfaceContainerHigh;
    if (auto_) {
        decoration.border = framework::BoxBorder::uniform(kit::withAlpha(kAutoGreen, 0.5), 1);
    }
    decoration.radii = framework::CornerRadii::all(14);
    QWidget* body = findChild<QWidget*>(QStringLiteral("chip-body"), Qt::FindDirectChildrenOnly);
    auto* next = kit::box(content, decoration, framework::EdgeInsets::symmetric(8, 4));
    next->setObjectName(QStringLiteral("chip-body"));
    replaceBody(this, body, next);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AgentSelectorChip::mouseReleaseEvent(QMouseEvent* event) {
    if (releasedInside(this, event) && onTap_) {
        onTap_();
    }
}

QString resIconMaterialName(const std::optional<QString>& name) {
    using models::ResIcons;
    const ResIcons icon = models::ResIconsInfo::fromValue(name.value_or(QString()));
    switch (icon) {
    case ResIcons::smartToy: return QStringLiteral("smart_toy_outlined");
    case ResIcons::psychology: return QStringLiteral("psychology");
    case ResIcons::assistant: return QStringLiteral("auto_awesome");
    case ResIcons::supportAgent: return QStringLiteral("person_outline");
    case ResIcons::medical:
    case ResIcons::clinical: return QStringLiteral("local_hospital_outlined");
    case ResIcons::science:
    case ResIcons::biotech: return QStringLiteral("science_outlined");
    case ResIcons::school: return QStringLiteral("menu_book_outlined");
    case ResIcons::chat: return QStringLiteral("chat_bubble_outline");
    case ResIcons::analytics: return QStringLiteral("insert_chart_outlined");
    case ResIcons::search: return QStringLiteral("search");
    case ResIcons::code: return QStringLiteral("code");
    case ResIcons::work: return QStringLiteral("home_repair_service_outlined");
    case ResIcons::supervisor:
    case ResIcons::group: return QStringLiteral("people_outline");
    case ResIcons::insights: return QStringLiteral("trending_up");
    case ResIcons::summarize: return QStringLiteral("summarize_outlined");
    case ResIcons::orchestrator: return QStringLiteral("hub");
    case ResIcons::followup: return QStringLiteral("event_available");
    case ResIcons::profile: return QStringLiteral("account_circle_outlined");
    case ResIcons::person: return QStringLiteral("person_outline");
    }
    return QStringLiteral("smart_toy_outlined");
}

AgentListItem::AgentListItem(const AgenticAgent& agent, bool selected, bool autoMode,
                             const std::optional<models::HarnessAgentPolicy>& policy, std::function<void()> onTap,
                             QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    const framework::ColorScheme& colors = kit::scheme();
    name_ = policy && policy->agentName && !policy->agentName->isEmpty() ? *policy->agentName : agent.name;
    icon_ = resIconMaterialName(policy ? policy->icon : std::nullopt);
    const QColor agentColor = parseAgentColor(agent.color);
    const QColor accent = autoMode ? kAutoGreen : colors.primary;

    framework::BoxDecoration tile;
    tile.radii = framework::CornerRadii::all(8);
    if (selected) {
        tile.fill = accent;
    } else {
        tile.fill = kit::withAlpha(agentColor, 0.12);
        tile.border = framework::BoxBorder::uniform(kit::withAlpha(agentColor, 0.4), 1);
    }
    auto* tileBox = kit::box(kit::icon(icon_, selected ? QColor(Qt::white) : agentColor, 20), tile,
                             framework::EdgeInsets::all(7));
    tileBox->setFixedSize(34, 34);

    QLabel* description = nullptr;
    if (!agent.description.isEmpty()) {
        description = kit::text(agent.description, {.size = 12, .color = colors.onSurfaceVariant});
        description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
    }
    const QColor nameColor = selected ? (autoMode ? kAutoGreenDark : colors.primary) : colors.onSurface;
    QLabel* nameLabel = kit::text(name_, {.size = 14, .color = nameColor, .weight = 600, .wrap = false});
    QWidget* texts = description ? kit::column({nameLabel, description}, 2) : kit::column({nameLabel}, 0);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(tileBox, 0, Qt::AlignTop);
    row->addWidget(texts, 1);
    if (selected) {
        row->addWidget(kit::icon(QStringLiteral("check_circle"), accent, 20));
    }
    framework::BoxDecoration frame;
    frame.radii = framework::CornerRadii::all(12);
    if (selected) {
        frame.fill = kit::withAlpha(accent, 0.08);
        frame.border = framework::BoxBorder::uniform(accent, 1.5);
    } else {
        frame.fill = colors.surfaceContainerLow;
        frame.border = framework::BoxBorder::uniform(kit::withAlpha(colors.outlineVariant, 0.6), 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kit::box(content, frame, framework::EdgeInsets::all(12)));
}

void AgentListItem::mouseReleaseEvent(QMouseEvent* event) {
    if (releasedInside(this, event) && onTap_) {
        onTap_();
    }
}

ModelSelectorChip::ModelSelectorChip(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("选择模型"));
    framework::BoxDecoration decoration;
    decoration.fill = kit::withAlpha(kit::scheme().secondary, 0.1);
    decoration.radii = framework::CornerRadii::all(8);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* square =
        kit::box(kit::icon(QStringLiteral("model_training"), kit::scheme().secondary, 18), decoration,
                 framework::EdgeInsets::all(6));
    square->setFixedSize(30, 30);
    layout->addWidget(square);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ModelSelectorChip::mouseReleaseEvent(QMouseEvent* event) {
    if (releasedInside(this, event) && onTap_) {
        onTap_();
    }
}

SendButton::SendButton(std::function<void()> onSend, std::function<void()> onStop, QWidget* parent)
    : QWidget(parent), onSend_(std::move(onSend)), onStop_(std::move(onStop)) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(36, 36);
    rebuild();
}

void SendButton::setBusy(bool busy) {
    if (busy_ == busy) {
        return;
    }
    busy_ = busy;
    rebuild();
}

void SendButton::press() {
    if (busy_) {
        if (onStop_) {
            onStop_();
        }
    } else if (onSend_) {
        onSend_();
    }
}

void SendButton::mouseReleaseEvent(QMouseEvent* event) {
    if (releasedInside(this, event)) {
        press();
    }
}

void SendButton::rebuild() {
    const framework::ColorScheme& colors = kit::scheme();
    auto* holder = new QWidget;
    holder->setFixedSize(36, 36);
    framework::BoxDecoration decoration;
    if (busy_) {
        decoration.fill = colors.error;
        decoration.radii = framework::CornerRadii::all(14);
        auto* ring = new framework::ProgressCircle(36, holder);
        ring->setStrokeWidth(2);
        ring->setColor(kit::withAlpha(colors.error, 0.5));
        ring->setGeometry(0, 0, 36, 36);
        auto* face = kit::box(kit::icon(QStringLiteral("stop_rounded"), colors.onError, 16), decoration,
                              framework::EdgeInsets::all(6), holder);
        face->setGeometry(4, 4, 28, 28);
        setToolTip(QStringLiteral("停止生成"));
    } else {
        decoration.fill = colors.primary;
        decoration.radii = framework::CornerRadii::all(10);
        auto* face = kit::box(kit::icon(QStringLiteral("send_rounded"), colors.onPrimary, 18), decoration,
                              framework::EdgeInsets::all(8), holder);
        face->setGeometry(1, 1, 34, 34);
        setToolTip(QStringLiteral("发送"));
    }
    replaceBody(this, body_, holder);
}

}  // namespace qd::tessary
