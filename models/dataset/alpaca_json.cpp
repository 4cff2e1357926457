#include "models/dataset/alpaca_json.h"

#include "framework/core/errors.h"
#include "models/dataset/openai_json.h"

namespace qd::models {

using framework::field;

namespace {

bool lengthInRange(const std::optional<QString>& text, qint64 min, qint64 max) {
    return text && text->size() >= min && text->size() <= max;
}

}  // namespace

const framework::RecordSchema<AlpacaJson>& AlpacaJson::schema() {
    static const framework::RecordSchema<AlpacaJson> s{
        field("instruction", &AlpacaJson::instruction), field("input", &AlpacaJson::input),
        field("output", &AlpacaJson::output),           field("system", &AlpacaJson::system),
        field("history", &AlpacaJson::history),
    };
    return s;
}

framework::Json AlpacaJson::toJson() const {
    return schema().write(*this);
}

bool AlpacaJson::contains(const DatasetKeywords& keywords) const {
    if (keywords.anyIn(instruction) || keywords.anyIn(output) || keywords.anyIn(input) ||
        keywords.anyIn(system)) {
        return true;
    }
    if (history) {
        for (const QList<QString>& turn : *history) {
            for (const QString& text : turn) {
                if (keywords.anyIn(QStringView(text))) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool AlpacaJson::filter(const QString& field, qint64 min, qint64 max) const {
    if (field == u"instruction") {
        return lengthInRange(instruction, min, max);
    }
    if (field == u"input") {
        return lengthInRange(input, min, max);
    }
    if (field == u"output") {
        return lengthInRange(output, min, max);
    }
    if (field == u"system") {
        return lengthInRange(system, min, max);
    }
    if (field == u"history") {
        if (!history) {
            return false;
        }
        return std::all_of(history->begin(), history->end(), [&](const QList<QString>& turn) {
            return turn.size() >= min && turn.size() <= max;
        });
    }
    return false;
}

std::size_t AlpacaJson::hash() const {
    std::size_t h = std::size_t(type());
    for (const auto* text : {&instruction, &input, &output, &system}) {
        h = datasetHash(*text, h);
    }
    if (history) {
        for (const QList<QString>& turn : *history) {
            h = qHashRange(turn.begin(), turn.end(), h);
        }
    }
    return h;
}

bool AlpacaJson::equals(const DatasetMessage& other) const {
    const auto& o = static_cast<const AlpacaJson&>(other);
    return instruction == o.instruction && input == o.input && output == o.output && system == o.system &&
           history == o.history;
}

DatasetRow AlpacaJson::convertTo(int) const {
    if (!instruction || !output) {
        throw framework::Error(QStringLiteral("An instruction pair needs an instruction and an output"));
    }
    auto openAI = std::make_shared<OpenAIJson>();
    QList<framework::PromptItemData> messages;
    if (system) {
        messages.append(OpenAIJson::message(QStringLiteral("system"), *system));
    }
    if (history) {
        for (const QList<QString>& turn : *history) {
            if (turn.size() < 2) {
                throw framework::Error(QStringLiteral("Every history turn needs a user text and an answer"));
            }
            // A turn with several user texts keeps all of them in one user message.
            messages.append(OpenAIJson::message(QStringLiteral("user"), joinUserTexts(turn)));
            messages.append(OpenAIJson::message(QStringLiteral("assistant"), turn.last()));
        }
    }
    const bool hasInput = input && !input->isEmpty();
    messages.append(
        OpenAIJson::message(QStringLiteral("user"), hasInput ? *instruction + *input : *instruction));
    messages.append(OpenAIJson::message(QStringLiteral("assistant"), *output));
    openAI->messages = std::move(messages);
    return openAI;
}

}  // namespace qd::models
