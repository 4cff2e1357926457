#pragma once

#include "framework/data/local/embedding.h"
#include "framework/data/local/local_sqlite_store.h"

#include <QList>

namespace qd::framework {

// The embedding cache of the chat embedding store: "embedding.db", table embedding_v1.
class EmbeddingProvider final : public LocalSqliteStore {
public:
    EmbeddingProvider();

    QCoro::Task<> open();

    // All rows of that type and data set, in the order they were inserted.
    QList<Embedding> queryEmbeddings(int type, qint64 dataId);
    void insertEmbedding(qint64 id, int type, qint64 dataId, const QString& vectorJson);
};

}  // namespace qd::framework
