#include "models/praxis/praxis_resource.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

Json resourceJson() {
    return Json::parse(R"({"resourceId": "drug-1", "name": " 阿司匹林 ", "updatedAt": "2024-01-01T00:00:00Z",
        "resourceType": "drug", "aliases": ["ASA", 5], "tags": "single", "scope": {"dept": "心内"},
        "evidence": [{"type": "guideline", "locator": "p.3"}, "text"], "resourceVersion": "3",
        "status": "published", "reviewStatus": "approved"})");
}

TEST(PraxisResource, ReadsTolerantlyAndWritesInOrder) {
    const PraxisResource r = PraxisResource::fromJson(resourceJson());
    EXPECT_EQ(r.name, QStringLiteral(" 阿司匹林 "));
    EXPECT_EQ(r.resourceType, PraxisResourceType::drug);
    EXPECT_EQ(r.aliases, (QList<QString>{"ASA", "5"}));
    EXPECT_TRUE(r.tags.isEmpty());
    EXPECT_EQ(r.evidence.size(), 1);
    EXPECT_EQ(r.evidence[0].title, QString());
    EXPECT_EQ(r.evidence[0].locator, QStringLiteral("p.3"));
    EXPECT_EQ(r.resourceVersion, 3);
    EXPECT_EQ(r.lifecycleStatus, PraxisResourceLifecycleStatus::published);
    EXPECT_EQ(r.reviewStatus, PraxisReviewStatus::approved);
    EXPECT_TRUE(r.payload.is_object() && r.payload.empty());
    const Json written = r.toJson();
    EXPECT_EQ(test::keysOf(written),
              (std::vector<std::string>{"resourceId", "resourceType", "name", "aliases", "tags", "scope",
                                        "payload", "evidence", "resourceVersion", "lifecycleStatus",
                                        "reviewStatus", "updatedAt"}));
    EXPECT_EQ(test::keysOf(written["evidence"][0]), (std::vector<std::string>{"type", "title", "locator"}));
    EXPECT_EQ(PraxisResource::fromJson(written), r);
}

TEST(PraxisResource, FallbackTable) {
    const struct {
        const char* name;
        const char* key;
        Json value;
        std::function<bool(const PraxisResource&)> check;
    } cases[] = {
        {"type in capitals", "resourceType", "DRUG",
         [](const PraxisResource& r) { return r.resourceType == PraxisResourceType::unknown; }},
        {"unknown lifecycle wins over status", "lifecycleStatus", "live",
         [](const PraxisResource& r) { return r.lifecycleStatus == PraxisResourceLifecycleStatus::unknown; }},
        {"version fraction", "resourceVersion", 2.9,
         [](const PraxisResource& r) { return r.resourceVersion == 2; }},
        {"version empty text", "resourceVersion", "",
         [](const PraxisResource& r) { return r.resourceVersion == 1; }},
        {"version null", "resourceVersion", nullptr,
         [](const PraxisResource& r) { return r.resourceVersion == 1; }},
        {"subtype number", "resourceSubtype", 4,
         [](const PraxisResource& r) { return r.resourceSubtype == "4"; }},
    };
    for (const auto& c : cases) {
        Json json = resourceJson();
        json[c.key] = c.value;
        EXPECT_TRUE(c.check(PraxisResource::fromJson(json))) << c.name;
    }
    Json capitals = resourceJson();
    capitals["resourceType"] = "DRUG";
    EXPECT_EQ(PraxisResource::fromJson(capitals).toJson()["resourceType"], "unknown");
    for (const char* key : {"resourceId", "name", "updatedAt"}) {
        for (const Json& bad : {Json("   "), Json(), Json(5)}) {
            Json json = resourceJson();
            json[key] = bad;
            try {
                PraxisResource::fromJson(json);
                ADD_FAILURE() << key;
            } catch (const PraxisFormatError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Praxis %1 is required").arg(QLatin1String(key)));
            }
        }
    }
}

TEST(PraxisResponse, EnvelopesToFailures) {
    const struct {
        const char* name;
        Json envelope;
        const char* code;
        const char* message;
        std::optional<qint64> result;
    } cases[] = {
        {"not an object", Json::array(), "invalid_response", "Praxis Result.code must be an integer",
         std::nullopt},
        {"code as text", Json::parse(R"({"code": "200"})"), "invalid_response",
         "Praxis Result.code must be an integer", std::nullopt},
        {"code fraction", Json::parse(R"({"code": 200.0})"), "invalid_response",
         "Praxis Result.code must be an integer", std::nullopt},
        {"blank error code", Json::parse(R"({"code": 500, "errorCode": "  "})"), "request_failed",
         "Praxis request failed", 500},
        {"given texts",
         Json::parse(R"({"code": 404, "errorCode": "praxis_sync_receipt_not_found", "errorMsg": ""})"),
         "praxis_sync_receipt_not_found", "", 404},
    };
    for (const auto& c : cases) {
        try {
            decodePraxisResponse(c.envelope);
            ADD_FAILURE() << c.name;
        } catch (const PraxisApiFailure& f) {
            EXPECT_EQ(f.errorCode(), QString::fromUtf8(c.code)) << c.name;
            EXPECT_EQ(f.errorMsg(), QString::fromUtf8(c.message)) << c.name;
            EXPECT_EQ(f.resultCode(), c.result) << c.name;
            EXPECT_FALSE(f.httpStatus());
        }
    }
    const Json ok = Json::parse(R"({"code": 200, "data": "anything"})");
    EXPECT_EQ(&decodePraxisResponse(ok), &ok);
    EXPECT_EQ(PraxisApiFailure(QStringLiteral("x"), QString(), 500).toString(),
              QStringLiteral("PraxisApiFailure(x, result=500, http=null)"));
}

}  // namespace
}  // namespace qd::models
