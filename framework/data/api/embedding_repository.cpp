#include "framework/data/api/embedding_repository.h"

namespace qd::framework {

EmbeddingRepository::EmbeddingRepository(std::shared_ptr<EmbeddingApi> api) : api_(std::move(api)) {}

QCoro::Task<QList<double>> EmbeddingRepository::queryEmbedding(QString text) {
    return api_->queryEmbedding(std::move(text));
}

QCoro::Task<QList<IdEmbedding>> EmbeddingRepository::queryIdEmbeddings(int type, qint64 dataId) {
    return api_->queryIdEmbeddings(type, dataId);
}

}  // namespace qd::framework
