#pragma once

#include "framework/core/record.h"
#include "models/dataset/dataset_message.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// An instruction pair (format 11) with earlier turns in `history` (each a user text and an answer).
class AlpacaJson final : public DatasetMessage {
public:
    AlpacaJson() : DatasetMessage(DatasetFormat::alpaca) {}

    std::optional<QString> instruction;
    std::optional<QString> input;
    std::optional<QString> output;
    std::optional<QString> system;
    std::optional<QList<QList<QString>>> history;

    static const framework::RecordSchema<AlpacaJson>& schema();
    framework::Json toJson() const override;
    using DatasetMessage::contains;
    bool contains(const DatasetKeywords& keywords) const override;
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    std::size_t hash() const override;

protected:
    bool equals(const DatasetMessage& other) const override;
    DatasetRow convertTo(int to) const override;
    DatasetRow clone() const override { return std::make_shared<AlpacaJson>(*this); }
};

}  // namespace qd::models
