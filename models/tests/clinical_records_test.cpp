#include "framework/core/errors.h"
#include "framework/models/common/display_colors.h"
#include "framework/models/user_data/user_data_factory.h"
#include "models/agent_schema_convert.h"
#include "models/clinical/clinical_records.h"
#include "models/clinical/user_profile.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::fromJson;
using framework::Json;
using framework::toJson;

Json inquiryJson(const char* extra = "") {
    return Json::parse(std::string(R"({"id": 7, "text": "问诊", "createTime": 1700000000000.9, "duration": 60,
                                       "updateTime": 1700000000001, "tableName": "clinical_inquiry")") +
                       extra + "}");
}

Json recordJson(const char* extra = "") {
    return Json::parse(std::string(R"({"id": 8, "text": "病历", "createTime": 1, "scope": 2.5, "updateTime": 3)") +
                       extra + "}");
}

TEST(ClinicalInquiry, GoldenJson) {
    const auto inquiry = ClinicalInquiry::fromJson(
        inquiryJson(R"(, "author_id": 42, "jsonId": 9, "userId": 5, "startTime": 10, "schemas": {"3": [{"schema": "SUMMARY", "content": "A"}, {"x": 1}]})"));
    EXPECT_EQ(inquiry.authorId, 42) << "the snake-case author is the fallback";
    EXPECT_EQ(inquiry.jsonId, 0);
    EXPECT_EQ(inquiry.userId, -1);
    EXPECT_FALSE(inquiry.startTime);
    EXPECT_EQ(inquiry.createTime, 1700000000000);
    const Json written = inquiry.toJson();
    EXPECT_EQ(written.dump(),
              Json::parse(R"({"id":7,"text":"问诊","createTime":1700000000000,"type":null,"title":"",
                  "tableName":"clinical_inquiry","dateTime":0,"recordTime":"","chatId":0,"authorId":42,"twinId":-1,
                  "startTime":null,"endTime":null,"clinicalId":null,"url":null,"originalText":null,
                  "processedText":null,"note":null,"logs":null,"clinicalName":null,"authorName":null,
                  "duration":60,"updateTime":1700000000001,"detail":"",
                  "schemas":{"3":[{"content":"A"},{"x":1}]}})")
                  .dump());
    ASSERT_NE(inquiry.schemas.find(3), nullptr);
    EXPECT_TRUE(std::holds_alternative<AgentSchemaPtr>(inquiry.schemas.find(3)->front()));
    EXPECT_EQ(ClinicalInquiry::fromJson(written).toJson(), written) << "each output by its own writer";

    const auto both = ClinicalInquiry::fromJson(inquiryJson(R"(, "authorId": 1, "author_id": 2)"));
    EXPECT_EQ(both.authorId, 1);
    const auto neither = ClinicalInquiry::fromJson(inquiryJson(R"(, "authorId": null, "tableName": null)"));
    EXPECT_EQ(neither.authorId, -1);
    EXPECT_EQ(neither.tableName, "unknown");
    EXPECT_EQ(neither.title, "");
}

TEST(ClinicalInquiry, LengthAndSchemas) {
    auto inquiry = ClinicalInquiry::fromJson(inquiryJson());
    EXPECT_EQ(inquiry.length(), 0);
    EXPECT_FALSE(inquiry.isNotEmpty());
    inquiry.originalText = "";
    inquiry.processedText = QString(120, QLatin1Char('a'));
    EXPECT_EQ(inquiry.length(), 120);
    EXPECT_TRUE(inquiry.isNotEmpty());
    inquiry.originalText = "短";
    EXPECT_EQ(inquiry.length(), 1);
    EXPECT_EQ(inquiry.tableDataType(), 70);
    EXPECT_EQ(inquiry.color(), framework::DisplayColors::purple());
    for (const char* empty : {R"(, "schemas": {})", R"(, "schemas": [])", R"(, "schemas": null)"}) {
        EXPECT_TRUE(ClinicalInquiry::fromJson(inquiryJson(empty)).schemas.isEmpty()) << empty;
    }
    EXPECT_THROW(ClinicalInquiry::fromJson(inquiryJson(R"(, "schemas": {"x": []})")), framework::JsonError);
}

TEST(ClinicalRecord, GoldenJsonAndTwinId) {
    const auto record = ClinicalRecord::fromJson(recordJson(R"(, "twinId": 5, "author_id": 3)"));
    EXPECT_EQ(record.twinId, -1);
    EXPECT_EQ(record.scope, 2);
    EXPECT_EQ(record.tableDataType(), 71);
    EXPECT_EQ(record.color(), framework::DisplayColors::purple());
    const Json written = record.toJson();
    EXPECT_EQ(test::keysOf(written),
              (std::vector<std::string>{"id", "text", "createTime", "type", "title", "tableName", "dateTime",
                                        "recordTime", "chatId", "startTime", "endTime", "authorId", "clinicalId",
                                        "content", "model", "scope", "updateTime", "outputSign", "detail",
                                        "schemas", "clinicalName", "authorName"}));
    EXPECT_EQ(written.at("authorId"), 3);
    EXPECT_EQ(written.at("schemas"), Json::object());
}

TEST(ClinicalRecords, RequiredKeysAndWrongKinds) {
    for (const char* key : {"id", "text", "createTime", "duration", "updateTime"}) {
        Json json = inquiryJson();
        json.erase(key);
        EXPECT_THROW(ClinicalInquiry::fromJson(json), framework::JsonError) << key;
        json[key] = nullptr;
        EXPECT_THROW(ClinicalInquiry::fromJson(json), framework::JsonError) << key;
    }
    for (const char* key : {"id", "text", "createTime", "scope", "updateTime"}) {
        Json json = recordJson();
        json.erase(key);
        EXPECT_THROW(ClinicalRecord::fromJson(json), framework::JsonError) << key;
    }
    EXPECT_THROW(ClinicalInquiry::fromJson(inquiryJson(R"(, "author_id": "42")")), framework::JsonError);
    EXPECT_THROW(ClinicalRecord::fromJson(recordJson(R"(, "content": 4)")), framework::JsonError);
}

TEST(ClinicalRecords, MixedListsBuildTheClinicalKinds) {
    framework::UserDataFactory factory;
    ClinicalInquiry::registerKind(factory);
    ClinicalRecord::registerKind(factory);
    Json record = recordJson(R"(, "author_id": 4)");
    record["tableName"] = "clinical_record";
    const auto list = factory.readList(Json::array({inquiryJson(R"(, "author_id": 9)"), record}));
    ASSERT_EQ(list.size(), 2);
    ASSERT_TRUE(dynamic_cast<const ClinicalInquiry*>(list[0].get()));
    EXPECT_EQ(list[0]->authorId, 9);
    ASSERT_TRUE(dynamic_cast<const ClinicalRecord*>(list[1].get()));
    EXPECT_EQ(list[1]->authorId, 4);
    EXPECT_EQ(list[1]->tableDataType(), 71);
}

TEST(ClinicalUserProfile, GoldenJson) {
    const Json minimal = Json::parse(R"({"id": 1, "doctorId": 2, "name": "李四", "type": 0, "status": 1,
                                         "gender": 2, "age": 33.9, "createTime": 5, "updateTime": 6})");
    const Json written = toJson(fromJson<UserProfile>(minimal));
    EXPECT_EQ(written.size(), 26u);
    EXPECT_EQ(written.at("stars").dump(), "0.0");
    EXPECT_EQ(written.at("age"), 33);
    EXPECT_TRUE(written.at("bindStatus").is_null());
    EXPECT_EQ(test::keysOf(written).back(), "doctorName");
    Json rated = minimal;
    rated["stars"] = 4;
    EXPECT_EQ(fromJson<UserProfile>(rated).stars, 4.0);
    for (const char* key : {"doctorId", "name"}) {
        Json missing = minimal;
        missing.erase(key);
        EXPECT_THROW(fromJson<UserProfile>(missing), framework::JsonError) << key;
    }
}

}  // namespace
}  // namespace qd::models
