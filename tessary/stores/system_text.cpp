#include "tessary/stores/system_text.h"

namespace qd::tessary {

QList<Message> withSystemText(QList<Message> messages, const QString& text) {
    if (!messages.isEmpty() && messages.first().role == MessageRole::system) {
        messages.first() =
            Message::system(messages.first().text().value_or(QString()) + QStringLiteral("\n\n") + text);
        return messages;
    }
    messages.prepend(Message::system(text));
    return messages;
}

}  // namespace qd::tessary
