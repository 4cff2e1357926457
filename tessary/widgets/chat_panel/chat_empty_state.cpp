#include "tessary/widgets/chat_panel/chat_empty_state.h"

#include "framework/config/config.h"
#include "framework/ui/widgets/buttons/progress_circle.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/message_store.h"
#include "tessary/widgets/chat_panel_helpers.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/core/pane_views.h"
#include "tessary/widgets/input/agent_selector_sheet.h"
#include "tessary/widgets/input/input_chips.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVariantAnimation>

#include <cmath>

namespace qd::tessary {

BreathingLoop::BreathingLoop(QWidget* parent) : QWidget(parent), animation_(new QVariantAnimation(this)) {
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(4000);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setPhase(value.toReal()); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(160);
}

void BreathingLoop::setPhase(qreal phase) {
    phase_ = phase;
    update();
}

void BreathingLoop::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    animation_->start();
}

void BreathingLoop::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    animation_->stop();
}

void BreathingLoop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const QPointF centre = rect().center();
    // One breath: in for the first half, out for the second, eased.
    const qreal breath = 0.5 - 0.5 * std::cos(phase_ * 2 * M_PI);
    const QColor primary = kit::scheme().primary;
    for (int ring = 2; ring >= 0; --ring) {
        const qreal base = side * (0.22 + 0.1 * ring);
        const qreal radius = base * (0.86 + 0.14 * breath);
        QColor fill = primary;
        fill.setAlphaF(0.08 + 0.06 * (2 - ring) + 0.06 * breath);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(centre, radius, radius);
    }
    QColor core = primary;
    core.setAlphaF(0.55 + 0.25 * breath);
    painter.setBrush(core);
    const qreal coreRadius = side * 0.12 * (0.9 + 0.1 * breath);
    painter.drawEllipse(centre, coreRadius, coreRadius);
}

QList<AgentCardEntry> emptyStateAgentCards(const AgentExecutionStore& store) {
    QList<AgentCardEntry> cards;
    const auto policies = harnessAgentPolicies();
    if (policies.isEmpty()) {
        return cards;
    }
    QHash<QString, AgenticAgent> candidates;
    for (const AgenticAgent& agent : store.agentRegistry().getPrimaryAgents()) {
        if (!agent.hidden) {
            candidates.insert(agent.id, agent);
        }
    }
    const auto& selected = store.selectedBuiltinAgent().get();
    for (const QString& key : policies.keys()) {
        const models::HarnessAgentPolicy& policy = *policies.find(key);
        const auto it = candidates.constFind(key);
        if (it == candidates.constEnd()) {
            continue;
        }
        AgentCardEntry card;
        card.agentId = policy.agentId;
        card.name = policy.agentName && !policy.agentName->isEmpty() ? *policy.agentName : it->name;
        card.description = it->description;
        card.icon = resIconMaterialName(policy.icon);
        card.color = parseAgentColor(it->color);
        card.selected = selected && selected->id == policy.agentId;
        cards.append(card);
    }
    return cards;
}

ChatEmptyState::ChatEmptyState(QString title, AgentExecutionStore* store, QWidget* parent)
    : QWidget(parent), title_(std::move(title)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addStretch(1);
    layout->addWidget(new BreathingLoop);
    auto* titleLabel = kit::text(title_, {.size = 22, .color = kit::scheme().onSurface, .weight = 600});
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setObjectName(QStringLiteral("empty-title"));
    layout->addWidget(titleLabel);
    cardsRow_ = new QWidget;
    auto* cardsLayout = new QVBoxLayout(cardsRow_);
    cardsLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cardsRow_);
    layout->addStretch(1);
    setStore(store);
}

void ChatEmptyState::setStore(AgentExecutionStore* store) {
    store_ = store;
    subscription_ = store ? framework::observe(store->selectedBuiltinAgent(), this, [this] { rebuild(); })
                          : framework::Subscription();
    rebuild();
}

void ChatEmptyState::pressCard(int index) {
    if (store_ && index >= 0 && index < cards_.size()) {
        store_->selectBuiltinAgent(cards_[index].agentId);
    }
}

void ChatEmptyState::rebuild() {
    cards_ = store_ ? emptyStateAgentCards(*store_) : QList<AgentCardEntry>();
    auto* layout = static_cast<QVBoxLayout*>(cardsRow_->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget()) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    cardsRow_->setVisible(!cards_.isEmpty());
    if (cards_.isEmpty()) {
        return;
    }
    const framework::ColorScheme& colors = kit::scheme();
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    for (qsizetype i = 0; i < cards_.size(); ++i) {
        const AgentCardEntry& card = cards_[i];
        framework::BoxDecoration badgeLook;
        badgeLook.radii = framework::CornerRadii::all(8);
        badgeLook.fill = card.selected ? colors.primary : kit::withAlpha(card.color, 0.14);
        auto* badge = kit::box(kit::icon(card.icon, card.selected ? QColor(Qt::white) : card.color, 16), badgeLook,
                               framework::EdgeInsets::all(6));
        badge->setFixedSize(28, 28);
        QLabel* name = kit::text(card.name, {.size = 14, .color = card.selected ? colors.primary : colors.onSurface,
                                             .weight = 600, .wrap = false});
        QLabel* description = nullptr;
        if (!card.description.isEmpty()) {
            description = kit::text(card.description, {.size = 12, .color = colors.onSurfaceVariant});
            description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
        }
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(badge);
        column->addWidget(name);
        if (description) {
            column->addWidget(description);
        }
        column->addStretch(1);
        framework::BoxDecoration frame;
        frame.radii = framework::CornerRadii::all(14);
        if (card.selected) {
            frame.fill = colors.primaryContainer;
            frame.border = framework::BoxBorder::uniform(colors.primary, 1.5);
        } else {
            frame.fill = colors.surfaceContainerLow;
            frame.border = framework::BoxBorder::uniform(kit::withAlpha(colors.outlineVariant, 0.7), 1);
        }
        auto* cardBox = new kit::Clickable(kit::box(content, frame, framework::EdgeInsets::all(14)),
                                           [this, i] { pressCard(int(i)); });
        cardBox->setObjectName(QStringLiteral("agent-card"));
        cardBox->setFixedSize(168, 126);
        row->addWidget(cardBox);
    }
    row->addStretch(1);
    QScrollArea* scroll = transparentScroller(strip, true);
    scroll->setFixedHeight(136);
    layout->addWidget(scroll);
}

QString formatElapsed(qint64 elapsedMs) {
    const qint64 seconds = elapsedMs / 1000;
    if (seconds < 60) {
        return QString::number(seconds) + u's';
    }
    return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
}

QString previewStreamingDelta(const QString& text) {
    const QString simplified = text.simplified();
    const QList<uint> points = simplified.toUcs4();
    if (points.size() <= 30) {
        return simplified;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), 30);
}

TypingIndicator::TypingIndicator(MessageStore& store, framework::Clock& clock, QWidget* parent)
    : QWidget(parent), store_(&store), clock_(clock) {
    const framework::ColorScheme& colors = kit::scheme();
    auto* spinner = new framework::ProgressCircle(14);
    spinner->setStrokeWidth(2);
    spinner->setColor(colors.primary);
    title_ = kit::text(framework::Config::assistantName + QStringLiteral(" 正在输入"),
                       {.size = 13, .color = colors.onSurface, .weight = 500, .wrap = false});
    preview_ = kit::text(QString(), {.size = 12, .color = colors.onSurfaceVariant, .wrap = false});
    preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    preview_->setMinimumWidth(0);
    elapsed_ = new StatChip(QString(), colors.primary);
    tokens_ = new StatChip(QString(), colors.secondary);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(spinner);
    row->addWidget(title_);
    row->addWidget(preview_, 1);
    row->addWidget(elapsed_);
    row->addWidget(tokens_);
    elapsedMs_ = currentElapsedMs();
    ticker_ = clock_.callEvery(1000, this, [this] {
        elapsedMs_ = currentElapsedMs();
        refresh();
    });
    subscription_ = framework::observe(
        {&store.roundInputTokens(), &store.roundOutputTokens(), &store.latestStreamingDelta()}, this,
        [this] { refresh(); });
    refresh();
}

qint64 TypingIndicator::currentElapsedMs() const {
    if (!store_ || !store_->roundStartTime().isValid()) {
        return 0;
    }
    return std::max<qint64>(0, clock_.nowMs() - store_->roundStartTime().toMSecsSinceEpoch());
}

void TypingIndicator::refresh() {
    if (!store_) {
        return;
    }
    const QString preview = previewStreamingDelta(store_->latestStreamingDelta().get());
    preview_->setText(preview);
    preview_->setVisible(!preview.isEmpty());
    elapsed_->setText(formatElapsed(elapsedMs_));
    const int input = store_->roundInputTokens().get();
    const int output = store_->roundOutputTokens().get();
    const bool showTokens = output >= 1 || input > 0;
    tokens_->setVisible(showTokens);
    if (showTokens) {
        tokens_->setText(QStringLiteral("↑") + fmtTokens(input) + QStringLiteral(" ↓") + fmtTokens(output));
    }
}

QString TypingIndicator::elapsedText() const {
    return elapsed_->text();
}

QString TypingIndicator::tokenText() const {
    return tokens_->isHidden() ? QString() : tokens_->text();
}

QString TypingIndicator::previewText() const {
    return preview_->text();
}

QString TypingIndicator::titleText() const {
    return title_->text();
}

ContextUsageBar::ContextUsageBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(3);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ContextUsageBar::setValue(double ratio, const QColor& color) {
    ratio_ = std::clamp(ratio, 0.0, 1.0);
    color_ = color;
    update();
}

void ContextUsageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kit::withAlpha(kit::scheme().onSurface, 0.06));
    painter.fillRect(QRectF(0, 0, width() * ratio_, height()), color_);
}

}  // namespace qd::tessary
