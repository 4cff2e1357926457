#include "models/dataset/pre_train_text_json.h"

#include "models/dataset/embedding_chunk.h"

namespace qd::models {

using framework::field;

const framework::RecordSchema<PreTrainTextJson>& PreTrainTextJson::schema() {
    static const framework::RecordSchema<PreTrainTextJson> s{
        field("text", &PreTrainTextJson::text),
    };
    return s;
}

framework::Json PreTrainTextJson::toJson() const {
    return schema().write(*this);
}

bool PreTrainTextJson::contains(const DatasetKeywords& keywords) const {
    return keywords.anyIn(text);
}

bool PreTrainTextJson::filter(const QString& field, qint64 min, qint64 max) const {
    return field == u"text" && text && text->size() >= min && text->size() <= max;
}

std::size_t PreTrainTextJson::hash() const {
    return datasetHash(text, std::size_t(type()));
}

bool PreTrainTextJson::equals(const DatasetMessage& other) const {
    return text == static_cast<const PreTrainTextJson&>(other).text;
}

void PreTrainTextJson::cleanMatching(const DatasetKeywords& keywords, bool, bool, bool) {
    if (text) {
        text = removeKeywordWords(*text, keywords);
    }
}

DatasetRow PreTrainTextJson::convertTo(int) const {
    return std::make_shared<EmbeddingChunk>(0, text.value_or(QString()), QString(), QString(), 0, 0,
                                            QString());
}

}  // namespace qd::models
