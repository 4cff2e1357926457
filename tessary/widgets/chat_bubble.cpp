#include "tessary/widgets/chat_bubble.h"

#include "framework/ui/widgets/buttons/progress_circle.h"
#include "tessary/widgets/chat_bubble_model.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/chat_view_services.h"
#include "tessary/widgets/citation/citation_aware_markdown.h"
#include "tessary/widgets/output/output_renderer_registry.h"
#include "tessary/widgets/parts/part_widget_registry.h"
#include "tessary/widgets/scenario/scenario_ui_renderer_registry.h"

#include <QBoxLayout>
#include <QTimer>

namespace qd::tessary {

namespace {

constexpr int kUserIndent = 64;
constexpr int kMaxBubbleWidth = 1200;

}  // namespace

struct ChatBubble::Shape {
    bool user = false;
    bool showReasoning = false;
    bool thinkingNow = false;
    bool contentEmpty = false;
    bool streamingEmpty = false;
    bool operator==(const Shape&) const = default;
};

ChatBubble::ChatBubble(ChatMessage message, bool isStreaming, ScenarioRuntimeController* controller, QWidget* parent)
    : QWidget(parent), message_(std::move(message)), streaming_(isStreaming), controller_(controller) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
}

ChatBubble::~ChatBubble() = default;

ChatBubble::Shape ChatBubble::shapeOf(const ChatMessage& message, bool streaming) const {
    const bool hasToolCalls = message.toolCalls && !message.toolCalls->isEmpty();
    Shape shape;
    shape.user = message.role == u"user";
    shape.showReasoning = message.hasReasoning() && !hasToolCalls;
    shape.thinkingNow = message.isThinking && !hasToolCalls;
    shape.contentEmpty = message.content.isEmpty();
    shape.streamingEmpty = streaming && message.content.trimmed().isEmpty();
    return shape;
}

void ChatBubble::setMessage(ChatMessage message, bool isStreaming) {
    // Only the texts changed (a streamed answer or its reasoning grew): update them in place.
    const bool textsOnly = !isUser() && message.id == message_.id && message.role == message_.role &&
                           message.metadata == message_.metadata && message.parts == message_.parts &&
                           message.toolCalls == message_.toolCalls &&
                           shapeOf(message, isStreaming) == shapeOf(message_, streaming_) && partViews_.isEmpty() &&
                           (markdown_ != nullptr || plainText_ != nullptr || message.content == message_.content);
    const bool reasoningChanged = message.reasoningContent != message_.reasoningContent;
    message_ = std::move(message);
    streaming_ = isStreaming;
    if (!textsOnly) {
        build();
        return;
    }
    if (markdown_) {
        markdown_->setText(message_.content.trimmed());
    } else if (plainText_) {
        plainText_->setText(message_.role == u"tool" ? chat_bubble::toolMessageText(message_.content)
                                                     : message_.content.trimmed());
    }
    if (reasoningChanged && reasoningText_) {
        static_cast<QLabel*>(reasoningText_)->setText(message_.reasoningContent.value_or(QString()));
        if (thinkingTitle_) {
            thinkingTitle_->setText(thinkingTitle());
        }
    }
}

void ChatBubble::clear() {
    if (body_) {
        delete body_;
        body_ = nullptr;
    }
    thinkingIndicator_ = thinkingSection_ = reasoningText_ = reasoningBody_ = nullptr;
    thinkingTitle_ = nullptr;
    markdown_ = nullptr;
    plainText_ = nullptr;
    blocksView_ = scenarioView_ = nullptr;
    partViews_.clear();
}

void ChatBubble::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The theme reaches every widget in one pass: build after it, not inside it.
    if (event->type() == QEvent::PaletteChange && body_ && kit::themeStamp() != theme_) {
        QTimer::singleShot(0, this, [this] {
            if (kit::themeStamp() != theme_) {
                build();
            }
        });
    }
}

void ChatBubble::build() {
    clear();
    ++builds_;
    theme_ = kit::themeStamp();
    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (isUser()) {
        buildUser(column);
    } else {
        buildOther(column);
    }
    layout()->addWidget(body_);
}

void ChatBubble::buildUser(QVBoxLayout* column) {
    const auto& colors = kit::scheme();
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    innerColumn->setSpacing(10);
    const QString text = chat_bubble::displayContentForUserMessage(message_);
    if (!text.isEmpty()) {
        plainText_ = kit::text(text, {.size = 14, .color = colors.onPrimary, .selectable = true, .lineHeight = 1.5});
        // A wrapping label asks for little width; the bubble takes its text's width up to a point.
        int widest = 0;
        for (const QString& line : text.split(u'\n')) {
            widest = std::max(widest, plainText_->fontMetrics().horizontalAdvance(line));
        }
        plainText_->setMinimumWidth(std::min(widest + 2, 520));
        innerColumn->addWidget(plainText_);
    }
    for (const MessagePartPtr& part : chat_bubble::resolveRenderableParts(message_, chatViewServices().localAccess)) {
        QWidget* view = PartWidgetRegistry::buildPart(this, *part);
        view->setMinimumWidth(280);
        partViews_.append(view);
        innerColumn->addWidget(view);
    }
    framework::BoxDecoration decoration;
    decoration.fill = colors.primary;
    decoration.radii = {18, 18, 4, 18};
    auto* bubble = kit::box(inner, decoration, framework::EdgeInsets::symmetric(16, 10));
    bubble->setMaximumWidth(kMaxBubbleWidth);
    bubble->setObjectName(QStringLiteral("userBubble"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(kUserIndent, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(bubble);
    column->addLayout(row);
}

QWidget* ChatBubble::thinkingChip() {
    const auto& colors = kit::scheme();
    const QColor color = colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
    auto* spinner = new framework::ProgressCircle(12);
    spinner->setColor(color);
    spinner->setStrokeWidth(2);
    framework::BoxDecoration decoration;
    decoration.fill = kit::withAlpha(color, 0.12);
    decoration.radii = framework::CornerRadii::all(12);
    auto* chip = kit::box(
        kit::row({spinner, kit::text(QStringLiteral("思考中..."), {.size = 12, .color = color, .weight = 500})}, 6),
        decoration, framework::EdgeInsets::symmetric(10, 4));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chip->setObjectName(QStringLiteral("thinkingChip"));
    return chip;
}

QString ChatBubble::thinkingTitle() const {
    return QStringLiteral("思考了约 ") + chat_bubble::estimateReasoningTime(message_.reasoningContent.value_or(QString()));
}

QWidget* ChatBubble::reasoningBox(bool expanded) {
    const auto& colors = kit::scheme();
    QLabel* reasoning = kit::text(message_.reasoningContent.value_or(QString()),
                                  {.size = 13, .color = colors.onSurfaceVariant, .selectable = true, .italic = true});
    reasoningText_ = reasoning;
    if (expanded) {
        framework::BoxDecoration decoration;
        decoration.fill = kit::withAlpha(colors.tertiaryContainer, 0.5);
        decoration.radii = framework::CornerRadii::all(8);
        return kit::box(reasoning, decoration, framework::EdgeInsets::all(10));
    }
    thinkingTitle_ = kit::text(thinkingTitle(), {.size = 13, .color = colors.onSurfaceVariant, .weight = 500});
    auto* chevron = kit::icon(QStringLiteral("expand_more"), colors.onSurfaceVariant, 18);
    auto* header = new kit::Clickable(
        kit::row({kit::icon(QStringLiteral("psychology"), colors.onSurfaceVariant, 18), thinkingTitle_, nullptr,
                  chevron},
                 8),
        [this] { setThinkingExpanded(!reasoningBody_->isVisible()); });
    reasoningBody_ = reasoning;
    reasoning->setVisible(false);
    framework::BoxDecoration decoration;
    decoration.border = framework::BoxBorder::uniform(colors.outlineVariant, 1);
    decoration.radii = framework::CornerRadii::all(8);
    return kit::box(kit::column({header, reasoning}, 6), decoration, framework::EdgeInsets::symmetric(10, 6));
}

void ChatBubble::setThinkingExpanded(bool expanded) {
    if (reasoningBody_) {
        reasoningBody_->setVisible(expanded);
    }
}

QWidget* ChatBubble::contentWithParts() {
    const auto& colors = kit::scheme();
    const QList<MessagePartPtr> parts =
        chat_bubble::resolveRenderableParts(message_, chatViewServices().localAccess);
    if (!parts.isEmpty()) {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        for (const MessagePartPtr& part : parts) {
            QWidget* view = PartWidgetRegistry::buildPart(this, *part);
            partViews_.append(view);
            column->addWidget(view);
        }
        return holder;
    }
    const QString text = message_.content.trimmed();
    if (message_.role == u"tool") {
        plainText_ = kit::text(chat_bubble::toolMessageText(message_.content),
                               {.size = 12, .color = colors.onSurfaceVariant, .selectable = true, .mono = true});
        framework::BoxDecoration decoration;
        decoration.fill = colors.surfaceContainerLow;
        decoration.radii = framework::CornerRadii::all(8);
        return kit::box(plainText_, decoration, framework::EdgeInsets::all(10));
    }
    if (message_.role == u"assistant") {
        if (streaming_ && text.isEmpty()) {
            plainText_ = kit::text(QStringLiteral("..."), {.size = 14, .color = QColor(0x9E, 0x9E, 0x9E)});
            return plainText_;
        }
        markdown_ = new CitationAwareMarkdown(text);
        return markdown_;
    }
    plainText_ = kit::text(text, {.size = 14, .color = colors.onSurface, .selectable = true});
    return plainText_;
}

void ChatBubble::buildOther(QVBoxLayout* column) {
    const Shape shape = shapeOf(message_, streaming_);
    if (shape.thinkingNow) {
        thinkingIndicator_ = thinkingChip();
        column->addWidget(thinkingIndicator_, 0, Qt::AlignLeft);
        column->addSpacing(6);
    }
    if (shape.showReasoning) {
        thinkingSection_ = reasoningBox(shape.thinkingNow);
        column->addWidget(thinkingSection_);
    }
    const std::optional<OutputEnvelope> envelope = chat_bubble::structuredOutputEnvelope(message_);
    std::optional<ScenarioUiRenderContext> scenario;
    if (!envelope) {
        scenario = chat_bubble::scenarioUiContext(message_);
    }
    const bool hideRaw = envelope && chat_bubble::structuredOutputHidesRawText(message_);
    if (!message_.content.isEmpty() || !shape.showReasoning || envelope) {
        if (!hideRaw) {
            column->addWidget(contentWithParts());
        }
        if (envelope) {
            if (!hideRaw) {
                column->addSpacing(8);
            }
            blocksView_ = new QWidget;
            auto* blocks = new QVBoxLayout(blocksView_);
            blocks->setContentsMargins(0, 0, 0, 0);
            blocks->setSpacing(12);
            for (const OutputBlock& block : envelope->blocks) {
                blocks->addWidget(OutputRendererRegistry::build(this, chat_bubble::blockLookupName(block), block));
            }
            column->addWidget(blocksView_);
        } else if (scenario) {
            scenario->controller = controller_;
            column->addSpacing(8);
            scenarioView_ = ScenarioUiRendererRegistry::build(this, *scenario);
            column->addWidget(scenarioView_);
        }
    }
}

ChatMessageColumn::ChatMessageColumn(ScenarioRuntimeController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(16, 16, 16, 16);
    layout_->setSpacing(16);
    layout_->addStretch(1);
}

bool ChatMessageColumn::sameMessage(const ChatMessage& a, const ChatMessage& b) {
    const auto sameText = [](const QString& x, const QString& y) {
        return (x.size() == y.size() && x.constData() == y.constData()) || x == y;
    };
    return a.id == b.id && a.role == b.role && a.isStreaming == b.isStreaming && a.isThinking == b.isThinking &&
           sameText(a.content, b.content) && a.reasoningContent.has_value() == b.reasoningContent.has_value() &&
           (!a.reasoningContent || sameText(*a.reasoningContent, *b.reasoningContent)) && a.timestamp == b.timestamp &&
           a.toolCallId == b.toolCallId && a.toolCalls == b.toolCalls && a.metadata == b.metadata && a.parts == b.parts;
}

void ChatMessageColumn::setMessages(const QList<ChatMessage>& messages) {
    QHash<QString, ChatBubble*> byId;
    for (ChatBubble* bubble : std::as_const(bubbles_)) {
        byId.insert(bubble->message().id, bubble);
    }
    QList<ChatBubble*> next;
    next.reserve(messages.size());
    for (const ChatMessage& message : messages) {
        ChatBubble* bubble = byId.take(message.id);
        if (bubble == nullptr) {
            bubble = new ChatBubble(message, message.isStreaming, controller_, this);
        } else if (!sameMessage(bubble->message(), message)) {
            bubble->setMessage(message, message.isStreaming);
        }
        next.append(bubble);
    }
    for (ChatBubble* gone : std::as_const(byId)) {
        delete gone;
    }
    const bool sameOrder = next == bubbles_;
    bubbles_ = std::move(next);
    if (!sameOrder) {
        for (qsizetype i = 0; i < bubbles_.size(); ++i) {
            layout_->removeWidget(bubbles_[i]);
        }
        for (qsizetype i = 0; i < bubbles_.size(); ++i) {
            layout_->insertWidget(int(i), bubbles_[i]);
        }
    }
}

}  // namespace qd::tessary
