#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace qd::models {

class EmbeddingChunk;

// One stored line of a training or retrieval dataset.
struct DwdChunkJsonl {
    static constexpr int kEmbeddingChunkType = 30;

    qint64 id = 0;
    qint64 userId = 0;
    qint64 datasetId = 0;
    QString jsonl;  // one JSON document
    int type = 0;   // what the line holds; 30 an embedding chunk
    int status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    static const framework::RecordSchema<DwdChunkJsonl>& schema();

    // The embedding chunk of a line of type 30, decoded on the first call and kept (copies of
    // the record share it). Throws JsonError for another type or a line that is not a chunk;
    // then nothing is kept and a later call tries again.
    const EmbeddingChunk& message() const;

private:
    mutable std::shared_ptr<const EmbeddingChunk> message_;
};

}  // namespace qd::models
