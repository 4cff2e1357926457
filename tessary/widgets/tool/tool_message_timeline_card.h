#pragma once

#include "framework/core/observable.h"
#include "tessary/stores/chat_message.h"
#include "tessary/widgets/tool/tool_timeline_records.h"

#include <QPointer>
#include <QColor>
#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace qd::tessary {

class MessageStore;

// One card for a run of consecutive tool-result messages: a header with the step count and the
// failures, and (expanded, as it starts) one row per step with the tool's icon, name, argument
// text and a one-line result. A click on a step shows its arguments and whole output. The card
// follows the conversation's call history: a record that arrives later is taken up.
class ToolMessageTimelineCard : public QWidget {
    Q_OBJECT

public:
    ToolMessageTimelineCard(QList<ChatMessage> messages,
                            const framework::Observable<QList<ToolCallRecord>>& toolCallHistory,
                            QWidget* parent = nullptr);
    ToolMessageTimelineCard(QList<ChatMessage> messages, const MessageStore& store, QWidget* parent = nullptr);

    void setMessages(QList<ChatMessage> messages);
    const QList<ToolStepRecord>& records() const { return records_; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    void toggle() { setExpanded(!expanded_); }
    void toggleStepDetails(const QString& messageId);
    bool showsDetails(const QString& messageId) const { return expandedStepIds_.contains(messageId); }

    int failedCount() const;
    QString headerText() const;
    QString countChipText() const;
    // "n 个步骤", or "n 个步骤 · f 项需调整".
    static QString countChipText(qsizetype steps, qsizetype failed);
    // "调用参数\n" and the arguments (when any), an empty line, "返回内容\n" and the output.
    static QString technicalDetails(const ToolStepRecord& record);

protected:
    void changeEvent(QEvent* event) override;

private:
    void resolve();
    void rebuild();
    QWidget* stepRow(const ToolStepRecord& record);

    QList<ChatMessage> messages_;
    QPointer<const framework::Observable<QList<ToolCallRecord>>> history_;
    ToolCallIndex index_;
    QList<ToolStepRecord> records_;
    bool expanded_ = true;
    QSet<QString> expandedStepIds_;
    QWidget* body_ = nullptr;
    QRgb theme_ = 0;
};

}  // namespace qd::tessary
