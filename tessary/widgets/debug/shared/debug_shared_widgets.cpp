#include "tessary/widgets/debug/shared/debug_shared_widgets.h"

#include "framework/core/application.h"
#include "framework/ui/widgets/layout/flow_layout.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/debug/shared/debug_utils.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

namespace qd::tessary {

namespace {

constexpr qsizetype kReasoningExcerpt = 500;

// The frame of the debug cards; message-like cards leave a gap below themselves.
QWidget* cardFrame(QWidget* content, const framework::ColorScheme& colors, bool gapBelow) {
    framework::BoxDecoration frame;
    frame.fill = colors.surface;
    frame.border = framework::BoxBorder::uniform(kit::withAlpha(colors.outlineVariant, 0.8), 1);
    frame.radii = framework::CornerRadii::all(10);
    QWidget* card = kit::box(content, frame, framework::EdgeInsets::all(12));
    if (!gapBelow) {
        return card;
    }
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(card);
    return holder;
}

QLabel* mono(const QString& text, const QColor& colour, qreal size = 12) {
    return kit::text(text, {.size = size, .color = colour, .selectable = true, .mono = true});
}

QWidget* tinted(QWidget* content, const QColor& tint, qreal alpha = 0.08) {
    framework::BoxDecoration decoration;
    decoration.fill = kit::withAlpha(tint, alpha);
    decoration.radii = framework::CornerRadii::all(6);
    return kit::box(content, decoration, framework::EdgeInsets::all(8));
}

QVBoxLayout* columnOf(QWidget* holder, int spacing = 8) {
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QWidget* roleBadge(int index, const QString& role) {
    framework::BoxDecoration decoration;
    decoration.fill = debugGetRoleColor(role);
    decoration.radii = framework::CornerRadii::all(4);
    QWidget* badge = kit::box(kit::text(debugRoleBadgeText(index, role), {.size = 11, .color = Qt::white, .weight = 700,
                                                                          .wrap = false}),
                              decoration, framework::EdgeInsets::symmetric(6, 2));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

QString functionName(const framework::Json& call) {
    if (call.is_object() && call.contains("function") && call["function"].is_object()) {
        const auto& fn = call["function"];
        if (fn.contains("name") && fn["name"].is_string()) {
            return QString::fromStdString(fn["name"].get<std::string>());
        }
    }
    return QString();
}

framework::Json functionArguments(const framework::Json& call) {
    if (call.is_object() && call.contains("function") && call["function"].is_object() &&
        call["function"].contains("arguments")) {
        return call["function"]["arguments"];
    }
    return nullptr;
}

const QColor kPurpleDark(0x6A, 0x1B, 0x9A);
const QColor kPurple(0x9C, 0x27, 0xB0);
const QColor kBlue(0x21, 0x96, 0xF3);

}  // namespace

QString debugReasoningExcerpt(const QString& reasoning) {
    if (reasoning.size() <= kReasoningExcerpt) {
        return reasoning;
    }
    return reasoning.left(kReasoningExcerpt) + QStringLiteral("...\n\n(内容已截断)");
}

QString debugRoleBadgeText(int index, const QString& role) {
    return QStringLiteral("#%1 %2").arg(index).arg(role.toUpper());
}

QWidget* buildDebugEmptyState(const framework::ColorScheme& colors, const QString& message) {
    auto* holder = new QWidget;
    auto* layout = columnOf(holder, 12);
    layout->addStretch(1);
    layout->addWidget(kit::icon(QStringLiteral("inbox"), kit::withAlpha(colors.onSurfaceVariant, 0.4), 48), 0,
                      Qt::AlignHCenter);
    QLabel* label = kit::text(message, {.size = 14, .color = colors.onSurfaceVariant});
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(QStringLiteral("emptyText"));
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return holder;
}

QWidget* buildDebugInfoCard(const framework::ColorScheme& colors, const QList<QWidget*>& children, const QString& icon,
                            const QString& title) {
    auto* content = new QWidget;
    auto* layout = columnOf(content, 6);
    layout->addWidget(kit::row({kit::icon(icon, colors.primary, 18),
                                kit::text(title, {.size = 14, .color = colors.onSurface, .weight = 600}), nullptr},
                               8));
    for (QWidget* child : children) {
        layout->addWidget(child);
    }
    return cardFrame(content, colors, false);
}

QWidget* buildDebugKeyValueRow(const framework::ColorScheme& colors, const QString& key, const QString& value) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!key.isEmpty()) {
        QLabel* keyLabel = kit::text(key, {.size = 12, .color = colors.onSurfaceVariant, .wrap = false});
        keyLabel->setFixedWidth(150);
        layout->addWidget(keyLabel, 0, Qt::AlignTop);
        layout->addWidget(kit::text(QStringLiteral(": "), {.size = 12, .color = colors.onSurfaceVariant}), 0,
                          Qt::AlignTop);
    }
    QLabel* valueLabel = mono(value, colors.onSurface);
    valueLabel->setObjectName(QStringLiteral("value"));
    layout->addWidget(valueLabel, 1, Qt::AlignTop);
    return row;
}

QWidget* buildDebugExpandableCard(const framework::ColorScheme& colors, const QString& content, const QString& icon,
                                  const QString& title) {
    auto* holder = new QWidget;
    auto* layout = columnOf(holder);
    QLabel* titleLabel = kit::text(title, {.size = 14, .color = colors.onSurface, .weight = 600});
    QWidget* copy = kit::iconButton(QStringLiteral("content_copy"), colors.onSurfaceVariant, QStringLiteral("复制"), 16,
                                    [content] {
                                        QGuiApplication::clipboard()->setText(content);
                                        framework::Application::toast(QStringLiteral("已复制到剪贴板"));
                                    });
    auto* heading = new QWidget;
    auto* headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    headingLayout->addWidget(kit::icon(icon, colors.primary, 18));
    headingLayout->addWidget(titleLabel, 1);
    headingLayout->addWidget(copy);
    layout->addWidget(heading);
    layout->addWidget(tinted(mono(content, colors.onSurface), colors.onSurfaceVariant, 0.06));
    return cardFrame(holder, colors, false);
}

QWidget* buildDebugMessageCard(const framework::ColorScheme& colors, int index, const ChatMessage& message,
                               bool showReasoning) {
    auto* holder = new QWidget;
    auto* layout = columnOf(holder);
    layout->addWidget(kit::row({roleBadge(index, message.role),
                                kit::text(debugFormatTimestamp(message.timestamp), {.size = 12, .color = colors.onSurfaceVariant}),
                                nullptr, mono(message.id, kit::withAlpha(colors.onSurfaceVariant, 0.6), 10)},
                               8));
    if (showReasoning && message.hasReasoning()) {
        const QString& reasoning = *message.reasoningContent;
        auto* box = new QWidget;
        auto* boxLayout = columnOf(box, 4);
        boxLayout->addWidget(kit::row({kit::icon(QStringLiteral("psychology"), kPurple, 14),
                                       kit::text(QStringLiteral("Thinking (%1 字符)").arg(reasoning.size()),
                                                 {.size = 12, .color = kPurpleDark, .weight = 600}),
                                       nullptr},
                                      4));
        QLabel* text = mono(debugReasoningExcerpt(reasoning), kPurpleDark);
        text->setObjectName(QStringLiteral("reasoning"));
        boxLayout->addWidget(text);
        layout->addWidget(tinted(box, kPurple));
    }
    QLabel* content =
        mono(message.content.isEmpty() ? QStringLiteral("(空内容)") : message.content, colors.onSurface);
    content->setObjectName(QStringLiteral("content"));
    layout->addWidget(tinted(content, colors.onSurfaceVariant, 0.06));
    if (message.toolCalls && !message.toolCalls->isEmpty()) {
        for (const framework::Json& call : *message.toolCalls) {
            auto* box = new QWidget;
            auto* boxLayout = columnOf(box, 4);
            boxLayout->addWidget(kit::row({kit::icon(QStringLiteral("build_outlined"), kBlue, 14),
                                           kit::text(QStringLiteral("Tool Call: ") + functionName(call),
                                                     {.size = 12, .color = kBlue, .weight = 600}),
                                           nullptr},
                                          4));
            boxLayout->addWidget(mono(debugFormatJson(functionArguments(call)), colors.onSurface, 11));
            layout->addWidget(tinted(box, kBlue));
        }
    }
    return cardFrame(holder, colors, true);
}

QWidget* buildDebugFullMessageCard(const framework::ColorScheme& colors, const ChatMessage& message, int index) {
    auto* holder = new QWidget;
    auto* layout = columnOf(holder);
    auto* top = new QWidget;
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(roleBadge(index, message.role));
    topLayout->addWidget(kit::text(debugFormatTimestamp(message.timestamp), {.size = 12, .color = colors.onSurfaceVariant}));
    topLayout->addStretch(1);
    if (message.isStreaming) {
        topLayout->addWidget(kit::chip(QStringLiteral("STREAMING"), QColor(0xFF, 0x98, 0x00), 0.15, false, 10));
    }
    if (message.isThinking) {
        topLayout->addWidget(kit::chip(QStringLiteral("THINKING"), kPurple, 0.15, false, 10));
    }
    layout->addWidget(top);
    layout->addWidget(mono(QStringLiteral("ID: ") + message.id, kit::withAlpha(colors.onSurfaceVariant, 0.6), 10));
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(colors.outlineVariant.name()));
    layout->addWidget(divider);
    QLabel* content = mono(message.content.isEmpty() ? QStringLiteral("(空内容)") : message.content, colors.onSurface);
    content->setObjectName(QStringLiteral("content"));
    layout->addWidget(content);
    if (message.hasReasoning()) {
        auto* box = new QWidget;
        auto* boxLayout = columnOf(box, 4);
        boxLayout->addWidget(kit::text(QStringLiteral("Thinking: (%1 字符)").arg(message.reasoningContent->size()),
                                       {.size = 12, .color = kPurpleDark, .weight = 600}));
        QLabel* text = mono(*message.reasoningContent, kPurpleDark);
        text->setObjectName(QStringLiteral("reasoning"));
        boxLayout->addWidget(text);
        layout->addWidget(tinted(box, kPurple));
    }
    if (message.toolCalls && !message.toolCalls->isEmpty()) {
        for (const framework::Json& call : *message.toolCalls) {
            auto* box = new QWidget;
            auto* boxLayout = columnOf(box, 4);
            boxLayout->addWidget(kit::text(QStringLiteral("Tool: ") + functionName(call),
                                           {.size = 12, .color = kBlue, .weight = 600}));
            boxLayout->addWidget(mono(debugFormatJson(functionArguments(call)), colors.onSurface, 11));
            layout->addWidget(tinted(box, kBlue));
        }
    }
    if (message.toolCallId) {
        layout->addWidget(mono(QStringLiteral("Tool Call ID: ") + *message.toolCallId, colors.onSurfaceVariant, 11));
    }
    return cardFrame(holder, colors, true);
}

QWidget* buildDebugSentToolsCard(const framework::ColorScheme& colors, const SentToolsRecord& record, int index) {
    auto* holder = new QWidget;
    auto* layout = columnOf(holder);
    framework::BoxDecoration badge;
    badge.fill = kit::withAlpha(colors.primary, 0.12);
    badge.radii = framework::CornerRadii::all(4);
    layout->addWidget(kit::row(
        {kit::box(kit::text(QStringLiteral("#%1 发送工具列表").arg(index), {.size = 12, .color = colors.primary, .weight = 700,
                                                                         .wrap = false}),
                  badge, framework::EdgeInsets::symmetric(6, 2)),
         kit::text(debugFormatTimestamp(record.timestamp), {.size = 12, .color = colors.onSurfaceVariant}),
         kit::chip(QStringLiteral("%1 个工具").arg(record.totalTools), colors.secondary, 0.12, false, 11), nullptr},
        8));
    auto* chips = new QWidget;
    auto* flow = new framework::FlowLayout(chips, 6, 6);
    for (const QString& name : record.toolNames) {
        framework::BoxDecoration decoration;
        decoration.border = framework::BoxBorder::uniform(colors.outlineVariant, 1);
        decoration.radii = framework::CornerRadii::all(4);
        flow->addWidget(kit::box(kit::text(name, {.size = 11, .color = colors.onSurface, .mono = true, .wrap = false}),
                                 decoration, framework::EdgeInsets::symmetric(6, 2)));
    }
    layout->addWidget(chips);
    return cardFrame(holder, colors, true);
}

QWidget* buildDebugToolCallRecordCard(const framework::ColorScheme& colors, const ToolCallRecord& record) {
    const QColor hue = record.isSuccess ? QColor(0x4C, 0xAF, 0x50) : QColor(0xF4, 0x43, 0x36);
    auto* holder = new QWidget;
    auto* layout = columnOf(holder, 6);
    layout->addWidget(kit::row({kit::icon(record.isSuccess ? QStringLiteral("check") : QStringLiteral("error_outline"), hue, 16),
                                kit::text(record.toolName, {.size = 13, .color = colors.onSurface, .weight = 600}),
                                nullptr,
                                kit::text(debugFormatTimestamp(record.timestamp), {.size = 12, .color = colors.onSurfaceVariant})},
                               6));
    layout->addWidget(mono(debugFormatJson(record.input), colors.onSurface, 11));
    if (record.output && !record.output->isEmpty()) {
        layout->addWidget(mono(QStringLiteral("→ ") + record.output->left(2000), colors.onSurfaceVariant, 11));
    }
    if (record.error && !record.error->isEmpty()) {
        layout->addWidget(mono(*record.error, colors.error, 11));
    }
    framework::BoxDecoration frame;
    frame.fill = kit::withAlpha(hue, 0.06);
    frame.border = framework::BoxBorder::uniform(kit::withAlpha(hue, 0.4), 1);
    frame.radii = framework::CornerRadii::all(10);
    auto* outer = new QWidget;
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(0, 0, 0, 10);
    outerLayout->addWidget(kit::box(holder, frame, framework::EdgeInsets::all(12)));
    return outer;
}

}  // namespace qd::tessary
