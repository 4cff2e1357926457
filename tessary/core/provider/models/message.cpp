#include "tessary/core/provider/models/message.h"

#include <QStringList>

namespace qd::tessary {

ContentType contentTypeOf(const ContentPart& part) {
    return std::visit([](const auto& p) { return std::decay_t<decltype(p)>::type; }, part);
}

QString toString(const ContentPart& part) {
    return std::visit([](const auto& p) { return p.toString(); }, part);
}

std::size_t qHash(const ContentPart& value, std::size_t seed) {
    return std::visit([seed](const auto& p) { return qHash(p, seed); }, value);
}

Message Message::text(const QString& text) {
    Message message;
    message.role = MessageRole::user;
    message.content = {TextContent{text}};
    return message;
}

Message Message::system(const QString& text) {
    Message message;
    message.role = MessageRole::system;
    message.content = {TextContent{text}};
    return message;
}

std::optional<QString> Message::text() const {
    QStringList texts;
    for (const ContentPart& part : content) {
        if (const auto* t = std::get_if<TextContent>(&part); t && !t->text.isEmpty()) {
            texts.append(t->text);
        }
    }
    if (texts.isEmpty()) {
        return std::nullopt;
    }
    return texts.join(u'\n');
}

}  // namespace qd::tessary

namespace qd::framework {

void JsonCodec<qd::tessary::ContentPart>::read(const Json&, qd::tessary::ContentPart&, const JsonPath& path) {
    path.fail(QStringLiteral("cannot be read"));
}

Json JsonCodec<qd::tessary::ContentPart>::write(const qd::tessary::ContentPart& part) {
    return std::visit([](const auto& p) { return toJson(p); }, part);
}

}  // namespace qd::framework
