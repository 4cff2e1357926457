#pragma once

#include "framework/core/record.h"
#include "models/dataset/dataset_message.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// A retrieval chunk (format 30): a dataset row and the payload of the backend's chunk store.
class EmbeddingChunk final : public DatasetMessage {
public:
    // The defaults of a chunk built by the system; `merchant` is the installation's merchant.
    EmbeddingChunk();
    EmbeddingChunk(qint64 id, QString input, QString output, QString source, qint64 tableId, int tableType,
                   std::optional<QString> vector, QString prop = {}, int score = 0);

    qint64 id = 0;
    qint64 twinId = 0;
    int product = 0;
    QString merchant;
    QString code;
    QString prop;
    int status = 1;  // 1 enabled
    int score = 0;
    qint64 tableId = 0;
    int tableType = 0;
    QString source;
    QString input;
    QString output;
    std::optional<QString> vector;  // numbers separated by ","

    // The number of comma-separated values of `vector`; 0 when absent or empty.
    int vectorLength() const;

    static const framework::RecordSchema<EmbeddingChunk>& schema();
    framework::Json toJson() const override;
    using DatasetMessage::contains;
    bool contains(const DatasetKeywords& keywords) const override;
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    std::size_t hash() const override;

protected:
    bool equals(const DatasetMessage& other) const override;
    DatasetRow clone() const override { return std::make_shared<EmbeddingChunk>(*this); }
};

}  // namespace qd::models
