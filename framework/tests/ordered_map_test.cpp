#include "framework/core/ordered_map.h"

#include "framework/core/errors.h"
#include "framework/core/record.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace qd::framework {
namespace {

using Scores = OrderedMap<qint64, double>;
using ByName = OrderedMap<QString, QList<qint64>>;

TEST(OrderedMap, KeepsArrivalOrderThroughReplaceAndRemove) {
    ByName map;
    map[QStringLiteral("zeta")].append(1);
    map.insert(QStringLiteral("alpha"), {2});
    map[QStringLiteral("mid")].append(3);
    map[QStringLiteral("zeta")].append(4);
    map.insert(QStringLiteral("alpha"), {5});
    EXPECT_EQ(map.keys(),
              (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("mid")}));
    EXPECT_EQ(map.value(QStringLiteral("zeta")), (QList<qint64>{1, 4}));
    EXPECT_EQ(map.value(QStringLiteral("alpha")), (QList<qint64>{5}));
    EXPECT_FALSE(map.value(QStringLiteral("none")));

    // Removing closes the gap; the keys after it are still found, and a returning key goes last.
    EXPECT_TRUE(map.remove(QStringLiteral("zeta")));
    EXPECT_FALSE(map.remove(QStringLiteral("zeta")));
    EXPECT_EQ(map.keys(), (QStringList{QStringLiteral("alpha"), QStringLiteral("mid")}));
    ASSERT_TRUE(map.find(QStringLiteral("mid")));
    EXPECT_EQ(*map.find(QStringLiteral("mid")), (QList<qint64>{3}));
    map[QStringLiteral("zeta")];
    EXPECT_EQ(map.keys().last(), QStringLiteral("zeta"));
    EXPECT_TRUE(map.value(QStringLiteral("zeta"))->isEmpty());

    map.clear();
    EXPECT_TRUE(map.isEmpty());
    EXPECT_FALSE(map.contains(QStringLiteral("mid")));
}

TEST(OrderedMap, EqualOnlyInTheSameOrder) {
    const Scores a{{9, 1.0}, {4, 2.0}};
    EXPECT_EQ(a, (Scores{{9, 1.0}, {4, 2.0}}));
    EXPECT_NE(a, (Scores{{4, 2.0}, {9, 1.0}}));
    EXPECT_NE(a, (Scores{{9, 1.0}, {4, 3.0}}));
}

TEST(OrderedMap, JsonKeepsMemberOrder) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case textKeys[] = {
        {"descending", R"({"zeta":[1],"alpha":[2,3],"mid":[]})"},
        {"empty", R"({})"},
        {"non-ASCII", R"({"睡眠":[1],"焦虑":[2]})"},
    };
    for (const Case& c : textKeys) {
        const auto map = fromJson<ByName>(Json::parse(c.text));
        EXPECT_EQ(toJson(map).dump(), c.text) << c.name;
    }
    const auto scores = fromJson<Scores>(Json::parse(R"({"9":1.5,"4":2.0,"12":-1.0})"));
    EXPECT_EQ(scores.keys(), (QList<qint64>{9, 4, 12}));
    EXPECT_EQ(toJson(scores).dump(), R"({"9":1.5,"4":2.0,"12":-1.0})");

    // Two names for one integer are one entry, in the first one's place.
    const auto merged = fromJson<Scores>(Json::parse(R"({"4":1.0,"9":2.0,"04":3.0})"));
    EXPECT_EQ(toJson(merged).dump(), R"({"4":3.0,"9":2.0})");
}

TEST(OrderedMap, JsonRefusesBadKeysAndValues) {
    const char* bad[] = {R"([])", R"({"x":1.0})", R"({"":1.0})", R"({"1":"one"})",
                         R"({"99999999999999999999":1.0})"};
    for (const char* text : bad) {
        EXPECT_THROW(fromJson<Scores>(Json::parse(text)), JsonError) << text;
    }
}

}  // namespace
}  // namespace qd::framework
