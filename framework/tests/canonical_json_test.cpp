#include "framework/core/canonical_json.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace qd::framework {
namespace {

struct CanonicalCase {
    const char* name;
    Json value;
    const char* expected;
    KeyOrder keyOrder = KeyOrder::AsWritten;
};

void PrintTo(const CanonicalCase& c, std::ostream* os) {
    *os << c.expected;
}

class CanonicalJsonWrites : public ::testing::TestWithParam<CanonicalCase> {};

TEST_P(CanonicalJsonWrites, Case) {
    const CanonicalCase& c = GetParam();
    EXPECT_EQ(canonicalJson(c.value, c.keyOrder), QByteArray(c.expected));
}

// Doubles must come out as Dart's double.toString() writes them.
const CanonicalCase kCases[] = {
    {"Integer", Json(7), "7"},
    {"NegativeInteger", Json(-42), "-42"},
    {"LargeInteger", Json(123456789012345678LL), "123456789012345678"},
    {"UnsignedMax", Json(18446744073709551615ULL), "18446744073709551615"},
    {"IntegralDouble", Json(7.0), "7.0"},
    {"HundredDouble", Json(100.0), "100.0"},
    {"ZeroDouble", Json(0.0), "0.0"},
    {"NegativeZero", Json(-0.0), "-0.0"},
    {"PointOne", Json(0.1), "0.1"},
    {"ShortestRoundTrip", Json(0.1 + 0.2), "0.30000000000000004"},
    {"Fraction", Json(-12.5), "-12.5"},
    {"SmallestPlain", Json(0.000001), "0.000001"},
    {"SmallPlainDigits", Json(0.0000012345), "0.0000012345"},
    {"FirstSmallExponent", Json(1e-7), "1e-7"},
    {"SmallExponentWithDigits", Json(1.5e-7), "1.5e-7"},
    {"LargestPlain", Json(1e20), "100000000000000000000.0"},
    {"LargePlainDigits", Json(123456789012345680000.0), "123456789012345680000.0"},
    {"FirstLargeExponent", Json(1e21), "1e+21"},
    {"LargeExponentWithDigits", Json(1.2345e22), "1.2345e+22"},
    {"NegativeLargeExponent", Json(-2.5e300), "-2.5e+300"},
    {"Denormal", Json(5e-324), "5e-324"},
    {"MaxDouble", Json(std::numeric_limits<double>::max()), "1.7976931348623157e+308"},
    {"Literals", Json::parse("[true,false,null]"), "[true,false,null]"},
    {"EmptyContainers", Json::parse(R"({"a":[],"b":{}})"), R"({"a":[],"b":{}})"},
    {"Chinese", Json("张三：血压正常"), "\"张三：血压正常\""},
    {"AstralVerbatim", Json("𝄞"), "\"𝄞\""},
    {"SlashAndDelVerbatim", Json("a/b\x7f"), "\"a/b\x7f\""},
    {"QuoteAndBackslash", Json("say \"hi\" \\ bye"), R"("say \"hi\" \\ bye")"},
    {"ShortEscapes", Json("\b\f\n\r\t"), R"("\b\f\n\r\t")"},
    {"OtherControlsLowercaseHex", Json(std::string("\x00\x01\x1f", 3)), R"("\u0000\u0001\u001f")"},
    {"KeysAsWritten", Json::parse(R"({"b":1,"a":{"d":2,"c":3}})"), R"({"b":1,"a":{"d":2,"c":3}})"},
    {"KeysSortedAtEveryLevel", Json::parse(R"({"b":1,"a":{"d":2,"c":[{"z":1,"y":2}]}})"),
     R"({"a":{"c":[{"y":2,"z":1}],"d":2},"b":1})", KeyOrder::Sorted},
    {"KeysSortedByCodePoint", Json::parse(R"({"中":1,"a":2,"Z":3,"é":4,"𝄞":5,"\uffff":6})"),
     "{\"Z\":3,\"a\":2,\"é\":4,\"中\":1,\"\xef\xbf\xbf\":6,\"𝄞\":5}", KeyOrder::Sorted},
    // Surrogates (D800..DFFF) come before U+E000..U+FFFF in UTF-16; equal leads fall back to bytes.
    {"KeysSortedByUtf16CodeUnit",
     Json::parse(R"({"中":1,"a":2,"Z":3,"é":4,"𝄞":5,"\uffff":6,"\ue000x":7,"\ue000":8,"𝄞a":9})"),
     "{\"Z\":3,\"a\":2,\"é\":4,\"中\":1,\"𝄞\":5,\"𝄞a\":9,\"\xee\x80\x80\":8,\"\xee\x80\x80x\":7,"
     "\"\xef\xbf\xbf\":6}",
     KeyOrder::SortedUtf16},
    {"EscapedKeys", Json::parse(R"({"a\"b\n":1})"), R"({"a\"b\n":1})"},
};

INSTANTIATE_TEST_SUITE_P(Canonical, CanonicalJsonWrites, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanonicalJson, RejectsWhatJsonCannotCarry) {
    struct Case {
        const char* name;
        Json value;
        const char* key;
    };
    const Case cases[] = {
        {"NaN", Json::object({{"a", Json::array({Json(std::nan(""))})}}), "a[0]"},
        {"Infinity", Json(-std::numeric_limits<double>::infinity()), ""},
        {"InvalidUtf8", Json(std::string("ok\xc3")), ""},
        {"Overlong", Json(std::string("\xc0\xaf")), ""},
        {"Surrogate", Json(std::string("\xed\xa0\x80")), ""},
        {"BeyondUnicode", Json(std::string("\xf4\x90\x80\x80")), ""},
        {"InvalidUtf8Key", Json::object({{std::string("k\xff"), 1}}), "k\xff"},
        {"Binary", Json::binary({1, 2}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            canonicalJson(c.value);
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.key(), QString::fromUtf8(c.key));
        }
    }
}

TEST(CanonicalJson, DoublesReadBackToTheSameValue) {
    const double values[] = {0.1, 1.0 / 3, 2.0 / 3 * 1e-9, 6.02214076e23, 1234.5678, -9007199254740993.0};
    for (double v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(Json::parse(canonicalJson(Json(v)).toStdString()).get<double>(), v);
    }
}

TEST(CanonicalJson, IndentedLayout) {
    const Json value = Json::parse(R"({"a":{},"b":[],"c":[1,{"d":1e-7}],"e":{"f":"\u00e9\n"}})");
    EXPECT_EQ(indentedJson(value, 2), QByteArray("{\n"
                                                 "  \"a\": {},\n"
                                                 "  \"b\": [],\n"
                                                 "  \"c\": [\n"
                                                 "    1,\n"
                                                 "    {\n"
                                                 "      \"d\": 1e-7\n"
                                                 "    }\n"
                                                 "  ],\n"
                                                 "  \"e\": {\n"
                                                 "    \"f\": \"\xc3\xa9\\n\"\n"
                                                 "  }\n"
                                                 "}"));
    EXPECT_EQ(indentedJson(Json::object()), QByteArray("{}"));
    EXPECT_EQ(indentedJson(Json("x")), QByteArray("\"x\""));
}

TEST(CanonicalJson, Sha256HexOfCanonicalText) {
    EXPECT_EQ(sha256Hex(canonicalJson(Json::parse(R"({"b":1,"a":2})"), KeyOrder::Sorted)),
              sha256Hex(R"({"a":2,"b":1})"));
    EXPECT_EQ(sha256Hex("abc"),
              QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

}  // namespace
}  // namespace qd::framework
