#pragma once

#include "framework/core/record.h"
#include "models/dataset/dataset_message.h"

#include <optional>

namespace qd::models {

// A plain text row (format 0).
class FileText final : public DatasetMessage {
public:
    FileText() : DatasetMessage(DatasetFormat::text) {}
    explicit FileText(std::optional<QString> content) : FileText() { this->content = std::move(content); }

    std::optional<QString> content;

    static const framework::RecordSchema<FileText>& schema();
    framework::Json toJson() const override;
    using DatasetMessage::contains;
    bool contains(const DatasetKeywords& keywords) const override;
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    std::size_t hash() const override;

protected:
    bool equals(const DatasetMessage& other) const override;
    void cleanMatching(const DatasetKeywords& keywords, bool cleanRowAll, bool cleanRowWord,
                       bool cleanSentence) override;
    DatasetRow clone() const override { return std::make_shared<FileText>(*this); }
};

}  // namespace qd::models
