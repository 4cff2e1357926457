#include "models/media/resource_info.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

TEST(ResourceInfo, ConvertsWhatItCan) {
    const auto r = ResourceInfo::fromJson(Json::parse(
        R"({"id": "12", "name": "", "type": 1.9, "subtype": "x", "url": 5, "createTime": -3.5, "uuid": null})"));
    EXPECT_EQ(r.id, 12);
    EXPECT_FALSE(r.name);
    EXPECT_EQ(r.type, 1);
    EXPECT_FALSE(r.subtype);
    EXPECT_EQ(r.url, QStringLiteral("5"));
    EXPECT_EQ(r.createTime, -3);
    EXPECT_FALSE(r.uuid);
    const Json empty = ResourceInfo::fromJson(Json::object()).toJson();
    EXPECT_EQ(test::keysOf(empty),
              (std::vector<std::string>{"id", "name", "tenant", "merchant", "url", "type", "subtype",
                                        "uploaderId", "createTime", "updateTime", "img", "uuid"}));
    for (const auto& [key, value] : empty.items()) {
        EXPECT_TRUE(value.is_null()) << key;
    }
    EXPECT_EQ(ResourceInfo::fromJson(r.toJson()), r);
}

TEST(ResourceInfo, TypeTables) {
    EXPECT_EQ(ResTypeInfo::code(ResType::pic), 7);
    EXPECT_EQ(ResTypeInfo::key(ResType::video), QStringLiteral("VIDEO"));
    EXPECT_EQ(ResTypeInfo::label(ResType::audio), QStringLiteral("音频"));
    EXPECT_EQ(ResTypeInfo::toString(ResType::audio), QStringLiteral("ResType.audio"));
    const QList<ResSubTypes> pictures = ResSubTypesInfo::of(ResType::pic);
    EXPECT_EQ(pictures.size(), 5);
    EXPECT_EQ(pictures.first(), ResSubTypes::picCover);
    EXPECT_EQ(ResSubTypesInfo::code(ResSubTypes::picCover), 1);
    EXPECT_EQ(ResSubTypesInfo::typeCode(ResSubTypes::mp3Marketing), 3);
    EXPECT_EQ(ResSubTypesInfo::code(ResSubTypes::mp3Marketing), 3);
    EXPECT_EQ(ResSubTypesInfo::label(ResSubTypes::picHead), QStringLiteral("头像"));
    EXPECT_EQ(ResSubTypesInfo::key(ResSubTypes::movCourse), QStringLiteral("MOV_COURSE"));
    EXPECT_EQ(ResSubTypesInfo::toString(ResSubTypes::picVideo), QStringLiteral("ResSubTypes.picVideo"));
    EXPECT_EQ(ResSubTypesInfo::values().size(), 11);
}

}  // namespace
}  // namespace qd::models
