#include "models/dataset/dataset_row_reader.h"
#include "models/dataset/dataset_file.h"
#include "models/dataset/pre_train_text_json.h"
#include "testing/decoder_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace qd::models {
namespace {

// How a row must be read: by the direct reader, or handed to the general way (which then reads
// it or refuses it).
enum class Way { Direct, General };

struct RowCase {
    const char* name;
    int format;
    std::string text;
    Way way;
};

std::string nested(int levels) {
    return std::string(std::size_t(levels), '[') + std::string(std::size_t(levels), ']');
}

std::vector<RowCase> rowCases() {
    using F = DatasetFormat;
    return {
        {"text", F::text, R"({"content": "a"})", Way::Direct},
        {"text null", F::text, R"({"content": null})", Way::Direct},
        {"text absent", F::text, R"({})", Way::Direct},
        {"text wrong kind", F::text, R"({"content": 5})", Way::General},
        {"text as a truth value", F::text, R"({"content": true})", Way::General},
        {"text as an object", F::text, R"({"content": {"a": "b"}})", Way::General},
        {"pretrain", F::preTrainText, R"({"text":"患者自述入睡困难"})", Way::Direct},
        {"escapes", F::preTrainText, R"({"text":"\u00e9\u4E2d\uD83D\uDE00 \" \\ \/ \b\f\n\r\t\u0000x"})",
         Way::Direct},
        {"four-byte text", F::preTrainText, "{\"text\":\"\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"}", Way::Direct},
        {"blanks everywhere", F::preTrainText, " {\t\"text\" :\r\n\"a\" , \"x\" : [ ] }\n", Way::Direct},
        {"long ascii", F::preTrainText, R"({"text":"abcdefghijklmnopqrstuvwxyz0123456789 ~!@#$%^&*()_+"})",
         Way::Direct},
        {"skipped values", F::preTrainText,
         R"({"x":[1,-0,-0.5e+3,2E-2,123456789012345678901234567890,true,false,null,{"y":{"\u0041":""}}],"text":"a"})",
         Way::Direct},
        {"tiny number", F::preTrainText, R"({"x":1e-400,"text":"a"})", Way::General},
        {"number past double", F::preTrainText, R"({"x":1e400,"text":"a"})", Way::General},
        {"negative number past double", F::preTrainText, R"({"x":-1e309,"text":"a"})", Way::General},
        {"integer past double", F::preTrainText, "{\"x\":" + std::string(400, '9') + ",\"text\":\"a\"}",
         Way::General},
        {"nesting at the cap", F::preTrainText, "{\"x\":" + nested(511) + ",\"text\":\"a\"}", Way::Direct},
        {"nesting past the cap", F::preTrainText, "{\"x\":" + nested(512) + ",\"text\":\"a\"}", Way::General},
        {"deep nesting", F::openAI, "{\"x\":" + nested(5000) + "}", Way::General},
        {"lone high surrogate", F::preTrainText, R"({"text":"\uD800"})", Way::General},
        {"high surrogate then text", F::preTrainText, R"({"text":"\uD800\u0041"})", Way::General},
        {"lone low surrogate", F::preTrainText, R"({"text":"\uDC00\uD800"})", Way::General},
        {"bad escape", F::preTrainText, R"({"text":"\x"})", Way::General},
        {"short unicode escape", F::preTrainText, R"({"text":"\u12"})", Way::General},
        {"overlong utf-8", F::preTrainText, "{\"text\":\"\xC0\x80\"}", Way::General},
        {"utf-8 surrogate", F::preTrainText, "{\"text\":\"\xED\xA0\x80\"}", Way::General},
        {"past U+10FFFF", F::preTrainText, "{\"text\":\"\xF4\x90\x80\x80\"}", Way::General},
        {"cut utf-8", F::preTrainText, "{\"text\":\"\xE4\xB8\"}", Way::General},
        {"stray continuation byte", F::preTrainText, "{\"x\":\"\x80\",\"text\":\"a\"}", Way::General},
        {"control character", F::preTrainText, "{\"text\":\"a\x01\"}", Way::General},
        {"delete character", F::preTrainText, "{\"text\":\"a\x7F\"}", Way::Direct},
        {"duplicate key", F::preTrainText, R"({"text":"a","text":"b"})", Way::General},
        {"escaped key", F::preTrainText, R"({"t\u0065xt":"a"})", Way::General},
        {"trailing text", F::preTrainText, R"({"text":"a"} x)", Way::General},
        {"trailing comma", F::preTrainText, R"({"text":"a",})", Way::General},
        {"leading zero", F::preTrainText, R"({"x":01,"text":"a"})", Way::General},
        {"bare minus", F::preTrainText, R"({"x":-,"text":"a"})", Way::General},
        {"bare point", F::preTrainText, R"({"x":1.,"text":"a"})", Way::General},
        {"cut literal", F::preTrainText, R"({"x":tru,"text":"a"})", Way::General},
        {"unclosed", F::preTrainText, R"({"text":"a")", Way::General},
        {"not an object", F::preTrainText, R"(["a"])", Way::General},
        {"not json", F::preTrainText, "text", Way::General},
        {"chat", F::openAI,
         R"({"messages":[{"role":"system","content":"你是随访助手。"},{"role":"user","content":"u","reason":"r","mark":"m","extra":{"k":[1]}},{"role":"assistant","content":"a","reason":null}]})",
         Way::Direct},
        {"chat empty word lists", F::openAI, R"({"messages":[],"rows":{},"roles":null})", Way::Direct},
        {"chat null messages", F::openAI, R"({"messages":null})", Way::Direct},
        {"chat word lists", F::openAI,
         R"({"messages":[],"rows":{"r":[{"word":"w","freq":2.5}]},"roles":{"user":[]}})", Way::General},
        {"chat message without content", F::openAI, R"({"messages":[{"role":"user"}]})", Way::General},
        {"chat null content", F::openAI, R"({"messages":[{"role":"user","content":null}]})", Way::General},
        {"chat message not an object", F::openAI, R"({"messages":[5]})", Way::General},
        {"chat messages as an object", F::openAI, R"({"messages":{}})", Way::General},
        {"chat role as a list", F::openAI, R"({"messages":[{"role":["user"],"content":"c"}]})", Way::General},
        {"chat duplicate content", F::openAI, R"({"messages":[{"role":"u","content":"a","content":"b"}]})",
         Way::General},
        {"instruction pair", F::alpaca,
         R"({"instruction":"q","input":"","output":"a","system":null,"history":[["q1","a1"],[],["q2"]]})",
         Way::Direct},
        {"instruction pair null history", F::alpaca, R"({"instruction":"q","history":null})", Way::Direct},
        {"instruction pair null in history", F::alpaca, R"({"history":[[null]]})", Way::General},
        {"instruction pair number", F::alpaca, R"({"output":1})", Way::General},
        {"conversation", F::sharegpt,
         R"({"conversations":[{"from":"human","value":"v"},{"from":"gpt","value":"w","x":null}],"system":"s","tools":null})",
         Way::Direct},
        {"conversation missing", F::sharegpt, R"({"system":"s"})", Way::General},
        {"conversation null", F::sharegpt, R"({"conversations":null})", Way::General},
        {"conversation turn without value", F::sharegpt, R"({"conversations":[{"from":"human"}]})",
         Way::General},
        {"preference pair", F::sharegptRlhf,
         R"({"conversations":[{"from":"human","value":"v"}],"chosen":{"from":"gpt","value":"c"},"rejected":null})",
         Way::Direct},
        {"preference pair wrong chosen", F::sharegptRlhf, R"({"conversations":[],"chosen":[]})",
         Way::General},
        {"chunk", F::embeddingChunk,
         R"({"id":7.9,"twinId":0,"product":0,"merchant":"m","code":"c","status":1,"source":"s","input":"i","output":"o"})",
         Way::General},
        {"format without a record", F::kto, R"({"prompt":"p"})", Way::General},
        {"unknown format", 99, R"({"text":"a"})", Way::General},
    };
}

TEST(DatasetRowReader, DirectReaderGivesExactlyTheRowsOfTheGeneralWay) {
    for (const RowCase& c : rowCases()) {
        SCOPED_TRACE(c.name);
        const QByteArrayView text(c.text.data(), qsizetype(c.text.size()));
        const DatasetRowOutcome general = DatasetRowReader::readGeneral(text, c.format);
        const DatasetRow direct = DatasetRowReader::readDirect(text, c.format);
        EXPECT_EQ(direct != nullptr, c.way == Way::Direct);
        if (direct) {
            ASSERT_TRUE(general.row) << general.error.toStdString();
            EXPECT_EQ(direct->type(), general.row->type());
            EXPECT_TRUE(*direct == *general.row);
            EXPECT_EQ(direct->hash(), general.row->hash());
            EXPECT_EQ(direct->toJson(), general.row->toJson());
        }
        const DatasetRowOutcome read = DatasetRowReader::read(text, c.format);
        EXPECT_EQ(read.row != nullptr, general.row != nullptr);
        if (read.row && general.row) {
            EXPECT_TRUE(*read.row == *general.row);
        }
        EXPECT_EQ(read.error, general.error);
        EXPECT_EQ(read.key, general.key);
        EXPECT_EQ(read.notJson, general.notJson);
    }
}

TEST(DatasetRowReader, FuzzSeedsReadAlikeBothWays) {
    for (const std::string& seed : test::fixtures::datasetRowTexts()) {
        const int format = test::fixtures::datasetRowFormat(static_cast<unsigned char>(seed[0]));
        const QByteArrayView text(seed.data() + 1, qsizetype(seed.size() - 1));
        const DatasetRowOutcome general = DatasetRowReader::readGeneral(text, format);
        const DatasetRowOutcome read = DatasetRowReader::read(text, format);
        SCOPED_TRACE(format);
        ASSERT_EQ(read.row != nullptr, general.row != nullptr);
        if (read.row) {
            EXPECT_TRUE(*read.row == *general.row);
        }
        EXPECT_EQ(read.error, general.error);
    }
}

TEST(DatasetRowReader, TextsDecodeToTheirUtf16Units) {
    const DatasetRow row = DatasetRowReader::readDirect(R"({"text":"\u00e9\uD83D\uDE00\u0000\/中)"
                                                        "\xF0\x9F\x98\x80\"}",
                                                        DatasetFormat::preTrainText);
    ASSERT_TRUE(row);
    const QString expected = QStringLiteral("é😀") + QChar(u'\0') + QStringLiteral("/中😀");
    EXPECT_EQ(static_cast<const PreTrainTextJson&>(*row).text, expected);
}

TEST(DatasetRowReader, RowsTheFileWritesAreReadDirectly) {
    for (const RowCase& c : rowCases()) {
        const QByteArrayView text(c.text.data(), qsizetype(c.text.size()));
        const DatasetRowOutcome general = DatasetRowReader::readGeneral(text, c.format);
        if (!general.row || c.format == DatasetFormat::embeddingChunk) {
            continue;
        }
        SCOPED_TRACE(c.name);
        const QByteArray written = DatasetFile::toJsonLines({general.row}).trimmed();
        // Word lists that are not empty always go the general way.
        const bool wordLists = std::string_view(c.name) == "chat word lists";
        const DatasetRow direct = DatasetRowReader::readDirect(written, c.format);
        EXPECT_EQ(direct != nullptr, !wordLists);
        if (direct) {
            EXPECT_TRUE(*direct == *general.row);
        }
    }
}

TEST(DatasetRowReader, RowsPastTheDoubleRangeOrTheDepthCapAreBadLinesOfTheirFile) {
    const std::string bytes =
        "{\"text\":\"a\"}\n{\"x\":1e400,\"text\":\"b\"}\n{\"x\":" + nested(600) + "}\n{\"text\":\"c\"}\n";
    const DatasetLoad load = DatasetFile::parse(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                                DatasetFormat::preTrainText);
    ASSERT_EQ(load.rows.size(), 2);
    EXPECT_EQ(static_cast<const PreTrainTextJson&>(*load.rows[1]).text, QStringLiteral("c"));
    ASSERT_EQ(load.errors.size(), 2);
    EXPECT_EQ(load.errors[0].line, 2);
    EXPECT_EQ(load.errors[1].line, 3);
    EXPECT_EQ(load.errors[1].reason, QStringLiteral("JSON nested deeper than 512 levels"));
}

}  // namespace
}  // namespace qd::models
