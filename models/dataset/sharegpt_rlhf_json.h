#pragma once

#include "framework/core/record.h"
#include "models/dataset/dataset_message.h"
#include "models/dataset/sharegpt_json.h"

#include <QList>

#include <optional>

namespace qd::models {

// A conversation with a preference pair (format 21); converts to nothing.
class SharegptRlhfJson final : public DatasetMessage {
public:
    SharegptRlhfJson() : DatasetMessage(DatasetFormat::sharegptRlhf) {}

    QList<SharegptConversation> conversations;
    std::optional<SharegptConversation> chosen;
    std::optional<SharegptConversation> rejected;

    static const framework::RecordSchema<SharegptRlhfJson>& schema();
    framework::Json toJson() const override;
    using DatasetMessage::contains;
    // Only the turns of `conversations` are searched.
    bool contains(const DatasetKeywords& keywords) const override;
    // `field` is a speaker: some turn from exactly that speaker has a value length in range.
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    std::size_t hash() const override;

protected:
    bool equals(const DatasetMessage& other) const override;
    DatasetRow clone() const override { return std::make_shared<SharegptRlhfJson>(*this); }
};

}  // namespace qd::models
