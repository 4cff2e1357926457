#include "tessary/core/provider/transform/message_transformer.h"

#include <QHash>
#include <QSet>

namespace qd::tessary {

namespace {

const QString kImageReplacement = QStringLiteral("ERROR: This model does not support image input.");
const QString kVideoReplacement = QStringLiteral("ERROR: This model does not support video input.");
const QString kAfterToolResult = QStringLiteral("Done.");
constexpr qsizetype kMistralIdLength = 9;

Message withContent(const Message& message, QList<ContentPart> content) {
    Message copy = message;
    copy.content = std::move(content);
    return copy;
}

// User parts the model cannot take become a text saying so; the part count and order stay.
QList<Message> filterUnsupportedModalities(const QList<Message>& messages, const Model& model) {
    const ModelModalities& input = model.capabilities.input;
    QList<Message> out;
    out.reserve(messages.size());
    for (const Message& message : messages) {
        if (message.role != MessageRole::user) {
            out.append(message);
            continue;
        }
        QList<ContentPart> parts;
        parts.reserve(message.content.size());
        for (const ContentPart& part : message.content) {
            if (std::holds_alternative<ImageContent>(part) && !input.image) {
                parts.append(TextContent{kImageReplacement});
            } else if (contentTypeOf(part) == ContentType::video && !input.video) {
                parts.append(TextContent{kVideoReplacement});
            } else {
                parts.append(part);
            }
        }
        out.append(withContent(message, std::move(parts)));
    }
    return out;
}

// Old tool-call ids to the ids a Mistral model accepts, one to one: the first id to reach a
// normalised form keeps it; a later, different id that normalises to the same form gets the form
// with a counter in its last places, so no result is ever paired with another call.
class MistralIdMap {
public:
    QString map(const QString& id) {
        if (const auto it = assigned_.constFind(id); it != assigned_.constEnd()) {
            return it.value();
        }
        const QString base = MessageTransformer::mistralToolCallId(id);
        QString candidate = base;
        for (int n = 1; used_.contains(candidate); ++n) {
            const QString counter = QString::number(n, 36);
            candidate = base.left(kMistralIdLength - counter.size()) + counter;
        }
        assigned_.insert(id, candidate);
        used_.insert(candidate);
        return candidate;
    }

private:
    QHash<QString, QString> assigned_;
    QSet<QString> used_;
};

QList<Message> normalizeMistralToolCalls(const QList<Message>& messages) {
    MistralIdMap ids;
    QList<Message> out;
    out.reserve(messages.size());
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const Message& message = messages[i];
        QList<ContentPart> parts;
        parts.reserve(message.content.size());
        for (const ContentPart& part : message.content) {
            if (const auto* call = std::get_if<ToolCallContent>(&part)) {
                ToolCallContent copy = *call;
                copy.id = ids.map(call->id);
                parts.append(std::move(copy));
            } else if (const auto* result = std::get_if<ToolResultContent>(&part)) {
                ToolResultContent copy = *result;
                copy.toolCallId = ids.map(result->toolCallId);
                parts.append(std::move(copy));
            } else {
                parts.append(part);
            }
        }
        out.append(withContent(message, std::move(parts)));

        // Mistral rejects a user turn straight after a tool result.
        if (message.role == MessageRole::tool && i + 1 < messages.size() &&
            messages[i + 1].role == MessageRole::user) {
            Message done;
            done.role = MessageRole::assistant;
            done.content = {TextContent{kAfterToolResult}};
            out.append(std::move(done));
        }
    }
    return out;
}

QList<Message> normalizeForProvider(const QList<Message>& messages, const Model& model) {
    const bool mistral =
        model.providerID != QStringLiteral("anthropic") &&
        (model.providerID == QStringLiteral("mistral") || model.id.contains(QStringLiteral("mistral")));
    return mistral ? normalizeMistralToolCalls(messages) : messages;
}

bool isBlankText(const ContentPart& part) {
    const auto* text = std::get_if<TextContent>(&part);
    return text && text->text.trimmed().isEmpty();
}

QList<Message> removeEmptyContent(const QList<Message>& messages) {
    QList<Message> out;
    out.reserve(messages.size());
    for (const Message& message : messages) {
        QList<ContentPart> parts;
        parts.reserve(message.content.size());
        for (const ContentPart& part : message.content) {
            if (!isBlankText(part)) {
                parts.append(part);
            }
        }
        if (!parts.isEmpty()) {
            out.append(withContent(message, std::move(parts)));
        }
    }
    return out;
}

}  // namespace

QList<Message> MessageTransformer::transform(const QList<Message>& messages, const Model& model) {
    return removeEmptyContent(normalizeForProvider(filterUnsupportedModalities(messages, model), model));
}

QString MessageTransformer::mistralToolCallId(const QString& id) {
    QString out;
    out.reserve(kMistralIdLength);
    for (const QChar c : id) {
        if (out.size() == kMistralIdLength) {
            break;
        }
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')) {
            out.append(c);
        }
    }
    return out.leftJustified(kMistralIdLength, u'0');
}

}  // namespace qd::tessary
