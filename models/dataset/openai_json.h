#pragma once

#include "framework/core/record.h"
#include "framework/models/chat/prompt_item_data.h"
#include "models/dataset/dataset_message.h"
#include "models/dataset/word_freq.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// A chat-format row (format 10): OpenAI messages plus two word lists that are only carried along.
class OpenAIJson final : public DatasetMessage {
public:
    OpenAIJson() : DatasetMessage(DatasetFormat::openAI) {}

    std::optional<QList<framework::PromptItemData>> messages;
    WordFreqMap rows;
    WordFreqMap roles;

    static const framework::RecordSchema<OpenAIJson>& schema();
    framework::Json toJson() const override;
    using DatasetMessage::contains;
    // Some message with a non-empty content holds every word.
    bool contains(const DatasetKeywords& keywords) const override;
    // `field` is a role: some message of exactly that role has a content length in range.
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    std::size_t hash() const override;

    // User and assistant contents grouped into turns, each closed by an answer: the user texts
    // since the previous answer, then the answer. System and other roles are skipped; user texts
    // after the last answer are dropped.
    QList<QList<QString>> toHistories() const;

    static framework::PromptItemData message(const QString& role, const QString& content);

protected:
    bool equals(const DatasetMessage& other) const override;
    void cleanMatching(const DatasetKeywords& keywords, bool cleanRowAll, bool cleanRowWord,
                       bool cleanSentence) override;
    DatasetRow convertTo(int to) const override;
    DatasetRow clone() const override { return std::make_shared<OpenAIJson>(*this); }

private:
    DatasetRow toAlpaca() const;
    DatasetRow toSharegpt() const;
    DatasetRow toChunk() const;
};

// A turn's user texts in one text: several user messages before one answer are joined by a line
// break, so that no conversion drops any of them.
QString joinUserTexts(const QList<QString>& turn);

}  // namespace qd::models
