#include "framework/core/json_dump_text.h"

#include "framework/core/json_parse.h"
#include "testing/json_identical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace qd::framework {
namespace {

using test::identicalJson;

// Values of every kind, with the text forms that need care: escapes, multi-byte characters,
// integers at the ends of their ranges, doubles written with exponents, non-finite numbers.
std::vector<Json> sampleValues() {
    const double inf = std::numeric_limits<double>::infinity();
    return {
        Json::object(),
        Json::array(),
        Json(nullptr),
        Json{{"author", {{"id", -1}, {"nickName", "助手"}, {"sendObj", 1}}},
             {"options", Json::array({Json{{"text", "继续"}, {"type", "trigger_next"}}})},
             {"empty", Json::object()},
             {"list", Json::array({Json::array(), 1, "x", nullptr, true, false})}},
        Json{{"zeta", 1}, {"alpha", 2}},
        Json::array({0, -0.0, 5, -5, 7.0, 0.1, -2.5e-8, 1e300, 4.9e-324, 1e21, 123456789012345678.0}),
        Json::array({std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                     std::numeric_limits<std::uint64_t>::max()}),
        Json::array({std::nan(""), inf, -inf}),
        Json("quote \" backslash \\ slash / controls \b\f\n\r\t \x01\x1f end"),
        Json(std::string("nul \0 inside", 12)),
        Json("emoji 😀 and 恭喜完成🎉 and \u00e9 and \u0800 and \U0010FFFF"),
        Json(std::string(40, 'k')),
    };
}

TEST(AppendDumpText, WritesWhatDumpWrites) {
    for (const Json& value : sampleValues()) {
        std::string text = "prefix:";
        appendDumpText(value, text);
        EXPECT_EQ(text, "prefix:" + value.dump());
    }
    // Every byte below 0x80 inside a string.
    std::string ascii;
    for (int c = 0; c < 0x80; ++c) {
        ascii += char(c);
    }
    const Json controls{{ascii, ascii}};
    std::string text;
    appendDumpText(controls, text);
    EXPECT_EQ(text, controls.dump());
}

TEST(AppendDumpText, RefusesWhatDumpRefuses) {
    for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "cut \xE4\xB8", "\xFF"}) {
        std::string text = "kept";
        EXPECT_THROW(appendDumpText(Json::array({"ok", bad}), text), Json::type_error) << bad;
        EXPECT_EQ(text, "kept");
    }
}

TEST(ReadDumpedJson, GivesWhatTheParserGivesForDumpedValues) {
    for (const Json& value : sampleValues()) {
        const std::string text = value.dump();
        EXPECT_TRUE(identicalJson(readDumpedJson(text), parseJson(text))) << text;
    }
}

TEST(ReadDumpedJson, IntoAnyValueGivesTheSameAsIntoNothing) {
    const Json card{{"author", {{"id", -1}, {"nickName", "助手"}}},
                    {"options", Json::array({Json{{"text", "a long option text here"}, {"type", "t"}}})},
                    {"cur", 0}};
    // Written from the value it is read into, and from values that differ in every way from
    // the one it is read into: kinds, key order, more and fewer members and elements.
    std::vector<Json> targets = sampleValues();
    targets.push_back(card);
    targets.push_back(Json{{"cur", 0}, {"author", {{"id", -1}}}});
    targets.push_back(Json{{"author", {{"id", -1}, {"nickName", "助手"}, {"extra", Json::array({1, 2, 3})}}},
                           {"options", Json::array({1, 2, 3, 4})},
                           {"cur", "zero"},
                           {"tail", true}});
    targets.push_back(Json{{"author", "text"}, {"options", Json::object()}});
    std::vector<Json> sources = sampleValues();
    sources.push_back(card);
    for (const Json& source : sources) {
        const std::string text = source.dump();
        for (Json target : targets) {
            readDumpedJsonInto(text, target);
            EXPECT_TRUE(identicalJson(target, parseJson(text))) << text << " into " << target.dump();
        }
        Json self = source;
        readDumpedJsonInto(text, self);
        EXPECT_TRUE(identicalJson(self, parseJson(text))) << text;
    }
    // A text the fast path leaves alone replaces the target whole.
    Json target = card;
    readDumpedJsonInto(" [1, 2] ", target);
    EXPECT_EQ(target.dump(), "[1,2]");
    readDumpedJsonInto("[1,", target);
    EXPECT_TRUE(target.is_discarded());
}

TEST(ReadDumpedJson, LeavesOtherTextsToTheParser) {
    const std::string deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    const std::string texts[] = {
        " {\"a\" : [1, 2]} ",
        "{\"a\":1,}",
        "[1,]",
        "[01]",
        "[1.]",
        "[1e]",
        "[-]",
        "[1E+2,2e-3,-0]",
        "1e400",
        "1e-400",
        "-99999999999999999999",
        "99999999999999999999",
        "\"\\u00e9\\u4e2d\\ud83d\\ude00\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"\\ud800\\u0041\"",
        "\"\\x\"",
        "\"\\u12G4\"",
        "\"raw\ttab\"",
        "\"\xC0\x80\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xE4\xB8\"",
        "\"unterminated",
        "tru",
        "nul",
        "[true false]",
        "",
        "[1] [2]",
        deep,
        deepest,
    };
    for (const std::string& text : texts) {
        EXPECT_TRUE(identicalJson(readDumpedJson(text), parseJson(text))) << text;
    }
}

}  // namespace
}  // namespace qd::framework
