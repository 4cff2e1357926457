#include "framework/core/errors.h"
#include "models/dataset/alpaca_json.h"
#include "models/dataset/embedding_chunk.h"
#include "models/dataset/openai_json.h"
#include "models/dataset/pre_train_text_json.h"
#include "models/dataset/sharegpt_json.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

DatasetRow row(int format, const char* json) {
    return DatasetMessage::fromJson(format, Json::parse(json));
}

// "user:Q1|assistant:A1" for compact comparisons.
QString messagesText(const DatasetRow& r) {
    QStringList parts;
    for (const auto& m : *static_cast<const OpenAIJson&>(*r).messages) {
        EXPECT_TRUE(m.reason.isEmpty() && m.mark.isEmpty());
        parts << m.role + u':' + m.content;
    }
    return parts.join(u'|');
}

const AlpacaJson& alpaca(const DatasetRow& r) {
    EXPECT_EQ(r->type(), DatasetFormat::alpaca);
    return static_cast<const AlpacaJson&>(*r);
}

TEST(DatasetConvert, ConvertibleTable) {
    const struct {
        int from;
        const char* json;
        std::vector<int> targets;
    } cases[] = {
        {0, R"({"content": "x"})", {1}},
        {1, R"({"text": "x"})", {30}},
        {10, "{}", {11, 12, 30}},
        {11, "{}", {10}},
        {12, R"({"conversations": []})", {10}},
        {21, R"({"conversations": []})", {}},
        {30,
         R"({"id": 1, "twinId": 0, "product": 0, "merchant": "", "code": "", "status": 1, "source": "", "input": "", "output": ""})",
         {}},
    };
    for (const auto& c : cases) {
        const DatasetRow r = row(c.from, c.json);
        for (int to : {0, 1, 10, 11, 12, 13, 14, 20, 21, 30}) {
            const bool expected = std::find(c.targets.begin(), c.targets.end(), to) != c.targets.end();
            EXPECT_EQ(r->convertible(to), expected) << c.from << " -> " << to;
            if (!expected) {
                EXPECT_EQ(r->convert(to).get(), r.get()) << "an unsupported pair gives the row itself";
            }
        }
    }
    const DatasetRow text = row(0, R"({"content": "x"})");
    EXPECT_TRUE(*text->convert(1) == *text) << "text rows are chunked by the console, not converted";
}

TEST(DatasetConvert, OpenAIToAlpaca) {
    const DatasetRow fullRow =
        row(10, R"({"messages": [{"role": "system", "content": "S"}, {"role": "user", "content": "Q1"},
        {"role": "assistant", "content": "A1"}, {"role": "user", "content": "Q2"}, {"role": "assistant", "content": "A2"}]})")
            ->convert(11);
    const auto& full = alpaca(fullRow);
    EXPECT_EQ(full.system, QStringLiteral("S"));
    EXPECT_EQ(full.history, (QList<QList<QString>>{{"Q1", "A1"}}));
    EXPECT_EQ(full.instruction, QStringLiteral("Q2"));
    EXPECT_EQ(full.output, QStringLiteral("A2"));
    EXPECT_EQ(full.input, QString());

    const DatasetRow unansweredRow = row(10, R"({"messages": [{"role": "user", "content": "Q1"},
        {"role": "assistant", "content": "A1"}, {"role": "user", "content": "Q2"}]})")
                                         ->convert(11);
    const auto& unanswered = alpaca(unansweredRow);
    EXPECT_EQ(unanswered.instruction, QStringLiteral("Q1"));
    EXPECT_EQ(unanswered.output, QStringLiteral("A1"));
    EXPECT_TRUE(unanswered.history->isEmpty());

    const DatasetRow systemOnlyRow =
        row(10, R"({"messages": [{"role": "system", "content": "S"}]})")->convert(11);
    const auto& systemOnly = alpaca(systemOnlyRow);
    EXPECT_EQ(systemOnly.system, QStringLiteral("S"));
    EXPECT_EQ(systemOnly.instruction, QString());
    EXPECT_EQ(systemOnly.output, QString());

    const DatasetRow noneRow = row(10, "{}")->convert(11);
    const auto& none = alpaca(noneRow);
    EXPECT_EQ(none.system, QString());
    EXPECT_TRUE(none.history && none.history->isEmpty());

    EXPECT_THROW(row(10, R"({"messages": [{"role": "assistant", "content": "A"}]})")->convert(11),
                 framework::Error);
}

TEST(DatasetConvert, SeveralUserTextsInOneTurnSurviveBothWays) {
    const DatasetRow source =
        row(10, R"({"messages": [{"role": "user", "content": "U1"}, {"role": "user", "content": "U2"},
        {"role": "assistant", "content": "A1"}, {"role": "user", "content": "U3"}, {"role": "user", "content": "U4"},
        {"role": "assistant", "content": "A2"}]})");
    EXPECT_EQ(static_cast<const OpenAIJson&>(*source).toHistories(),
              (QList<QList<QString>>{{"U1", "U2", "A1"}, {"U3", "U4", "A2"}}));
    const DatasetRow converted = source->convert(11);
    const auto& pair = alpaca(converted);
    EXPECT_EQ(pair.history, (QList<QList<QString>>{{"U1\nU2", "A1"}}));
    EXPECT_EQ(pair.instruction, QStringLiteral("U3\nU4"));
    EXPECT_EQ(pair.output, QStringLiteral("A2"));
    EXPECT_EQ(messagesText(converted->convert(10)),
              QStringLiteral("system:|user:U1\nU2|assistant:A1|user:U3\nU4|assistant:A2"));

    const DatasetRow longTurn =
        row(11, R"({"instruction": "I", "output": "O", "history": [["a", "b", "c"]]})");
    EXPECT_EQ(messagesText(longTurn->convert(10)),
              QStringLiteral("user:a\nb|assistant:c|user:I|assistant:O"));
}

TEST(DatasetConvert, OpenAIToSharegptAndChunk) {
    const DatasetRow source =
        row(10, R"({"messages": [{"role": "system", "content": "S1"}, {"role": "user", "content": "Q"},
        {"role": "system", "content": "S2"}, {"role": "assistant", "content": "A"}, {"role": "tool", "content": "T"}]})");
    const DatasetRow sharegptRow = source->convert(12);
    const auto& sharegpt = static_cast<const SharegptJson&>(*sharegptRow);
    EXPECT_EQ(sharegpt.system, QStringLiteral("S2"));
    EXPECT_EQ(sharegpt.conversations,
              (QList<SharegptConversation>{{"human", "Q"}, {"gpt", "A"}, {"gpt", "T"}}));
    EXPECT_FALSE(sharegpt.tools);
    EXPECT_FALSE(static_cast<const SharegptJson&>(*row(10, "{}")->convert(12)).system);

    const DatasetRow chunkRow = source->convert(30);
    const auto& chunk = static_cast<const EmbeddingChunk&>(*chunkRow);
    EXPECT_EQ(chunk.input, QStringLiteral("Q"));
    EXPECT_EQ(chunk.output, QStringLiteral("A"));
    EXPECT_EQ(chunk.status, 1);
    EXPECT_EQ(chunk.vector, QString());
    EXPECT_THROW(row(10, R"({"messages": [{"role": "user", "content": "Q"}]})")->convert(30),
                 framework::Error);
    EXPECT_THROW(row(10, "{}")->convert(30), framework::Error);
}

TEST(DatasetConvert, AlpacaAndSharegptToOpenAI) {
    EXPECT_EQ(messagesText(row(11, R"({"instruction": "I", "input": "N", "output": "O"})")->convert(10)),
              QStringLiteral("user:IN|assistant:O"));
    EXPECT_EQ(messagesText(
                  row(11, R"({"instruction": "I", "input": "", "output": "O", "system": ""})")->convert(10)),
              QStringLiteral("system:|user:I|assistant:O"));
    EXPECT_EQ(
        messagesText(row(11, R"({"instruction": "I", "output": "O", "history": [["q", "a"]]})")->convert(10)),
        QStringLiteral("user:q|assistant:a|user:I|assistant:O"));
    EXPECT_THROW(row(11, R"({"instruction": "I"})")->convert(10), framework::Error);
    EXPECT_THROW(row(11, R"({"instruction": "I", "output": "O", "history": [["q"]]})")->convert(10),
                 framework::Error);

    const DatasetRow sharegpt = row(12, R"({"conversations": [{"from": "human", "value": "h"},
        {"from": "gpt", "value": "g"}, {"from": "observation", "value": "o"}], "system": "", "tools": "t"})");
    const DatasetRow openAI = sharegpt->convert(10);
    EXPECT_EQ(messagesText(openAI), QStringLiteral("system:|user:h|assistant:g|assistant:o"));
    EXPECT_TRUE(static_cast<const OpenAIJson&>(*openAI).rows.isEmpty());
}

TEST(DatasetConvert, PreTrainTextToChunk) {
    const DatasetRow chunkRow = row(1, R"({"text": null})")->convert(30);
    const auto& chunk = static_cast<const EmbeddingChunk&>(*chunkRow);
    EXPECT_EQ(chunk.input, QString());
    EXPECT_EQ(chunk.status, 1);
    EXPECT_EQ(chunk.id, 0);
    const DatasetRow withTextRow = row(1, R"({"text": "段落"})")->convert(30);
    const auto& withText = static_cast<const EmbeddingChunk&>(*withTextRow);
    EXPECT_EQ(withText.input, QStringLiteral("段落"));
    EXPECT_EQ(withText.output, QString());
}

}  // namespace
}  // namespace qd::models
