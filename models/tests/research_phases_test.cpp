#include "models/research/research_group.h"
#include "models/research/research_phases.h"
#include "testing/fixed_time_zone.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

TEST(ResearchPhases, ParseOrdersAndFilters) {
    const std::pair<std::optional<QString>, QStringList> cases[] = {
        {std::nullopt, {"0W"}},
        {"", {"0W"}},
        {"  ", {"0W"}},
        {"x, 1Q", {"0W"}},
        {"1m, 2w,1M,0w", {"0W", "2W", "1M"}},
        {"4W,1M", {"4W", "1M"}},
        {"1M,4W", {"1M", "4W"}},
        {"1Y,0Y,0M,0W", {"0Y", "0M", "0W", "1Y"}},
        {"01M,1M", {"01M", "1M"}},
        {"1 W,2W", {"2W"}},
        {"52W,1Y,18M", {"52W", "1Y", "18M"}},
    };
    for (const auto& [text, codes] : cases) {
        EXPECT_EQ(ResearchPhases::parse(text), codes) << text.value_or("null").toStdString();
    }
}

TEST(ResearchPhases, OffsetsAndStartTimes) {
    const std::pair<QString, qint64> offsets[] = {
        {"0W", 0},  {"1W", 7},  {"1M", 28}, {"1Y", 364}, {"18M", 504}, {" 2Y ", 728},
        {"1m", 0},  {"W", 0},   {"-1W", 0}, {"99999999999999999999W", 0},
    };
    for (const auto& [code, days] : offsets) {
        EXPECT_EQ(ResearchPhases::offsetDays(code), days) << code.toStdString();
    }
    EXPECT_TRUE(ResearchPhases::isValid(" 4W "));
    EXPECT_FALSE(ResearchPhases::isValid("4w"));
    EXPECT_FALSE(ResearchPhases::isValid("4WW"));
    EXPECT_EQ(ResearchPhases::phaseStartTime("1W", 1000), 1000 + 604800000LL);
    EXPECT_EQ(ResearchPhases::phaseStartTime("bad", 1000), 1000);
}

Json groupJson() {
    return Json::parse(R"({"id": 12.9, "userId": 1, "name": "A组", "scope": 1, "type": 1, "status": 1,
                           "projectId": 3, "subjectNavId": 0, "researchNavId": -1, "selected": true})");
}

TEST(ModelsResearchGroup, DefaultsOrderAndTexts) {
    const auto group = framework::fromJson<ResearchGroup>(groupJson());
    EXPECT_EQ(group.id, 12);
    EXPECT_EQ(group.showHealthy, 1);
    EXPECT_EQ(group.pushWithMsg, 0);
    EXPECT_FALSE(group.autoNum) << "stays null in this copy";
    EXPECT_EQ(group.phases, "0W");
    const Json written = framework::toJson(group);
    EXPECT_EQ(test::keysOf(written),
              (std::vector<std::string>{"id", "userId", "name", "description", "scope", "type", "status", "projectId",
                                        "subjectNavId", "researchNavId", "numPrefix", "autoNum", "showHealthy",
                                        "pushWithMsg", "startTime", "endTime", "createTime", "updateTime",
                                        "selected", "subjectTags", "researchTags", "phases"}));
    EXPECT_TRUE(written.at("numPrefix").is_null());
    EXPECT_TRUE(written.at("autoNum").is_null());
    EXPECT_EQ(group.startTimeStr(), "/");
    EXPECT_EQ(group.toString(),
              "ResearchGroup{id: 12, userId: 1, name: A组, description: null, scope: 1, type: 1, status: 1, "
              "projectId: 3, subjectNavId: 0, researchNavId: -1, showHealthy: 1, startTime: null, endTime: null, "
              "createTime: null, updateTime: null, selected: true, subjectTags: , researchTags: }");
    Json noSelected = groupJson();
    noSelected["selected"] = nullptr;
    EXPECT_THROW(framework::fromJson<ResearchGroup>(noSelected), framework::JsonError);
    noSelected.erase("selected");
    EXPECT_THROW(framework::fromJson<ResearchGroup>(noSelected), framework::JsonError);
}

}  // namespace
}  // namespace qd::models
