#include "models/dataset/sharegpt_json.h"

#include "models/dataset/openai_json.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<SharegptConversation>& SharegptConversation::schema() {
    static const framework::RecordSchema<SharegptConversation> s{
        field("from", &SharegptConversation::from, Required),
        field("value", &SharegptConversation::value, Required),
    };
    return s;
}

std::size_t datasetHash(const SharegptConversation& turn, std::size_t seed) {
    return qHashMulti(seed, turn.from, turn.value);
}

const framework::RecordSchema<SharegptJson>& SharegptJson::schema() {
    static const framework::RecordSchema<SharegptJson> s{
        field("conversations", &SharegptJson::conversations, Required),
        field("system", &SharegptJson::system),
        field("tools", &SharegptJson::tools),
    };
    return s;
}

framework::Json SharegptJson::toJson() const {
    return schema().write(*this);
}

bool SharegptJson::contains(const DatasetKeywords& keywords) const {
    for (const SharegptConversation& turn : conversations) {
        if (keywords.anyIn(QStringView(turn.value))) {
            return true;
        }
    }
    return keywords.anyIn(system) || keywords.anyIn(tools);
}

bool SharegptJson::filter(const QString& field, qint64 min, qint64 max) const {
    const std::optional<QString>* text = field == u"system" ? &system : field == u"tools" ? &tools : nullptr;
    return text && text->has_value() && (*text)->size() >= min && (*text)->size() <= max;
}

std::size_t SharegptJson::hash() const {
    std::size_t h = std::size_t(type());
    for (const SharegptConversation& turn : conversations) {
        h = datasetHash(turn, h);
    }
    return datasetHash(tools, datasetHash(system, h));
}

bool SharegptJson::equals(const DatasetMessage& other) const {
    const auto& o = static_cast<const SharegptJson&>(other);
    return conversations == o.conversations && system == o.system && tools == o.tools;
}

DatasetRow SharegptJson::convertTo(int) const {
    auto openAI = std::make_shared<OpenAIJson>();
    QList<framework::PromptItemData> messages;
    if (system) {
        messages.append(OpenAIJson::message(QStringLiteral("system"), *system));
    }
    for (const SharegptConversation& turn : conversations) {
        messages.append(OpenAIJson::message(
            turn.from == u"human" ? QStringLiteral("user") : QStringLiteral("assistant"), turn.value));
    }
    openAI->messages = std::move(messages);
    return openAI;
}

}  // namespace qd::models
