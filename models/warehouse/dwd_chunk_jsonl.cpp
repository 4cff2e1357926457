#include "models/warehouse/dwd_chunk_jsonl.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "models/dataset/embedding_chunk.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdChunkJsonl>& DwdChunkJsonl::schema() {
    using R = DwdChunkJsonl;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("userId", &R::userId, Required),
        field("datasetId", &R::datasetId, Required),
        field("jsonl", &R::jsonl, Required),
        field("type", &R::type, Required),
        field("status", &R::status, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
    };
    return s;
}

const EmbeddingChunk& DwdChunkJsonl::message() const {
    if (message_) {
        return *message_;
    }
    if (type != kEmbeddingChunkType) {
        throw framework::JsonError(QStringLiteral("line of type %1 holds no chunk").arg(type),
                                   QStringLiteral("type"));
    }
    framework::JsonParseFailure failure;
    const framework::Json document = framework::parseJson(QByteArrayView(jsonl.toUtf8()), &failure);
    if (document.is_discarded()) {
        throw framework::JsonError(QStringLiteral("jsonl: ") + failure.describe(), QStringLiteral("jsonl"));
    }
    message_ = std::make_shared<const EmbeddingChunk>(framework::fromJson<EmbeddingChunk>(document));
    return *message_;
}

}  // namespace qd::models
