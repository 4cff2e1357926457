#pragma once

#include "framework/ui/theme/color_scheme.h"
#include "tessary/stores/chat_message.h"

#include <QList>
#include <QString>

class QWidget;

namespace qd::tessary {

// The cards every debug view draws with: bordered, rounded cards on the surface colour, data as
// selectable monospace text, one colour per message role. None of them reads a store.

// A faded empty-tray icon above the message.
QWidget* buildDebugEmptyState(const framework::ColorScheme& colors, const QString& message);
// A card with a heading row (icon in the primary colour, the title semibold) over `children`.
QWidget* buildDebugInfoCard(const framework::ColorScheme& colors, const QList<QWidget*>& children, const QString& icon,
                            const QString& title);
// "key: value", the value selectable monospace and wrapping; an empty key leaves out key and colon.
QWidget* buildDebugKeyValueRow(const framework::ColorScheme& colors, const QString& key, const QString& value);
// A card with a heading, a copy button ("复制") and the content in a tinted box, always shown.
QWidget* buildDebugExpandableCard(const framework::ColorScheme& colors, const QString& content, const QString& icon,
                                  const QString& title);
// The compact card of one message: badge, time, id, the reasoning (when asked for, cut after 500
// characters), the content and its tool calls.
QWidget* buildDebugMessageCard(const framework::ColorScheme& colors, int index, const ChatMessage& message,
                               bool showReasoning);
// The complete card of one message: streaming and thinking tags, the whole reasoning, tool calls and
// the tool call id.
QWidget* buildDebugFullMessageCard(const framework::ColorScheme& colors, const ChatMessage& message, int index);
QWidget* buildDebugSentToolsCard(const framework::ColorScheme& colors, const SentToolsRecord& record, int index);
QWidget* buildDebugToolCallRecordCard(const framework::ColorScheme& colors, const ToolCallRecord& record);

// The reasoning text of the compact card: up to 500 characters whole, longer ones cut with the
// note "(内容已截断)".
QString debugReasoningExcerpt(const QString& reasoning);
// "#3 ASSISTANT"
QString debugRoleBadgeText(int index, const QString& role);

}  // namespace qd::tessary
