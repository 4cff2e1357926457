#include "framework/core/errors.h"
#include "models/dataset/alpaca_json.h"
#include "models/dataset/embedding_chunk.h"
#include "models/dataset/file_text.h"
#include "models/dataset/openai_json.h"
#include "models/dataset/pre_train_text_json.h"
#include "models/dataset/sharegpt_json.h"
#include "models/dataset/sharegpt_rlhf_json.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

DatasetRow row(int format, const char* json) {
    return DatasetMessage::fromJson(format, Json::parse(json));
}

template <class R>
const R& as(const DatasetRow& r) {
    return static_cast<const R&>(*r);
}

Json chunkJson() {
    return Json::parse(R"({"id": 7.9, "twinId": 1, "product": 2, "merchant": "m", "code": "c", "status": 1,
                           "source": "s", "input": "问", "output": "答", "vector": "0.1,0.2,0.3"})");
}

TEST(DatasetFormat, NamesAndUnknownCodes) {
    EXPECT_EQ(DatasetFormat::name(0), QStringLiteral("文本"));
    EXPECT_EQ(DatasetFormat::name(13), QStringLiteral("KTO"));
    EXPECT_EQ(DatasetFormat::name(21), QStringLiteral("rlhf-ShareGPT"));
    EXPECT_EQ(DatasetFormat::name(30), QStringLiteral("RAG-Chunk"));
    EXPECT_EQ(DatasetFormat::name(2), QStringLiteral("未知"));
    EXPECT_THROW(DatasetMessage::fromJson(DatasetFormat::kto, Json::object()), framework::JsonError);
}

TEST(DatasetRecords, WriteEveryKeyWithNullsAndReadBack) {
    const struct {
        int format;
        const char* json;
        std::vector<std::string> keys;
    } cases[] = {
        {0, R"({"content": null})", {"content"}},
        {1, R"({"text": "t"})", {"text"}},
        {10,
         R"({"messages": [{"role": "user", "content": "q"}], "rows": {"r": [{"word": "w", "freq": 2.7}]}})",
         {"messages", "rows", "roles"}},
        {11,
         R"({"instruction": "i", "history": [["a", "b"]]})",
         {"instruction", "input", "output", "system", "history"}},
        {12,
         R"({"conversations": [{"from": "human", "value": "v"}], "tools": "t"})",
         {"conversations", "system", "tools"}},
        {21,
         R"({"conversations": [], "chosen": {"from": "gpt", "value": "c"}})",
         {"conversations", "chosen", "rejected"}},
    };
    for (const auto& c : cases) {
        const DatasetRow read = row(c.format, c.json);
        const Json written = read->toJson();
        EXPECT_EQ(test::keysOf(written), c.keys) << c.json;
        EXPECT_TRUE(*DatasetMessage::fromJson(c.format, written) == *read) << c.json;
    }
    const DatasetRow openAI = row(10, R"({"messages": [{"role": "user", "content": "q"}]})");
    EXPECT_EQ(openAI->toJson()["messages"][0],
              Json::parse(R"({"role": "user", "content": "q", "reason": "", "mark": ""})"));
    EXPECT_EQ(row(10, R"({"rows": {"r": [{"word": "w", "freq": 2.7}]}})")->toJson()["rows"]["r"][0]["freq"],
              2);
    EXPECT_EQ(row(11, "{}")->toJson()["history"], Json());
}

TEST(DatasetRecords, ReadersAreStrictAboutKinds) {
    const struct {
        int format;
        const char* json;
        const char* key;
    } cases[] = {
        {0, R"({"content": 5})", "content"},
        {10, R"({"messages": [{"role": "user"}]})", "messages[0].content"},
        {10, R"({"rows": {"r": [{"word": "w", "freq": "2"}]}})", "rows.r[0].freq"},
        {11, R"({"history": [["a", 1]]})", "history[0][1]"},
        {12, R"({"system": "s"})", "conversations"},
        {12, R"({"conversations": [{"from": "human"}]})", "conversations[0].value"},
        {21, R"({"conversations": [], "chosen": "c"})", "chosen"},
        {30,
         R"({"id": 1, "product": 0, "merchant": "m", "code": "c", "status": 1, "source": "", "input": "", "output": ""})",
         "twinId"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::failedKey([&] { row(c.format, c.json); }), QString::fromLatin1(c.key)) << c.json;
    }
}

TEST(EmbeddingChunk, ReadsOptionalFieldsAndCountsVectorValues) {
    Json json = chunkJson();
    const DatasetRow chunk = DatasetMessage::fromJson(30, json);
    const auto& c = as<EmbeddingChunk>(chunk);
    EXPECT_EQ(c.id, 7);
    EXPECT_EQ(c.score, 0);
    EXPECT_EQ(c.prop, QString());
    EXPECT_EQ(c.vectorLength(), 3);
    EXPECT_EQ(
        test::keysOf(c.toJson()),
        (std::vector<std::string>{"id", "twinId", "product", "merchant", "code", "prop", "status", "score",
                                  "tableId", "tableType", "source", "input", "output", "vector"}));
    json.erase("vector");
    EXPECT_EQ(as<EmbeddingChunk>(DatasetMessage::fromJson(30, json)).vectorLength(), 0);
    json["vector"] = "";
    EXPECT_EQ(as<EmbeddingChunk>(DatasetMessage::fromJson(30, json)).vectorLength(), 0);
    const EmbeddingChunk built(1, "i", "o", "s", 2, 3, QString());
    EXPECT_EQ(built.status, 1);
    EXPECT_EQ(built.twinId, 0);
}

TEST(DatasetRecords, EqualityFollowsClassAndFields) {
    EXPECT_TRUE(*row(0, R"({"content": "a"})") == *row(0, R"({"content": "a"})"));
    EXPECT_FALSE(*row(0, R"({"content": "a"})") == *row(1, R"({"text": "a"})"));
    EXPECT_FALSE(*row(0, R"({"content": "a"})") == *row(0, R"({"content": null})"));
    EXPECT_EQ(row(11, R"({"instruction": "i"})")->hash(), row(11, R"({"instruction": "i"})")->hash());
    Json other = chunkJson();
    other["score"] = 4;
    EXPECT_FALSE(*DatasetMessage::fromJson(30, chunkJson()) == *DatasetMessage::fromJson(30, other));
}

TEST(DatasetSearch, KeywordTable) {
    const struct {
        const char* name;
        int format;
        const char* json;
        const char* keywords;
        bool expected;
    } cases[] = {
        {"null content never matches", 0, R"({"content": null})", "", false},
        {"any word of a text", 0, R"({"content": "头痛三天"})", "发热 头痛", true},
        {"case is exact", 1, R"({"text": "Fever"})", "fever", false},
        {"two blanks give an empty word", 1, R"({"text": "abc"})", "x  y", true},
        {"leading blank gives an empty word", 12, R"({"conversations": []})", " x", false},
        {"openai needs all words in one message", 10,
         R"({"messages": [{"role": "user", "content": "甲"}, {"role": "assistant", "content": "乙"}]})",
         "甲 乙", false},
        {"openai all words in one message", 10, R"({"messages": [{"role": "user", "content": "甲乙"}]})",
         "甲 乙", true},
        {"openai skips empty contents", 10, R"({"messages": [{"role": "user", "content": ""}]})", "", false},
        {"openai without messages", 10, "{}", "", false},
        {"alpaca one word in input", 11, R"({"input": "甲"})", "甲 乙", true},
        {"alpaca history", 11, R"({"history": [["x", "乙"]]})", "乙", true},
        {"sharegpt tools", 12, R"({"conversations": [], "tools": "工具"})", "工具", true},
        {"rlhf ignores the pair", 21, R"({"conversations": [], "chosen": {"from": "gpt", "value": "甲"}})",
         "甲", false},
        {"chunk merchant", 30,
         R"({"id": 1, "twinId": 0, "product": 0, "merchant": "商户", "code": "", "status": 1, "source": "", "input": "", "output": ""})",
         "商户", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(row(c.format, c.json)->contains(QString::fromUtf8(c.keywords)), c.expected) << c.name;
    }
}

TEST(DatasetSearch, RowsContainingGivesEveryMatchInOrderAcrossThreads) {
    for (const int count : {5, 20000}) {
        QList<DatasetRow> rows;
        QList<qsizetype> expected;
        for (int i = 0; i < count; ++i) {
            const bool match = i % 7 == 3 || i == count - 1;
            auto messages = QList<framework::PromptItemData>{
                OpenAIJson::message(QStringLiteral("user"), QStringLiteral("第%1行").arg(i)),
                OpenAIJson::message(QStringLiteral("assistant"),
                                    match ? QStringLiteral("伴有心悸") : QString())};
            auto row = std::make_shared<OpenAIJson>();
            row->messages = std::move(messages);
            rows << row;
            if (match) {
                expected << i;
            }
        }
        EXPECT_EQ(rowsContaining(rows, DatasetKeywords(QStringLiteral("心悸"))), expected) << count;
        EXPECT_TRUE(rowsContaining(rows, DatasetKeywords(QStringLiteral("胸痛"))).isEmpty());
    }
}

TEST(DatasetFilter, LengthTable) {
    const struct {
        const char* name;
        int format;
        const char* json;
        const char* field;
        qint64 min, max;
        bool expected;
    } cases[] = {
        {"null content fails", 0, R"({"content": null})", "content", 0, 10, false},
        {"bounds inclusive", 0, R"({"content": "abc"})", "content", 3, 3, true},
        {"utf-16 units", 1, R"({"text": "😀"})", "text", 2, 2, true},
        {"unknown field", 1, R"({"text": "a"})", "content", 0, 9, false},
        {"history all turns", 11, R"({"history": [["a", "b"], ["c", "d"]]})", "history", 2, 2, true},
        {"empty history passes", 11, R"({"history": []})", "history", 2, 2, true},
        {"absent history fails", 11, "{}", "history", 2, 2, false},
        {"a short turn fails", 11, R"({"history": [["a", "b"], ["c"]]})", "history", 2, 2, false},
        {"openai role", 10, R"({"messages": [{"role": "user", "content": "12345"}]})", "user", 1, 10, true},
        {"openai other role", 10, R"({"messages": [{"role": "user", "content": "12345"}]})", "assistant", 1,
         10, false},
        {"rlhf speaker", 21, R"({"conversations": [{"from": "gpt", "value": "ab"}]})", "gpt", 2, 3, true},
        {"sharegpt absent system", 12, R"({"conversations": []})", "system", 0, 9, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(row(c.format, c.json)->filter(QString::fromUtf8(c.field), c.min, c.max), c.expected)
            << c.name;
    }
}

QString contentOf(const DatasetRow& r, int index) {
    return (*as<OpenAIJson>(r).messages)[index].content;
}

TEST(DatasetClean, OpenAISentencesRowsAndWords) {
    const DatasetRow bySentence = row(10, R"({"messages": [{"role": "user", "content": "一。二。"},
                                             {"role": "assistant", "content": "含关键词。尾句"}]})");
    bySentence->clean(QStringLiteral("关键词"), false, false, true);
    EXPECT_EQ(contentOf(bySentence, 0), QStringLiteral("一。二。。"));
    EXPECT_EQ(contentOf(bySentence, 1), QStringLiteral("尾句。"));

    const DatasetRow byRow = row(10, R"({"messages": [{"role": "user", "content": "有词行\n第二行"}]})");
    byRow->clean(QStringLiteral("词"), true, false, false);
    EXPECT_EQ(contentOf(byRow, 0), QStringLiteral("第二行\n"));

    const DatasetRow byWholeRow = row(10, R"({"messages": [{"role": "user", "content": "词\n词 其他"}]})");
    byWholeRow->clean(QStringLiteral("词"), false, true, false);
    EXPECT_EQ(contentOf(byWholeRow, 0), QStringLiteral("词 其他\n"));

    const DatasetRow byWord = row(10, R"({"messages": [{"role": "user", "content": "甲乙甲丙"}]})");
    byWord->clean(QStringLiteral("甲 丁"), false, false, false);
    EXPECT_EQ(contentOf(byWord, 0), QStringLiteral("甲乙甲丙")) << "no message holds both words";
    byWord->clean(QStringLiteral("甲"), false, false, false);
    EXPECT_EQ(contentOf(byWord, 0), QStringLiteral("乙丙"));
}

TEST(DatasetClean, TextsLoseExactWordsOnlyAndOtherFormatsStay) {
    const DatasetRow text = row(1, R"({"text": "a.b axb a.b"})");
    text->clean(QStringLiteral("a.b"), false, false, false);
    EXPECT_EQ(as<PreTrainTextJson>(text).text, QStringLiteral(" axb "));
    const DatasetRow untouched = row(0, R"({"content": "abc"})");
    untouched->clean(QStringLiteral("zzz"), false, false, false);
    EXPECT_EQ(as<FileText>(untouched).content, QStringLiteral("abc"));
    const DatasetRow alpaca = row(11, R"({"instruction": "词"})");
    const Json before = alpaca->toJson();
    alpaca->clean(QStringLiteral("词"), false, false, false);
    EXPECT_EQ(alpaca->toJson(), before);
}

TEST(TextFinder, FindsAcrossTheVectorWidthAndTail) {
    const QString hay = QStringLiteral("0123456789abcdefghij病人复诊klmnop");
    for (const QString& needle : {QStringLiteral("0"), QStringLiteral("病人"), QStringLiteral("复诊klmnop"),
                                  QStringLiteral("p"), QStringLiteral("89ab"), QStringLiteral("")}) {
        EXPECT_EQ(TextFinder(needle).indexIn(hay), hay.indexOf(needle)) << needle.toStdString();
    }
    EXPECT_EQ(TextFinder(QStringLiteral("病人X")).indexIn(hay), -1);
    EXPECT_EQ(TextFinder(QStringLiteral("abcdefghij病人复诊klmnopq")).indexIn(hay), -1);
    EXPECT_EQ(TextFinder(QStringLiteral("a")).indexIn(QStringLiteral("aXa"), 1), 2);
}

TEST(TextFinder, MatchesIndexOfForEveryPlaceAcrossBothVectorWidths) {
    // Near misses (first and last unit right, middle wrong) around a needle placed everywhere.
    for (int needleLength = 1; needleLength <= 19; needleLength += 3) {
        const QString needle = QStringLiteral("心") + QString(needleLength - 1, u'悸');
        QString nearMiss = needle;
        if (needleLength > 2) {
            nearMiss[1] = u'x';
        }
        for (int length = 0; length <= 70; ++length) {
            for (int at = 0; at + needleLength <= length; at += 5) {
                QString hay(length, u'.');
                for (int k = 0; k + needleLength <= at; k += needleLength + 1) {
                    hay.replace(k, needleLength, nearMiss);
                }
                hay.replace(at, needleLength, needle);
                for (const int from : {0, 1, at}) {
                    ASSERT_EQ(TextFinder(needle).indexIn(hay, from), hay.indexOf(needle, from))
                        << needleLength << " " << length << " " << at << " " << from;
                }
            }
        }
    }
}

}  // namespace
}  // namespace qd::models
