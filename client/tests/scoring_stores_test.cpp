#include "client/data/scoring_api.h"
#include "client/data/scoring_repository.h"
#include "client/models/dwd_scoring_manual.h"
#include "client/stores/dialog_store.h"
#include "client/stores/scoring_store.h"
#include "framework/core/json_parse.h"
#include "framework/core/record.h"
#include "testing/change_counter.h"
#include "testing/decoder_fixtures.h"
#include "testing/fixed_time_zone.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace qd::client {
namespace {

using framework::fromJson;
using framework::Json;
using framework::observe;
using framework::PatientRecordSelected;
using framework::RecordPropInfo;
using framework::Subscription;
using models::AdsPatientDetail;
using models::AdsPatientInfo;
using test::ChangeCounter;

AdsPatientInfo patient(const char* empi) {
    AdsPatientInfo info;
    info.id = 1;
    info.empi = QString::fromLatin1(empi);
    return info;
}

AdsPatientDetail detailOf(const char* empi) {
    AdsPatientDetail detail;
    detail.info = patient(empi);
    return detail;
}

PatientRecordSelected selection(const char* prop) {
    PatientRecordSelected selected;
    selected.empi = QStringLiteral("E-1");
    selected.tableId = 12;
    selected.tableType = 12;
    selected.tableProp = QString::fromLatin1(prop);
    selected.content = QStringLiteral("头痛三天");
    return selected;
}

std::unique_ptr<ScoringStore> scoringStore() {
    return std::make_unique<ScoringStore>(std::make_shared<ScoringRepository>(nullptr));
}

TEST(ScoringStore, StartsEmptyAndSaysSoInItsTextForm) {
    const auto store = scoringStore();
    EXPECT_EQ(store->taskId().get(), -1);
    EXPECT_TRUE(store->scoringConfigIsEmpty());
    EXPECT_EQ(store->description(),
              "isLoading: false,\ntaskId: -1,\nrecordProps: [],\nrecordTimeStr: ,\nadsPatientDetail: null,\n"
              "adsPatientInfo: null,\nadsPatientDetailTmp: null,\nrecordSelected: null,\n"
              "scoreDimItemInfo: null,\nscoringConfig: {}\n    ");
    EXPECT_EQ(store->recordSelected().objectName(), "_ScoringStore.recordSelected");
    EXPECT_EQ(store->scoringConfig().objectName(), "_ScoringStore.scoringConfig");
}

TEST(ScoringStore, TheDetailReplacesTheChosenPatientInOneNotificationEach) {
    const auto store = scoringStore();
    store->setAdsPatientInfo(patient("B"));
    ChangeCounter details(store->adsPatientDetail());
    ChangeCounter infos(store->adsPatientInfo());
    bool infoInPlaceWhenDetailHeard = false;
    const Subscription s = observe(store->adsPatientDetail(), nullptr, [&] {
        infoInPlaceWhenDetailHeard =
            store->adsPatientInfo().get() && store->adsPatientInfo().get()->empi == "A";
    });

    store->setAdsPatientDetail(detailOf("A"));
    EXPECT_EQ(details.count, 1);
    EXPECT_EQ(infos.count, 1);
    EXPECT_TRUE(infoInPlaceWhenDetailHeard) << "observers see the detail and its patient together";
    EXPECT_EQ(store->adsPatientInfo().get()->empi, "A");

    store->setAdsPatientDetail(detailOf("A"));
    EXPECT_EQ(details.count + infos.count, 2) << "the same detail again changes nothing";
}

TEST(ScoringStore, EqualWritesNotifyNobody) {
    const auto store = scoringStore();
    ChangeCounter selected(store->recordSelected());
    ChangeCounter props(store->recordProps());
    ChangeCounter time(store->recordTimeStr());
    ChangeCounter config(store->scoringConfig());
    const QList<RecordPropInfo> recordProps{{QStringLiteral("chiefComplaint"), QStringLiteral("头痛")}};
    models::ScoreDimItemsInfo dimension;
    dimension.prop = QStringLiteral("chiefComplaint");
    for (int round = 0; round < 2; ++round) {
        store->setRecordSelected(selection("chiefComplaint"));
        store->setRecordProps(recordProps);
        store->setRecordTimeStr(QStringLiteral("2024-05-01 08:30"));
        store->setScoringConfig({{QStringLiteral("chiefComplaint"), {dimension}}});
    }
    EXPECT_EQ(selected.count, 1);
    EXPECT_EQ(props.count, 1);
    EXPECT_EQ(time.count, 1);
    EXPECT_EQ(config.count, 1);
    store->setRecordSelected(selection("presentIllness"));
    EXPECT_EQ(selected.count, 2);
}

TEST(ScoringStore, TheTeardownForgetsTheSelectionButKeepsTheConfiguration) {
    const auto store = scoringStore();
    models::ScoreDimItemInfo item;
    item.inputs = {QStringLiteral("expert note")};
    store->setAdsPatientDetail(detailOf("A"));
    store->setRecordSelected(selection("chiefComplaint"));
    store->setRecordProps({{QStringLiteral("chiefComplaint"), QStringLiteral("头痛")}});
    store->setRecordTimeStr(QStringLiteral("2024-05-01 08:30"));
    store->setScoreDimItemInfo(item);
    store->setScoringConfig({{QStringLiteral("chiefComplaint"), {}}});

    store->resetAccountData();
    EXPECT_FALSE(store->adsPatientDetail().get());
    EXPECT_FALSE(store->adsPatientInfo().get());
    EXPECT_FALSE(store->recordSelected().get());
    EXPECT_FALSE(store->scoreDimItemInfo().get());
    EXPECT_TRUE(store->recordProps().get().isEmpty());
    EXPECT_TRUE(store->recordTimeStr().get().isEmpty());
    EXPECT_FALSE(store->scoringConfigIsEmpty());
    EXPECT_EQ(store->description(),
              "isLoading: false,\ntaskId: -1,\nrecordProps: [],\nrecordTimeStr: ,\nadsPatientDetail: null,\n"
              "adsPatientInfo: null,\nadsPatientDetailTmp: null,\nrecordSelected: null,\n"
              "scoreDimItemInfo: null,\nscoringConfig: {chiefComplaint: []}\n    ");
}

TEST(DialogStore, CarriesThePatientAndRecordAndForgetsThemAtTheTeardown) {
    DialogStore store;
    store.setAdsPatientDetail(detailOf("A"));
    store.setRecordSelected(selection("chiefComplaint"));
    store.setRecordProps({{QStringLiteral("chiefComplaint"), QStringLiteral("头痛")}});
    const QString text = store.description();
    EXPECT_EQ(
        text,
        "isLoading: false,\ntaskId: -1,\nrecordProps: [Instance of 'RecordPropInfo'],\n"
        "adsPatientDetail: Instance of 'AdsPatientDetail',\nadsPatientInfo: Instance of 'AdsPatientInfo',\n"
        "adsPatientDetailTmp: null,\nrecordSelected: Instance of 'PatientRecordSelected'\n    ");
    EXPECT_FALSE(text.contains("头痛")) << "the text form carries no patient text";
    EXPECT_EQ(store.adsPatientInfo().objectName(), "_DialogStore.adsPatientInfo");

    ChangeCounter selected(store.recordSelected());
    store.resetAccountData();
    EXPECT_FALSE(store.adsPatientInfo().get());
    EXPECT_FALSE(store.recordSelected().get());
    EXPECT_TRUE(store.recordProps().get().isEmpty());
    EXPECT_EQ(selected.count, 1);
}

Json manualScore() {
    return Json{{"id", 5},
                {"empi", "E-1"},
                {"userId", 42},
                {"jsonId", 7},
                {"flowType", 26},
                {"tableId", 12},
                {"tableType", 12},
                {"tableProp", "chiefComplaint"},
                {"dimIndex", 0},
                {"itemIndex", 3},
                {"input", "补充"},
                {"output", "符合"},
                {"score", 2},
                {"status", 1},
                {"createTime", 0},
                {"updateTime", 1700000000000},
                {"inputs", Json::array({"a", "b"})}};
}

TEST(DwdScoringManual, ReadsAScoreAndDerivesItsKeyAndTime) {
    test::FixedTimeZone shanghai;
    Json json = manualScore();
    json["itemIndex"] = 3.9;
    const auto score = fromJson<DwdScoringManual>(json);
    EXPECT_EQ(score.itemIndex, 3) << "integers keep their integer part";
    EXPECT_EQ(score.key(), "chiefComplaint-0-3");
    EXPECT_EQ(score.createTimeStr(), "1970-01-01 08:00") << "0 is the epoch, not a placeholder";
    EXPECT_DOUBLE_EQ(score.score, 2.0);
    EXPECT_EQ(score.inputs, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

struct BadScoreCase {
    const char* name;
    std::function<void(Json&)> change;
    const char* failedKey;  // "<read>": the read succeeds
};

void PrintTo(const BadScoreCase& c, std::ostream* os) {
    *os << c.name;
}

class DwdScoringManualRead : public ::testing::TestWithParam<BadScoreCase> {};

TEST_P(DwdScoringManualRead, RequiresEveryKeyButInputAndOutput) {
    Json json = manualScore();
    GetParam().change(json);
    EXPECT_EQ(test::failedKey([&] { (void)fromJson<DwdScoringManual>(json); }), GetParam().failedKey);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DwdScoringManualRead,
    ::testing::Values(
        BadScoreCase{"MissingId", [](Json& j) { j.erase("id"); }, "id"},
        BadScoreCase{"MissingInputs", [](Json& j) { j.erase("inputs"); }, "inputs"},
        BadScoreCase{"NullScore", [](Json& j) { j["score"] = nullptr; }, "score"},
        BadScoreCase{"NullUpdateTime", [](Json& j) { j["updateTime"] = nullptr; }, "updateTime"},
        BadScoreCase{"NumericEmpi", [](Json& j) { j["empi"] = 1; }, "empi"},
        BadScoreCase{"NumericTableProp", [](Json& j) { j["tableProp"] = 3; }, "tableProp"},
        BadScoreCase{"TextScore", [](Json& j) { j["score"] = "2"; }, "score"},
        BadScoreCase{"TextDimIndex", [](Json& j) { j["dimIndex"] = "0"; }, "dimIndex"},
        BadScoreCase{"InputsWithANumber",
                     [](Json& j) {
                         j["inputs"] = Json::array({"a", 1});
                     },
                     "inputs[1]"},
        BadScoreCase{"InputsNotAList", [](Json& j) { j["inputs"] = "a"; }, "inputs"},
        BadScoreCase{"NumericInput", [](Json& j) { j["input"] = 1; }, "input"},
        BadScoreCase{"NullInputAndOutput", [](Json& j) { j["input"] = j["output"] = nullptr; }, "<read>"},
        BadScoreCase{"MissingInputAndOutput",
                     [](Json& j) {
                         j.erase("input");
                         j.erase("output");
                     },
                     "<read>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DwdScoringManual, WritesAllSeventeenKeysInOrderWithNulls) {
    Json json = manualScore();
    json["input"] = nullptr;
    json["output"] = nullptr;
    const Json written = framework::toJson(fromJson<DwdScoringManual>(json));
    EXPECT_EQ(test::keysOf(written),
              (std::vector<std::string>{"id", "empi", "userId", "jsonId", "flowType", "tableId", "tableType",
                                        "tableProp", "dimIndex", "itemIndex", "input", "output", "score",
                                        "status", "createTime", "updateTime", "inputs"}));
    EXPECT_TRUE(written["input"].is_null());
    EXPECT_TRUE(written["output"].is_null());
    EXPECT_TRUE(written["score"].is_number_float()) << "the score is written as a real number";
    EXPECT_NE(written.dump().find("\"score\":2.0"), std::string::npos) << written.dump();
}

// The fuzz seeds of the scores: one the reader takes, one it refuses at the bad input.
TEST(DwdScoringManual, FuzzSeedsReadAsTheTestsExpect) {
    const auto seeds = test::fixtures::scoringRecordTexts();
    ASSERT_EQ(seeds.size(), 2u);
    const auto score = fromJson<DwdScoringManual>(framework::parseJson(seeds[0]));
    EXPECT_EQ(score.tableId, 3);
    EXPECT_EQ(score.dimIndex, 0);
    EXPECT_EQ(score.updateTime, 9007199254740993);
    EXPECT_FALSE(score.input.has_value());
    EXPECT_EQ(test::failedKey([&] { (void)fromJson<DwdScoringManual>(framework::parseJson(seeds[1])); }),
              "inputs[1]");
}

}  // namespace
}  // namespace qd::client
