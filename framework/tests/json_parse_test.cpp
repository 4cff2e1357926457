#include "framework/core/json_parse.h"
#include "framework/core/record.h"
#include "framework/models/navigation/option_item.h"

#include "testing/decoder_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace qd::framework {
namespace {

using test::fixtures::nested;
using Kind = JsonParseFailure::Kind;

std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "{\"a\":";
    }
    text += "1";
    text += std::string(std::size_t(depth), '}');
    return text;
}

TEST(ParseJson, RefusesWhatIsNotOneValueOrNestsTooDeep) {
    struct Case {
        const char* name;
        std::string text;
        Kind kind;
        std::size_t byte;  // where a syntax failure is reported
    };
    const Case cases[] = {
        {"arrays 512 deep", nested(512), Kind::None, 0},
        {"arrays 513 deep", nested(513), Kind::TooDeep, 0},
        {"objects 512 deep", nestedObjects(512), Kind::None, 0},
        {"objects 513 deep", nestedObjects(513), Kind::TooDeep, 0},
        {"arrays 55,000 deep", nested(55000), Kind::TooDeep, 0},
        {"too deep before a syntax error", nested(600, "x"), Kind::TooDeep, 0},
        {"a syntax error before it is too deep", "[x" + nested(600), Kind::Syntax, 2},
        {"a number beyond the double range", "1e999", Kind::Syntax, 5},
        {"such a number inside", "{\"n\":-1e400}", Kind::Syntax, 11},
        {"two values", "[1] [2]", Kind::Syntax, 5},
        {"empty", "", Kind::Syntax, 1},
        {"a lone surrogate escape", "\"\\ud800\"", Kind::Syntax, 8},
        {"bytes that are not UTF-8", "\"\xC3(\"", Kind::Syntax, 3},
        {"ordinary values", R"({"b":[1,2.5,"三",null,true],"a":{}})", Kind::None, 0},
        {"the largest double", "1.7976931348623157e308", Kind::None, 0},
    };
    for (const Case& c : cases) {
        JsonParseFailure failure;
        Json value;
        ASSERT_NO_THROW(value = parseJson(c.text, &failure)) << c.name;
        EXPECT_EQ(failure.kind, c.kind) << c.name;
        EXPECT_EQ(value.is_discarded(), c.kind != Kind::None) << c.name;
        if (c.kind == Kind::Syntax) {
            EXPECT_EQ(failure.byte, c.byte) << c.name;
            EXPECT_EQ(failure.describe(), QStringLiteral("invalid JSON at byte %1").arg(c.byte)) << c.name;
        }
        if (c.kind == Kind::TooDeep) {
            EXPECT_EQ(failure.describe(), QStringLiteral("JSON nested deeper than 512 levels")) << c.name;
        }
    }
    EXPECT_EQ(parseJson(R"({"b":1,"a":[7.0]})").dump(), R"({"b":1,"a":[7.0]})");  // order and 7.0 kept
}

TEST(ParseJson, TakesTheCallersDepth) {
    JsonParseFailure failure;
    EXPECT_FALSE(parseJson(nested(2), &failure, 2).is_discarded());
    EXPECT_TRUE(parseJson(nested(3), &failure, 2).is_discarded());
    EXPECT_EQ(failure.kind, Kind::TooDeep);
    EXPECT_EQ(failure.describe(), QStringLiteral("JSON nested deeper than 2 levels"));
}

// A record member that holds any JSON value (OptionItem.value) once took a value 60,000 deep
// from a reply and overflowed the stack copying it. From text it never gets that far; at the
// limit it reads, copies and writes.
TEST(ParseJson, RecordsNeverSeeAValueNestedPastTheLimit) {
    JsonParseFailure failure;
    EXPECT_TRUE(parseJson(test::fixtures::recordDeepOptionValue(), &failure).is_discarded());
    EXPECT_EQ(failure.kind, Kind::TooDeep);

    const Json atLimit = parseJson(test::fixtures::recordDeepOptionValue(511));
    ASSERT_TRUE(atLimit.is_object());
    const OptionItem item = fromJson<OptionItem>(atLimit);
    const OptionItem copy = item;
    EXPECT_EQ(toJson(copy).at("value"), atLimit.at("value"));
}

}  // namespace
}  // namespace qd::framework
