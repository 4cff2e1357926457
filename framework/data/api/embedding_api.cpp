#include "framework/data/api/embedding_api.h"

#include "framework/config/endpoints.h"
#include "framework/core/json_path.h"

namespace qd::framework {

namespace {

QList<double> readVector(const Json& data) {
    const JsonPath root;
    if (!data.is_array()) {
        root.failType("an array", data);
    }
    QList<double> vector;
    vector.reserve(qsizetype(data.size()));
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (!data[i].is_number_float()) {
            JsonPath(root, i).failType("a real number", data[i]);
        }
        vector.append(data[i].get<double>());
    }
    return vector;
}

QList<IdEmbedding> readIdEmbeddings(const Json& data) {
    return listFromJson<IdEmbedding>(data);
}

}  // namespace

QCoro::Task<QList<double>> EmbeddingApi::queryEmbedding(QString text) {
    const Json body = {{"input", toJson(text)}};
    return decoded<QList<double>>(dio(), dio()->post(Endpoints::queryEmbedding.url(), body), &readVector);
}

QCoro::Task<QList<IdEmbedding>> EmbeddingApi::queryIdEmbeddings(int type, qint64 dataId) {
    const Json body = {{"type", type}, {"dataId", dataId}};
    return decoded<QList<IdEmbedding>>(dio(), dio()->post(Endpoints::queryIdEmbeddings.url(), body),
                                       &readIdEmbeddings);
}

}  // namespace qd::framework
