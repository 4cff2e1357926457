#include "models/api/rag_api.h"

#include "framework/config/endpoints.h"
#include "models/api/reply_shapes.h"

#include <cmath>

namespace qd::models {

using framework::AIStudioEndpoints;
using framework::Json;
using framework::PageResult;

namespace {

constexpr int kChunkPageSize = 20;

PageResult<DwdChunkJsonl> chunkPageOf(const Json& data) {
    return PageResult<DwdChunkJsonl>::fromJson(data);
}

QCoro::Task<> uploadBatches(std::shared_ptr<framework::DioClient> dio, qint64 datasetId,
                            QList<DatasetRow> records, RagApi::DoneCallback onDone,
                            RagApi::ProgressCallback onProgress) {
    const qsizetype batches =
        std::max<qsizetype>(1, (records.size() + RagApi::kBatchSize - 1) / RagApi::kBatchSize);
    QList<EmbeddingChunk> collected;
    framework::CallOptions options;
    options.receiveTimeout = RagApi::kUploadReceiveTimeout;
    for (qsizetype batch = 0; batch < batches; ++batch) {
        Json chunks = Json::array();
        for (const DatasetRow& row : records.mid(batch * RagApi::kBatchSize, RagApi::kBatchSize)) {
            chunks.push_back(row->toJson());
        }
        const Json body{{"datasetId", datasetId}, {"chunks", std::move(chunks)}};
        collected += co_await api_support::decodedBy<QList<EmbeddingChunk>>(
            dio, dio->post(AIStudioEndpoints::uploadChunkJsonl.url(), body, options),
            &api_support::recordOf<QList<EmbeddingChunk>>);
        if (onProgress) {
            onProgress(std::round(double(batch + 1) * 10000.0 / double(batches)) / 100.0);
        }
    }
    if (onDone) {
        onDone(collected);
    }
}

}  // namespace

QCoro::Task<PageResult<DwdChunkJsonl>> RagApi::queryChunkJsonlPage(int current, qint64 datasetId) {
    const Json body{{"current", current}, {"size", kChunkPageSize}, {"datasetId", datasetId}};
    return decoded<PageResult<DwdChunkJsonl>>(
        dio(), dio()->post(AIStudioEndpoints::queryChunkJsonlPage.url(), body), &chunkPageOf);
}

QCoro::Task<> RagApi::uploadChunkJsonl(qint64 datasetId, QList<DatasetRow> records, DoneCallback onDone,
                                       ProgressCallback onProgress) {
    return uploadBatches(dio(), datasetId, std::move(records), std::move(onDone), std::move(onProgress));
}

}  // namespace qd::models
