#include "tessary/core/output/structured_output_parser.h"
#include "tessary/core/output/structured_output_validator.h"
#include "tessary/tests/scenario_test_support.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::parsedJson;
using Strategy = StructuredOutputParseStrategy;

struct ParseCase {
    const char* name;
    const char* text;
    bool strict;
    bool success;
    std::optional<Strategy> strategy;
    const char* data;  // nullptr: no data
    QStringList warnings;
    QStringList errors;
};

const QString kNotJson = QStringLiteral("Model output is not valid JSON.");
const QString kStrict =
    QStringLiteral("Strict JSON output required, but the model added non-JSON wrapper text.");

class ParserTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParserTable, ExtractsAsSpecified) {
    const ParseCase& c = GetParam();
    const StructuredOutputParseResult r = StructuredOutputParser::parse(QString::fromUtf8(c.text), c.strict);
    EXPECT_EQ(r.parsedSuccessfully, c.success);
    EXPECT_EQ(r.strategy, c.strategy);
    if (c.data) {
        ASSERT_TRUE(r.parsedData);
        EXPECT_EQ(*r.parsedData, parsedJson(c.data));
    } else {
        EXPECT_FALSE(r.parsedData);
    }
    EXPECT_EQ(r.errors, c.errors);
    ASSERT_EQ(r.warnings.size(), c.warnings.size()) << r.warnings.join(u'|').toStdString();
    for (qsizetype i = 0; i < c.warnings.size(); ++i) {
        EXPECT_TRUE(r.warnings[i].startsWith(c.warnings[i])) << r.warnings[i].toStdString();
    }
}

const QString kDirectFailed = QStringLiteral("Failed parsing with direct: ");
const QString kFencedFailed = QStringLiteral("Failed parsing with fencedBlock: ");
const QString kBraceFailed = QStringLiteral("Failed parsing with braceSlice: ");

INSTANTIATE_TEST_SUITE_P(
    Cases, ParserTable,
    testing::Values(
        ParseCase{"blank",
                  "   ",
                  false,
                  false,
                  std::nullopt,
                  nullptr,
                  {},
                  {QStringLiteral("Model returned an empty response.")}},
        ParseCase{"bareNumber", " 42 ", false, true, Strategy::direct, "42", {}, {}},
        ParseCase{"bareObjectStrict", "{\"a\": 1}", true, true, Strategy::direct, "{\"a\": 1}", {}, {}},
        ParseCase{"fencedWithProse",
                  "Here it is:\n```json\n{\"a\": 1}\n```\nDone.",
                  false,
                  true,
                  Strategy::fencedBlock,
                  "{\"a\": 1}",
                  {kDirectFailed, QStringLiteral("Recovered JSON using fencedBlock extraction.")},
                  {}},
        ParseCase{"fencedStrict",
                  "Here it is:\n```json\n{\"a\": 1}\n```\nDone.",
                  true,
                  false,
                  Strategy::fencedBlock,
                  "{\"a\": 1}",
                  {},
                  {kStrict}},
        ParseCase{"fenceTagInCapitals",
                  "```JSON {\"a\": 2}```",
                  false,
                  true,
                  Strategy::fencedBlock,
                  "{\"a\": 2}",
                  {kDirectFailed, QStringLiteral("Recovered JSON using fencedBlock extraction.")},
                  {}},
        ParseCase{
            "otherLanguageFence",
            "```javascript\n{\"a\": 1}\n```",
            false,
            true,
            Strategy::braceSlice,
            "{\"a\": 1}",
            {kDirectFailed, kFencedFailed, QStringLiteral("Recovered JSON using braceSlice extraction.")},
            {}},
        ParseCase{"unterminatedFence",
                  "```json\n{\"a\": 1}",
                  false,
                  true,
                  Strategy::braceSlice,
                  "{\"a\": 1}",
                  {kDirectFailed, QStringLiteral("Recovered JSON using braceSlice extraction.")},
                  {}},
        ParseCase{"proseAndBraces",
                  "Result {\"a\": 1} end",
                  false,
                  true,
                  Strategy::braceSlice,
                  "{\"a\": 1}",
                  {kDirectFailed, QStringLiteral("Recovered JSON using braceSlice extraction.")},
                  {}},
        ParseCase{"proseAndBracesStrict",
                  "Result {\"a\": 1} end",
                  true,
                  false,
                  Strategy::braceSlice,
                  "{\"a\": 1}",
                  {},
                  {kStrict}},
        ParseCase{"twoObjects",
                  "{\"a\": 1} and {\"b\": 2}",
                  false,
                  false,
                  std::nullopt,
                  nullptr,
                  {kDirectFailed, kBraceFailed},
                  {kNotJson}},
        ParseCase{"braceBeforeOpen",
                  "} nothing {",
                  false,
                  false,
                  std::nullopt,
                  nullptr,
                  {kDirectFailed},
                  {kNotJson}},
        ParseCase{
            "emptyFenceSkipped", "``````", false, false, std::nullopt, nullptr, {kDirectFailed}, {kNotJson}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StructuredOutputParser, NestingPastTheCapIsNotJsonInsteadOfExhaustingTheStack) {
    const QString deep = QString(100000, u'[') + QString(100000, u']');
    const StructuredOutputParseResult r = StructuredOutputParser::parse(deep, false);
    EXPECT_FALSE(r.parsedSuccessfully);
    EXPECT_EQ(r.errors, QStringList{kNotJson});
    EXPECT_TRUE(r.warnings.value(0).contains(QStringLiteral("deeper than 512")))
        << r.warnings.value(0).toStdString();
}

TEST(StructuredOutputParser, AnswersOverTheSizeCapAreNotDecoded) {
    QString big = QStringLiteral("{\"a\": \"");
    big += QString(StructuredOutputParser::kMaxAnswerLength, u'x');
    big += QStringLiteral("\"}");
    const StructuredOutputParseResult r = StructuredOutputParser::parse(big, false);
    EXPECT_FALSE(r.parsedSuccessfully);
    EXPECT_FALSE(r.parsedData);
    EXPECT_EQ(r.errors, QStringList{kNotJson});
}

struct ValidateCase {
    const char* name;
    const char* data;
    const char* schema;  // nullptr: none
    QStringList errors;
};

class ValidatorTable : public testing::TestWithParam<ValidateCase> {};

TEST_P(ValidatorTable, ReportsEveryViolationWithItsPath) {
    const ValidateCase& c = GetParam();
    const Json schema = c.schema ? parsedJson(c.schema) : Json();
    const StructuredOutputValidationResult r =
        StructuredOutputValidator::validate(parsedJson(c.data), schema);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(r.validatedSuccessfully, c.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidatorTable,
    testing::Values(
        ValidateCase{"noSchemaNeedsObject",
                     "7",
                     nullptr,
                     {QStringLiteral("Structured JSON output must be a JSON object.")}},
        ValidateCase{"emptySchemaNeedsObject",
                     "[]",
                     "{}",
                     {QStringLiteral("Structured JSON output must be a JSON object.")}},
        ValidateCase{"noSchemaObject", "{}", nullptr, {}},
        ValidateCase{"numberSchema", "7", "{\"type\": \"number\"}", {}},
        ValidateCase{
            "requiredTypedClosed",
            "{\"x\": 1}",
            R"({"type": "object", "required": ["x", "y"], "properties": {"x": {"type": "string"}},
                         "additionalProperties": false})",
            {QStringLiteral("$ is missing required property \"y\""), QStringLiteral("$.x must be a string")}},
        ValidateCase{"unexpectedProperty",
                     "{\"a\": 1, \"b\": 2}",
                     R"({"type": "object", "properties": {"a": {}}, "additionalProperties": false})",
                     {QStringLiteral("$ contains unexpected property \"b\"")}},
        ValidateCase{"itemsInteger",
                     "[1, \"t\"]",
                     R"({"type": "array", "items": {"type": "integer"}})",
                     {QStringLiteral("$[1] must be an integer")}},
        ValidateCase{"itemsFloatIsNotInteger",
                     "[1, 2.5, 2]",
                     R"({"type": "array", "items": {"type": "integer"}})",
                     {QStringLiteral("$[1] must be an integer")}},
        ValidateCase{
            "enumOfTexts", "\"c\"", R"({"enum": ["a", "b"]})", {QStringLiteral("$ must be one of [a, b]")}},
        ValidateCase{"constThenType",
                     "5",
                     R"({"const": 5, "type": "string"})",
                     {QStringLiteral("$ must be a string")}},
        ValidateCase{"constNumberByValue", "1.0", R"({"const": 1})", {}},
        ValidateCase{"constMismatchStops",
                     "6",
                     R"({"const": 5, "type": "string"})",
                     {QStringLiteral("$ must equal 5")}},
        ValidateCase{
            "constObjectByContent", R"({"b": 2, "a": [1]})", R"({"const": {"a": [1.0], "b": 2}})", {}},
        ValidateCase{"enumArrayByContent", "[1, 2]", R"({"enum": [[2, 1], [1, 2]]})", {}},
        ValidateCase{"enumObjectMismatch",
                     R"({"a": 1})",
                     R"({"enum": [{"a": 2}]})",
                     {QStringLiteral("$ must be one of [{a: 2}]")}},
        ValidateCase{"nestedPath",
                     R"({"list": [{"n": true}]})",
                     R"({"type": "object", "properties": {"list": {"type": "array", "items":
                         {"type": "object", "properties": {"n": {"type": "null"}}}}}})",
                     {QStringLiteral("$.list[0].n must be null")}},
        ValidateCase{"requiredNotAList",
                     "{}",
                     R"({"type": "object", "required": "x"})",
                     {QStringLiteral("$ has a schema whose \"required\" is not a list")}},
        ValidateCase{"unknownKeywordsIgnored",
                     "\"abc\"",
                     R"({"type": "string", "maxLength": 1, "pattern": "^z"})",
                     {}},
        ValidateCase{"otherTypeNameChecksNothing", "1", R"({"type": ["string", "null"]})", {}},
        ValidateCase{
            "booleanAndObject",
            R"({"b": 1, "o": 2})",
            R"({"type": "object", "properties": {"b": {"type": "boolean"}, "o": {"type": "object"}}})",
            {QStringLiteral("$.b must be a boolean"), QStringLiteral("$.o must be an object")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StructuredOutputValidator, DeepSchemaAndValueStopAtTheDepthBound) {
    // A schema of nested arrays one level deeper than the bound, and a value as deep.
    Json schema = {{"type", "integer"}};
    Json value = 1;
    for (int i = 0; i < StructuredOutputValidator::kMaxDepth + 1; ++i) {
        schema = Json{{"type", "array"}, {"items", schema}};
        value = Json::array({value});
    }
    const StructuredOutputValidationResult r = StructuredOutputValidator::validate(value, schema);
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors[0].endsWith(QStringLiteral("is nested deeper than 512 levels")))
        << r.errors[0].left(80).toStdString();
}

}  // namespace
}  // namespace qd::tessary
