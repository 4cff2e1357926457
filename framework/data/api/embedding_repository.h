#pragma once

#include "framework/data/api/embedding_api.h"

#include <memory>

namespace qd::framework {

// The local embedding store's way to the backend's embeddings; failures pass on unchanged.
class EmbeddingRepository {
public:
    explicit EmbeddingRepository(std::shared_ptr<EmbeddingApi> api);

    QCoro::Task<QList<double>> queryEmbedding(QString text);
    QCoro::Task<QList<IdEmbedding>> queryIdEmbeddings(int type, qint64 dataId);

private:
    std::shared_ptr<EmbeddingApi> api_;
};

}  // namespace qd::framework
