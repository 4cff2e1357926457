#pragma once

#include "framework/data/api/base_api.h"
#include "framework/models/paging/page_result.h"
#include "models/dataset/dataset_message.h"
#include "models/dataset/embedding_chunk.h"
#include "models/warehouse/dwd_chunk_jsonl.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace qd::models {

// The training-dataset console's retrieval data: pages of a dataset's chunk records, and the
// batched upload of its rows, which collects the embedding chunks the server makes of them.
class RagApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    static constexpr int kBatchSize = 10;
    // The server embeds a whole batch before it answers.
    static constexpr std::chrono::milliseconds kUploadReceiveTimeout{220'000};

    using DoneCallback = std::function<void(const QList<EmbeddingChunk>& chunks)>;
    // Percent of the batches sent, rounded to two decimals.
    using ProgressCallback = std::function<void(double percent)>;

    // 20 records a page.
    QCoro::Task<framework::PageResult<DwdChunkJsonl>> queryChunkJsonlPage(int current, qint64 datasetId);
    // Sends the rows in batches of ten, one after another (an empty list as one empty batch). After
    // each batch `onProgress`; after the last `onDone` with every chunk in order. A failing batch
    // ends the upload (recorded and rethrown); the batches before it stay sent.
    QCoro::Task<> uploadChunkJsonl(qint64 datasetId, QList<DatasetRow> records, DoneCallback onDone,
                                   ProgressCallback onProgress);
};

}  // namespace qd::models
