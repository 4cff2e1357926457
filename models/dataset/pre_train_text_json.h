#pragma once

#include "framework/core/record.h"
#include "models/dataset/dataset_message.h"

#include <optional>

namespace qd::models {

// A pre-training text row (format 1); converts to an embedding chunk.
class PreTrainTextJson final : public DatasetMessage {
public:
    PreTrainTextJson() : DatasetMessage(DatasetFormat::preTrainText) {}
    explicit PreTrainTextJson(std::optional<QString> text) : PreTrainTextJson() {
        this->text = std::move(text);
    }

    std::optional<QString> text;

    static const framework::RecordSchema<PreTrainTextJson>& schema();
    framework::Json toJson() const override;
    using DatasetMessage::contains;
    bool contains(const DatasetKeywords& keywords) const override;
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    std::size_t hash() const override;

protected:
    bool equals(const DatasetMessage& other) const override;
    void cleanMatching(const DatasetKeywords& keywords, bool cleanRowAll, bool cleanRowWord,
                       bool cleanSentence) override;
    DatasetRow convertTo(int to) const override;
    DatasetRow clone() const override { return std::make_shared<PreTrainTextJson>(*this); }
};

}  // namespace qd::models
