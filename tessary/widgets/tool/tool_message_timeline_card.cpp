#include "tessary/widgets/tool/tool_message_timeline_card.h"

#include "framework/ui/widgets/theme_adapt.h"
#include "tessary/stores/message_store.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/tool/tool_display_helpers.h"

#include <QBoxLayout>
#include <QTimer>

namespace qd::tessary {

namespace {

using kit::Clickable;

QLabel* mono(const QString& text, const QColor& color, int weight = 400) {
    QLabel* label = kit::text(text, {.size = 12, .color = color, .weight = weight, .mono = true, .wrap = false});
    // One line: a long text is cut at the card's edge rather than widening the card.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setMinimumWidth(1);
    return label;
}

}  // namespace

ToolMessageTimelineCard::ToolMessageTimelineCard(QList<ChatMessage> messages,
                                                 const framework::Observable<QList<ToolCallRecord>>& toolCallHistory,
                                                 QWidget* parent)
    : QWidget(parent), messages_(std::move(messages)), history_(&toolCallHistory) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&toolCallHistory, &framework::ObservableBase::changed, this, [this] {
        resolve();
        rebuild();
    });
    resolve();
    rebuild();
}

ToolMessageTimelineCard::ToolMessageTimelineCard(QList<ChatMessage> messages, const MessageStore& store,
                                                 QWidget* parent)
    : ToolMessageTimelineCard(std::move(messages), store.toolCallHistory(), parent) {}

void ToolMessageTimelineCard::setMessages(QList<ChatMessage> messages) {
    messages_ = std::move(messages);
    resolve();
    rebuild();
}

void ToolMessageTimelineCard::resolve() {
    // The index is rebuilt once per change of the history, so each step costs one lookup.
    if (history_) {
        index_.reset(history_->get());
    }
    records_ = resolveToolSteps(messages_, index_);
}

int ToolMessageTimelineCard::failedCount() const {
    return int(std::count_if(records_.begin(), records_.end(), [](const ToolStepRecord& r) { return !r.isSuccess; }));
}

QString ToolMessageTimelineCard::headerText() const {
    return expanded_ ? QStringLiteral("收起执行步骤") : QStringLiteral("展开执行步骤");
}

QString ToolMessageTimelineCard::countChipText(qsizetype steps, qsizetype failed) {
    if (failed == 0) {
        return QString::number(steps) + QStringLiteral(" 个步骤");
    }
    return QString::number(steps) + QStringLiteral(" 个步骤 · ") + QString::number(failed) + QStringLiteral(" 项需调整");
}

QString ToolMessageTimelineCard::countChipText() const {
    return countChipText(records_.size(), failedCount());
}

QString ToolMessageTimelineCard::technicalDetails(const ToolStepRecord& record) {
    QStringList parts;
    if (record.input && !(record.input->is_object() && record.input->empty()) && !record.input->is_null()) {
        parts.append(QStringLiteral("调用参数\n") +
                     framework::toQString(record.input->dump(2, ' ', false, framework::Json::error_handler_t::replace)));
    }
    parts.append(QStringLiteral("返回内容\n") + record.rawOutput);
    return parts.join(QStringLiteral("\n\n"));
}

void ToolMessageTimelineCard::setExpanded(bool expanded) {
    if (expanded_ != expanded) {
        expanded_ = expanded;
        rebuild();
    }
}

void ToolMessageTimelineCard::toggleStepDetails(const QString& messageId) {
    if (!expandedStepIds_.remove(messageId)) {
        expandedStepIds_.insert(messageId);
    }
    rebuild();
}

QWidget* ToolMessageTimelineCard::stepRow(const ToolStepRecord& record) {
    const auto& colors = kit::scheme();
    const std::optional<QColor> toolColor = ToolDisplayHelpers::toolIconColor(record.toolName, colors);
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    framework::BoxDecoration dot;
    dot.fill = record.isSuccess ? kit::palette::successDot() : colors.error;
    dot.radii = framework::CornerRadii::all(3);
    auto* dotBox = new QWidget;
    dotBox->setFixedSize(6, 6);
    auto* dotView = kit::box(dotBox, dot, {});
    dotView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* name = new QWidget;
    auto* nameRow = new QHBoxLayout(name);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(0);
    nameRow->addWidget(mono(record.displayName, toolColor.value_or(colors.primary), 700));
    const bool skill = ToolDisplayHelpers::isSkill(record.toolName);
    const bool task = ToolDisplayHelpers::isTask(record.toolName);
    if (!skill && !task && !record.argsDisplay.isEmpty()) {
        nameRow->addWidget(mono(QStringLiteral("(") + record.argsDisplay + QStringLiteral(")"), colors.onSurfaceVariant));
    }
    nameRow->addStretch(1);
    column->addWidget(kit::row({kit::icon(ToolDisplayHelpers::toolIcon(record.toolName),
                                          toolColor.value_or(kit::withAlpha(colors.onSurfaceVariant, 0.6)), 16),
                                dotView, name},
                               6));

    auto* indented = new QWidget;
    auto* under = new QVBoxLayout(indented);
    under->setContentsMargins(28, 0, 0, 0);
    under->setSpacing(3);
    if (skill) {
        under->addWidget(kit::row({kit::icon(QStringLiteral("auto_awesome"), kit::palette::skill(), 14),
                                   kit::chip(record.skillName && !record.skillName->isEmpty() ? *record.skillName
                                                                                             : QStringLiteral("未知技能"),
                                             kit::palette::skill(), 0.12, false),
                                   nullptr},
                                  4));
    } else if (task) {
        const QStringList pieces = record.argsDisplay.split(QStringLiteral(" › "));
        auto* taskRow = new QWidget;
        auto* taskLayout = new QHBoxLayout(taskRow);
        taskLayout->setContentsMargins(0, 0, 0, 0);
        taskLayout->setSpacing(6);
        if (!pieces.first().isEmpty()) {
            taskLayout->addWidget(kit::chip(pieces.first(), kit::palette::task(), 0.12, false));
        }
        if (pieces.size() >= 2) {
            taskLayout->addWidget(mono(pieces.mid(1).join(QStringLiteral(" › ")), colors.onSurfaceVariant));
        }
        taskLayout->addStretch(1);
        under->addWidget(taskRow);
    }
    if (!task && !record.resultSummary.isEmpty()) {
        under->addWidget(kit::row({mono(QStringLiteral("└ "), kit::withAlpha(colors.onSurfaceVariant, 0.5)),
                                   mono(record.resultSummary, record.isSuccess ? colors.onSurfaceVariant : colors.error),
                                   nullptr},
                                  0));
    }
    if (expandedStepIds_.contains(record.messageId)) {
        framework::BoxDecoration detailsBox;
        detailsBox.fill = kit::withAlpha(colors.surfaceContainerHigh, 0.8);
        detailsBox.radii = framework::CornerRadii::all(6);
        QLabel* details = kit::text(technicalDetails(record),
                                    {.size = 11, .color = colors.onSurfaceVariant, .selectable = true, .mono = true});
        details->setObjectName(QStringLiteral("stepDetails"));
        under->addWidget(kit::box(details, detailsBox, framework::EdgeInsets::all(8)));
    }
    column->addWidget(indented);
    const QString id = record.messageId;
    // The row is rebuilt by its own click, so the change runs after the click has been handled.
    auto* clickable = new Clickable(row, [this, id] { QTimer::singleShot(0, this, [this, id] { toggleStepDetails(id); }); });
    clickable->setObjectName(QStringLiteral("step:") + id);
    return clickable;
}

void ToolMessageTimelineCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && body_ && kit::themeStamp() != theme_) {
        QTimer::singleShot(0, this, [this] { rebuild(); });
    }
}

void ToolMessageTimelineCard::rebuild() {
    delete body_;
    theme_ = kit::themeStamp();
    const auto& colors = kit::scheme();
    const int failed = failedCount();
    const QColor status = failed == 0 ? kit::palette::success() : colors.error;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new Clickable(
        kit::row({kit::icon(failed == 0 ? QStringLiteral("check_circle_outline") : QStringLiteral("cancel_outlined"),
                            status, 18),
                  kit::text(headerText(), {.size = 13, .color = colors.onSurface, .weight = 500, .wrap = false}),
                  kit::icon(expanded_ ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                            colors.onSurfaceVariant, 18),
                  nullptr, kit::chip(countChipText(), status, 0.1, false)},
                 6),
        [this] { QTimer::singleShot(0, this, [this] { toggle(); }); });
    header->setObjectName(QStringLiteral("timelineHeader"));
    column->addWidget(header);
    if (expanded_) {
        for (const ToolStepRecord& record : std::as_const(records_)) {
            column->addWidget(stepRow(record));
        }
    }
    body_ = kit::cardFrame(content, this);
    layout()->addWidget(body_);
}

}  // namespace qd::tessary
