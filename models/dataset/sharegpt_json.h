#pragma once

#include "framework/core/record.h"
#include "models/dataset/dataset_message.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One turn of a ShareGPT conversation; this system writes "human" and "gpt" as speakers.
struct SharegptConversation {
    QString from;
    QString value;

    static const framework::RecordSchema<SharegptConversation>& schema();
    friend bool operator==(const SharegptConversation&, const SharegptConversation&) = default;
};

std::size_t datasetHash(const SharegptConversation& turn, std::size_t seed);

// A conversation row (format 12).
class SharegptJson final : public DatasetMessage {
public:
    SharegptJson() : DatasetMessage(DatasetFormat::sharegpt) {}

    QList<SharegptConversation> conversations;
    std::optional<QString> system;
    std::optional<QString> tools;

    static const framework::RecordSchema<SharegptJson>& schema();
    framework::Json toJson() const override;
    using DatasetMessage::contains;
    bool contains(const DatasetKeywords& keywords) const override;
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    std::size_t hash() const override;

protected:
    bool equals(const DatasetMessage& other) const override;
    DatasetRow convertTo(int to) const override;
    DatasetRow clone() const override { return std::make_shared<SharegptJson>(*this); }
};

}  // namespace qd::models
