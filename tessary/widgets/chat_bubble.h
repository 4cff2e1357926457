#pragma once

#include "tessary/stores/chat_message.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace qd::tessary {

class CitationAwareMarkdown;
class ScenarioRuntimeController;

// The view of one chat message: the user's right-aligned filled bubble (display text and
// attachment cards), or any other role's left-aligned content (thinking chip and reasoning,
// text as citation-aware Markdown, parts, structured output blocks or a scenario view). Everything
// is derived from the message; `setMessage` with a message whose answer only grew (streaming)
// updates the texts in place instead of building the view again.
class ChatBubble : public QWidget {
    Q_OBJECT

public:
    ChatBubble(ChatMessage message, bool isStreaming, ScenarioRuntimeController* controller = nullptr,
               QWidget* parent = nullptr);
    ~ChatBubble() override;

    const ChatMessage& message() const { return message_; }
    bool isUser() const { return message_.role == u"user"; }
    void setMessage(ChatMessage message, bool isStreaming);

    // For tests and the benchmark: what the last build made.
    int builds() const { return builds_; }
    QWidget* thinkingIndicator() const { return thinkingIndicator_; }
    QWidget* thinkingSection() const { return thinkingSection_; }
    QWidget* reasoningText() const { return reasoningText_; }
    CitationAwareMarkdown* markdown() const { return markdown_; }
    QLabel* plainText() const { return plainText_; }
    QWidget* blocksView() const { return blocksView_; }
    QWidget* scenarioView() const { return scenarioView_; }
    const QList<QWidget*>& partViews() const { return partViews_; }
    QString thinkingTitle() const;
    void setThinkingExpanded(bool expanded);

private:
    struct Shape;
    Shape shapeOf(const ChatMessage& message, bool streaming) const;
    void build();
    void buildUser(QVBoxLayout* column);
    void buildOther(QVBoxLayout* column);
    QWidget* contentWithParts();
    QWidget* thinkingChip();
    QWidget* reasoningBox(bool expanded);
    void clear();
    void changeEvent(QEvent* event) override;

    ChatMessage message_;
    QRgb theme_ = 0;
    bool streaming_;
    ScenarioRuntimeController* controller_;
    int builds_ = 0;
    QWidget* body_ = nullptr;
    QWidget* thinkingIndicator_ = nullptr;
    QWidget* thinkingSection_ = nullptr;
    QWidget* reasoningText_ = nullptr;
    QWidget* reasoningBody_ = nullptr;
    QLabel* thinkingTitle_ = nullptr;
    CitationAwareMarkdown* markdown_ = nullptr;
    QLabel* plainText_ = nullptr;
    QWidget* blocksView_ = nullptr;
    QWidget* scenarioView_ = nullptr;
    QList<QWidget*> partViews_;
};

// The bubbles of a conversation in order. `setMessages` keeps the bubble of every message that did
// not change (no parse, no file check) and updates only those that did.
class ChatMessageColumn : public QWidget {
    Q_OBJECT

public:
    explicit ChatMessageColumn(ScenarioRuntimeController* controller = nullptr, QWidget* parent = nullptr);

    void setMessages(const QList<ChatMessage>& messages);
    qsizetype count() const { return bubbles_.size(); }
    ChatBubble* bubbleAt(qsizetype index) const { return bubbles_.value(index); }

    // Same id and every field equal; texts held in one shared buffer compare without reading it.
    static bool sameMessage(const ChatMessage& a, const ChatMessage& b);

private:
    ScenarioRuntimeController* controller_;
    QVBoxLayout* layout_;
    QList<ChatBubble*> bubbles_;
};

}  // namespace qd::tessary
