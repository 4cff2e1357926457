#pragma once

#include "framework/data/api/base_api.h"
#include "framework/models/embedding/id_embedding.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::framework {

// Text embeddings computed by the backend.
class EmbeddingApi : public BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The vector of `text`; every element must be a JSON real (an integer element fails the read).
    QCoro::Task<QList<double>> queryEmbedding(QString text);
    // The stored embeddings of one item, in the reply's order.
    QCoro::Task<QList<IdEmbedding>> queryIdEmbeddings(int type, qint64 dataId);
};

}  // namespace qd::framework
