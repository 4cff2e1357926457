#include "framework/data/local/embedding_provider.h"

namespace qd::framework {

EmbeddingProvider::EmbeddingProvider()
    : LocalSqliteStore(QStringLiteral("embedding.db"),
                       "CREATE TABLE IF NOT EXISTS embedding_v1 ("
                       "id INTEGER NOT NULL, "
                       "type INTEGER NOT NULL, "
                       "dataId INTEGER NOT NULL, "
                       "embedding TEXT NOT NULL)") {}

QCoro::Task<> EmbeddingProvider::open() {
    co_await openStore();
}

QList<Embedding> EmbeddingProvider::queryEmbeddings(int type, qint64 dataId) {
    QList<Embedding> items;
    const auto rows = database().query(
        "SELECT * FROM embedding_v1 WHERE type = ? AND dataId = ? ORDER BY rowid", type, dataId);
    for (const auto& row : rows) {
        items.append(Embedding::fromRow(row));
    }
    return items;
}

void EmbeddingProvider::insertEmbedding(qint64 id, int type, qint64 dataId, const QString& vectorJson) {
    database().execute("INSERT INTO embedding_v1 (id, type, dataId, embedding) VALUES (?, ?, ?, ?)", id, type,
                       dataId, vectorJson);
}

}  // namespace qd::framework
