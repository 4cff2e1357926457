#include "tessary/core/output/output_envelope_parser.h"
#include "tessary/tests/scenario_test_support.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::parsedJson;

struct EnvelopeCase {
    const char* name;
    const char* input;
    bool success;
    bool envelope;
    bool legacy;
    QStringList errors;
    QStringList warnings;
};

class EnvelopeTable : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeTable, ParsesAndChecksBlocks) {
    const EnvelopeCase& c = GetParam();
    const OutputEnvelopeParseResult r = OutputEnvelopeParser::parse(parsedJson(c.input));
    EXPECT_EQ(r.envelopeParsedSuccessfully, c.success);
    EXPECT_EQ(r.envelope.has_value(), c.envelope);
    EXPECT_EQ(r.legacyDocument.has_value(), c.legacy);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(r.blockParseWarnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopeTable,
    testing::Values(
        EnvelopeCase{"notAnObject",
                     "[1]",
                     false,
                     false,
                     false,
                     {QStringLiteral("Output envelope must be a JSON object.")},
                     {}},
        EnvelopeCase{"noBlocks",
                     "{\"x\": 1}",
                     false,
                     false,
                     false,
                     {QStringLiteral("Output envelope must contain a blocks array.")},
                     {}},
        EnvelopeCase{"emptyBlocks", "{\"blocks\": []}", true, true, false, {}, {}},
        EnvelopeCase{"legacyDocument",
                     R"({"stage": "documents", "sections": [], "importability": {}})",
                     true,
                     false,
                     true,
                     {},
                     {QStringLiteral("Document-specific output retained without converting to blocks.")}},
        EnvelopeCase{"legacyShapeWithBlocksIsAnEnvelope",
                     R"({"stage": "documents", "sections": [], "importability": {}, "blocks": []})",
                     true,
                     true,
                     false,
                     {},
                     {}},
        EnvelopeCase{"markdownInCapitals",
                     R"({"blocks": [{"type": "MARKDOWN", "content": "# t"}]})",
                     true,
                     true,
                     false,
                     {},
                     {}},
        EnvelopeCase{"unknownType",
                     R"({"blocks": [{"type": "chart", "series": 1}]})",
                     true,
                     true,
                     false,
                     {},
                     {QStringLiteral("blocks[0] has unknown type \"chart\"; using fallback rendering.")}},
        EnvelopeCase{"missingType",
                     R"({"blocks": [{}]})",
                     true,
                     true,
                     false,
                     {},
                     {QStringLiteral("blocks[0] has unknown type \"\"; using fallback rendering.")}},
        EnvelopeCase{"fieldNullValue",
                     R"({"blocks": [{"type": "field", "key": "k", "value": null}]})",
                     true,
                     true,
                     false,
                     {},
                     {}},
        EnvelopeCase{"fieldWithoutValue",
                     R"({"blocks": [{"type": "field", "key": " "}]})",
                     false,
                     true,
                     false,
                     {QStringLiteral("blocks[0].key must be a non-empty string."),
                      QStringLiteral("blocks[0].value is required.")},
                     {}},
        EnvelopeCase{"tableRowsMixed",
                     R"({"blocks": [{"type": "table", "columns": ["a"], "rows": [{"a": 1}, 3]}]})",
                     false,
                     true,
                     false,
                     {QStringLiteral("blocks[0].rows must contain only objects.")},
                     {}},
        EnvelopeCase{"tableWithoutLists",
                     R"({"blocks": [{"type": "table"}]})",
                     false,
                     true,
                     false,
                     {QStringLiteral("blocks[0].columns must be an array."),
                      QStringLiteral("blocks[0].rows must be an array.")},
                     {}},
        EnvelopeCase{"markdownNumberContent",
                     R"({"blocks": [{"type": "markdown", "content": 42}]})",
                     false,
                     true,
                     false,
                     {QStringLiteral("blocks[0].content must be a string.")},
                     {}},
        EnvelopeCase{"tagWithoutItems",
                     R"({"blocks": [{"type": "tag", "items": "a"}]})",
                     false,
                     true,
                     false,
                     {QStringLiteral("blocks[0].items must be an array.")},
                     {}},
        EnvelopeCase{"citationRefsNotList",
                     R"({"blocks": [{"type": "citation", "content": "c", "sourceRefs": "r"}]})",
                     false,
                     true,
                     false,
                     {QStringLiteral("blocks[0].sourceRefs must be an array.")},
                     {}},
        EnvelopeCase{"citationRefsNull",
                     R"({"blocks": [{"type": "citation", "content": "c", "sourceRefs": null}]})",
                     true,
                     true,
                     false,
                     {},
                     {}},
        EnvelopeCase{"blockNotObject",
                     R"({"blocks": [7, {"type": "text", "content": "t"}]})",
                     false,
                     true,
                     false,
                     {QStringLiteral("blocks[0] must be an object.")},
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutputEnvelopeParser, EmptyEnvelopeTakesTheDefaults) {
    const OutputEnvelopeParseResult r = OutputEnvelopeParser::parse(parsedJson(R"({"blocks": []})"));
    ASSERT_TRUE(r.envelope);
    EXPECT_EQ(
        r.envelope->toJson(),
        parsedJson(
            R"({"schemaVersion": "1.0", "blocks": [], "structuredData": {}, "sourceRefs": [], "warnings": []})"));
}

TEST(OutputEnvelopeParser, EnvelopeFieldsReadAsTextAndWriteInOrder) {
    const OutputEnvelopeParseResult r = OutputEnvelopeParser::parse(parsedJson(
        R"({"rawText": "r", "warnings": [1, null], "schemaVersion": 2, "structuredData": [1, 2], "runId": "x",
            "blocks": [{"type": "text", "content": "t", "severity": "high", "editable": "yes"}], "sourceRefs": "s"})"));
    ASSERT_TRUE(r.envelope);
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_EQ(r.envelope->toJson(), parsedJson(R"({"schemaVersion": "2", "runId": "x",
        "blocks": [{"type": "text", "content": "t", "severity": "high"}], "structuredData": {}, "sourceRefs": [],
        "warnings": ["1", "null"], "rawText": "r"})"));
}

TEST(OutputEnvelopeParser, UnknownBlockWritesBackWhole) {
    const Json block = parsedJson(R"({"type": "chart", "series": {"kind": "bar"}, "content": "c"})");
    const OutputEnvelopeParseResult r = OutputEnvelopeParser::parse(Json{{"blocks", Json::array({block})}});
    ASSERT_TRUE(r.envelope);
    ASSERT_EQ(r.envelope->blocks.size(), 1);
    const OutputBlock& parsed = r.envelope->blocks[0];
    EXPECT_EQ(parsed.type, OutputBlockType::unknown);
    EXPECT_EQ(parsed.rawType, QStringLiteral("chart"));
    // The known keys come first, in their usual order; every other key follows as it stood.
    EXPECT_EQ(parsed.toJson(), parsedJson(R"({"type": "chart", "content": "c", "series": {"kind": "bar"}})"));
    const Json typeless = parsedJson(R"({"note": 1})");
    EXPECT_EQ(OutputBlock::fromJson(typeless).toJson(), parsedJson(R"({"type": "unknown", "note": 1})"));
}

TEST(OutputEnvelopeParser, BlockListsNameObjectsByUriThenLabel) {
    const OutputEnvelopeParseResult r = OutputEnvelopeParser::parse(parsedJson(
        R"({"blocks": [{"type": "tag", "items": [{"label": "L"}, 3, {"uri": "u", "label": "x"}, {"k": 1}],
                        "label": "tags"}]})"));
    ASSERT_TRUE(r.envelope);
    EXPECT_EQ(r.envelope->blocks[0].items, (QStringList{QStringLiteral("L"), QStringLiteral("3"),
                                                        QStringLiteral("u"), QStringLiteral("{k: 1}")}));
}

TEST(OutputEnvelopeParser, IllFormedBlocksStayInTheEnvelope) {
    const OutputEnvelopeParseResult r = OutputEnvelopeParser::parse(
        parsedJson(R"({"blocks": [{"type": "table", "columns": ["a"], "rows": [{"a": 1}, 3]},
                                  {"type": "markdown", "content": 42},
                                  {"type": "field", "key": "k", "value": [1], "editable": true}]})"));
    ASSERT_TRUE(r.envelope);
    ASSERT_EQ(r.envelope->blocks.size(), 3);
    EXPECT_EQ(r.envelope->blocks[0].rows.size(), 1);
    EXPECT_EQ(r.envelope->blocks[1].content, QStringLiteral("42"));
    EXPECT_EQ(r.envelope->blocks[2].toJson(),
              parsedJson(R"({"type": "field", "key": "k", "value": [1], "editable": true})"));
}

}  // namespace
}  // namespace qd::tessary
