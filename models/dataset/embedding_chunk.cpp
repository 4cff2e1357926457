#include "models/dataset/embedding_chunk.h"

#include "framework/config/config.h"

namespace qd::models {

using framework::field;
using framework::Required;

EmbeddingChunk::EmbeddingChunk()
    : DatasetMessage(DatasetFormat::embeddingChunk), merchant(framework::Config::merchant) {}

EmbeddingChunk::EmbeddingChunk(qint64 id, QString input, QString output, QString source, qint64 tableId,
                               int tableType, std::optional<QString> vector, QString prop, int score)
    : EmbeddingChunk() {
    this->id = id;
    this->input = std::move(input);
    this->output = std::move(output);
    this->source = std::move(source);
    this->tableId = tableId;
    this->tableType = tableType;
    this->vector = std::move(vector);
    this->prop = std::move(prop);
    this->score = score;
}

int EmbeddingChunk::vectorLength() const {
    if (!vector || vector->isEmpty()) {
        return 0;
    }
    return int(vector->count(u',')) + 1;
}

const framework::RecordSchema<EmbeddingChunk>& EmbeddingChunk::schema() {
    using R = EmbeddingChunk;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),           field("twinId", &R::twinId, Required),
        field("product", &R::product, Required), field("merchant", &R::merchant, Required),
        field("code", &R::code, Required),       field("prop", &R::prop),
        field("status", &R::status, Required),   field("score", &R::score),
        field("tableId", &R::tableId),           field("tableType", &R::tableType),
        field("source", &R::source, Required),   field("input", &R::input, Required),
        field("output", &R::output, Required),   field("vector", &R::vector),
    };
    return s;
}

framework::Json EmbeddingChunk::toJson() const {
    return schema().write(*this);
}

bool EmbeddingChunk::contains(const DatasetKeywords& keywords) const {
    return keywords.anyIn(QStringView(input)) || keywords.anyIn(QStringView(output)) ||
           keywords.anyIn(QStringView(source)) || keywords.anyIn(QStringView(code)) ||
           keywords.anyIn(QStringView(merchant));
}

bool EmbeddingChunk::filter(const QString& field, qint64 min, qint64 max) const {
    const QString* text = field == u"input" ? &input : field == u"output" ? &output : nullptr;
    return text && text->size() >= min && text->size() <= max;
}

std::size_t EmbeddingChunk::hash() const {
    std::size_t h = qHashMulti(std::size_t(type()), id, twinId, product, status, score, tableId, tableType);
    for (const QString* text : {&merchant, &code, &prop, &source, &input, &output}) {
        h = datasetHash(*text, h);
    }
    return datasetHash(vector, h);
}

bool EmbeddingChunk::equals(const DatasetMessage& other) const {
    const auto& o = static_cast<const EmbeddingChunk&>(other);
    return id == o.id && twinId == o.twinId && product == o.product && merchant == o.merchant &&
           code == o.code && prop == o.prop && status == o.status && score == o.score &&
           tableId == o.tableId && tableType == o.tableType && source == o.source && input == o.input &&
           output == o.output && vector == o.vector;
}

}  // namespace qd::models
