#include "framework/core/errors.h"
#include "framework/core/record.h"
#include "framework/models/navigation/chat_config.h"
#include "framework/models/navigation/content_item_data.h"
#include "framework/models/navigation/flow_index_node_data.h"
#include "framework/models/navigation/id_content_request.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/models/navigation/option_item.h"
#include "framework/models/navigation/patient_record_selected.h"
#include "framework/models/navigation/record_prop_info.h"
#include "framework/models/navigation/section_item_data.h"
#include "framework/models/navigation/studio_resource.h"
#include "framework/models/navigation/toast_action.h"

#include "testing/record_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace qd::framework {
namespace {

using qd::test::failedKey;

const char* const kMinimalItem =
    R"({"nodeId":1,"fixedNodeId":2,"nodeType":3,"text":"冥想","img":"m.png","navType":4,"modeType":5,"stars":3})";

TEST(NavCategory, MissingListsAreEmptyButShowListIsRequired) {
    const NavCategory category =
        fromJson<NavCategory>(Json::parse(R"({"nodeId":1,"text":"t","index":0,"nodeType":2,"showList":[]})"));
    EXPECT_TRUE(category.list.isEmpty());
    EXPECT_TRUE(category.options.isEmpty());
    EXPECT_EQ(failedKey([] {
                  fromJson<NavCategory>(Json::parse(R"({"nodeId":1,"text":"t","index":0,"nodeType":2})"));
              }),
              QStringLiteral("showList"));
}

TEST(NavCategory, FullCategoryRoundTripsInKeyOrder) {
    const Json category = Json::parse(R"({"nodeId":1,"text":"放松","index":2,"nodeType":3,
        "list":[{"nodeId":1,"fixedNodeId":2,"nodeType":3,"text":"冥想","img":"m.png","tableType":25,"navType":4,
            "modeType":5,"contentType":6,"jsonId":7,"tmpId":8,"intro":"in","minutes":"10","virtualName":"小安",
            "age":30,"gender":1,"virtualType":2,"virtualId":9,"path":"/p","eventType":2,"prompt":"pr",
            "elementKind":7,"stars":4,"language":3,
            "extend":{"nodeId":1,"nodeType":2,"text":"e","img":"","intro":null,"stars":5,
                "files":[{"type":1,"url":"u","name":"n","isDownloadable":1}],"memory":"m","jsonId":null,
                "tableType":3,"contentType":null,"modeType":2,"flowType":4}}],
        "showList":[],
        "options":[{"text":"是","subtext":null,"type":"radio","key":"k","value":{"any":[1,2.5]},"action":null,
            "icon":null,"dimId":"d","required":true,"options":[{"text":"a","score":1.5}]}]})");
    const NavCategory read = fromJson<NavCategory>(category);
    EXPECT_EQ(read.list.at(0).extend->files->at(0).url, QStringLiteral("u"));
    EXPECT_FALSE(read.list.at(0).selected);
    EXPECT_EQ(toJson(read).dump(), category.dump());
}

TEST(NavContentNodeData, MissingKeysTakeTheirDefaults) {
    const NavContentNodeData item = fromJson<NavContentNodeData>(Json::parse(kMinimalItem));
    EXPECT_EQ(item.eventType, 1);
    EXPECT_EQ(item.elementKind, 132);
    EXPECT_EQ(item.language, 1);
    EXPECT_EQ(item.path, QString());
    EXPECT_EQ(item.prompt, QString());
    EXPECT_EQ(item.tableType, std::nullopt);
    EXPECT_EQ(item.extend, std::nullopt);
    EXPECT_EQ(item.flowType(), 0);
    const Json written = toJson(item);
    EXPECT_EQ(written.size(), 25u);  // `selected` is not part of JSON
    EXPECT_TRUE(written["extend"].is_null());
}

TEST(NavContentNodeData, FlowKindOfTableType) {
    const std::pair<std::optional<int>, int> cases[] = {
        {3, 4},  {4, 3},  {7, 8},   {10, 7},  {13, 6},  {14, 18}, {21, 34}, {25, 39}, {26, 39},
        {29, 1}, {40, 0}, {41, 39}, {44, 39}, {47, 39}, {48, 0},  {0, 0},   {-1, 0},  {std::nullopt, 0},
    };
    for (const auto& [tableType, flowKind] : cases) {
        NavContentNodeData item;
        item.tableType = tableType;
        EXPECT_EQ(item.flowType(), flowKind) << tableType.value_or(-999);
    }
}

struct RequiredCase {
    const char* name;
    std::function<void()> read;
    const char* key;
};

void PrintTo(const RequiredCase& c, std::ostream* os) {
    *os << c.name;
}

template <class R>
std::function<void()> reading(const char* json) {
    return [json] { fromJson<R>(Json::parse(json)); };
}

class NavigationRecordRequires : public ::testing::TestWithParam<RequiredCase> {};

TEST_P(NavigationRecordRequires, NamesTheKey) {
    EXPECT_EQ(failedKey(GetParam().read), QString::fromLatin1(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationRecordRequires,
    ::testing::Values(
        RequiredCase{
            "ItemWithoutStars",
            reading<NavContentNodeData>(
                R"({"nodeId":1,"fixedNodeId":2,"nodeType":3,"text":"","img":"","navType":4,"modeType":5})"),
            "stars"},
        RequiredCase{
            "ItemWithBadExtend",
            reading<NavContentNodeData>(
                R"({"nodeId":1,"fixedNodeId":2,"nodeType":3,"text":"","img":"","navType":4,"modeType":5,
                             "stars":1,"extend":{"nodeId":1,"nodeType":2,"text":"e"}})"),
            "extend.img"},
        RequiredCase{"FileWithoutDownloadFlag",
                     reading<NavExtendFileData>(R"({"type":1,"url":"u","name":"n"})"), "isDownloadable"},
        RequiredCase{"FlowIndexWithoutKey",
                     reading<FlowIndexNodeData>(
                         R"({"nodeId":1,"nodeType":2,"jsonId":3,"group":4,"text":"t","img":""})"),
                     "key"},
        RequiredCase{"ContentItemWithoutImg", reading<ContentItemData>(R"({"text":"t"})"), "img"},
        RequiredCase{"AnswerWithoutScore", reading<QAnswerItem>(R"({"text":"a"})"), "score"},
        RequiredCase{"OptionWithBadAnswer", reading<OptionItem>(R"({"options":[{"text":"a","score":"1"}]})"),
                     "options[0].score"},
        RequiredCase{"ChatConfigWithoutImg", reading<ChatConfig>(R"({"id":1,"name":"n"})"), "img"},
        RequiredCase{
            "StudioResourceWithoutMinutes",
            reading<StudioResource>(
                R"({"id":1,"agentId":2,"jsonId":3,"flowType":4,"contentType":5,"text":"t","intro":"i",
                             "img":"","status":1,"createTime":0,"updateTime":0})"),
            "minutes"},
        RequiredCase{"ToastWithoutIcon", reading<ToastAction>(R"({"title":"t"})"), "icon"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlowIndexNodeData, OptionalKeysAbsent) {
    const FlowIndexNodeData entry = fromJson<FlowIndexNodeData>(
        Json::parse(R"({"nodeId":1,"nodeType":2,"jsonId":3,"group":4,"key":"k","text":"t","img":""})"));
    EXPECT_EQ(entry.recordType, -1);
    EXPECT_EQ(entry.flowType, std::nullopt);
    EXPECT_EQ(entry.options, std::nullopt);
}

TEST(ContentItemData, DescriptionPrefersReasonThenIntro) {
    const std::tuple<const char*, const char*> cases[] = {
        {R"({"text":"t","img":"","recReason":"","intro":"abc"})", "abc"},
        {R"({"text":"t","img":"","recReason":"why","intro":"abc"})", "why"},
        {R"({"text":"t","img":"","recReason":"","intro":""})", ""},
        {R"({"text":"t","img":""})", ""},
    };
    for (const auto& [json, expected] : cases) {
        EXPECT_EQ(fromJson<ContentItemData>(Json::parse(json)).description(), QString::fromUtf8(expected))
            << json;
    }
    const ContentItemData item = fromJson<ContentItemData>(Json::parse(R"({"text":"t","img":""})"));
    EXPECT_EQ(item.modeType, 2);
    EXPECT_EQ(item.stars, 0);
}

TEST(OptionItem, DisplayTextFallsBackToSubtextThenContinue) {
    const std::tuple<const char*, const char*> cases[] = {
        {R"({"text":"好","subtext":"s"})", "好"},
        {R"({"text":"","subtext":"s"})", "s"},
        {R"({"subtext":""})", "继续"},
        {"{}", "继续"},
    };
    for (const auto& [json, expected] : cases) {
        EXPECT_EQ(fromJson<OptionItem>(Json::parse(json)).displayText(), QString::fromUtf8(expected)) << json;
    }
}

TEST(OptionItem, EmptyObjectWritesTenNulls) {
    const Json written = toJson(fromJson<OptionItem>(Json::parse("{}")));
    EXPECT_EQ(written.dump(),
              R"({"text":null,"subtext":null,"type":null,"key":null,"value":null,"action":null,"icon":null,)"
              R"("dimId":null,"required":null,"options":null})");
}

TEST(QAnswerItem, WholeScoreIsWrittenAsReal) {
    const QAnswerItem answer = fromJson<QAnswerItem>(Json::parse(R"({"text":"a","score":3})"));
    EXPECT_EQ(answer.score, 3.0);
    EXPECT_EQ(toJson(answer).dump(), R"({"text":"a","score":3.0})");
}

TEST(StudioResource, MissingModeTypeAndStarsTakeTwoAndFive) {
    const StudioResource resource = fromJson<StudioResource>(Json::parse(
        R"({"id":1,"agentId":2,"jsonId":3,"flowType":4,"contentType":5,"text":"t","intro":"i","img":"",
            "status":1,"minutes":10,"createTime":0,"updateTime":0})"));
    EXPECT_EQ(resource.modeType, 2);
    EXPECT_EQ(resource.stars, 5);
    EXPECT_FALSE(resource.added);
    EXPECT_EQ(toJson(resource).size(), 14u);
}

TEST(WrittenOnlyRecords, WriteTheirKeys) {
    EXPECT_EQ(toJson(RecordPropInfo{QStringLiteral("chiefComplaint"), QStringLiteral("头痛")}).dump(),
              R"({"prop":"chiefComplaint","content":"头痛"})");
    EXPECT_EQ(toJson(IdContentRequest{12, QStringLiteral("备注")}).dump(), R"({"id":12,"content":"备注"})");
    EXPECT_EQ(toJson(SectionItemData{}).dump(), "{}");
    EXPECT_NO_THROW(fromJson<QList<SectionItemData>>(Json::parse(R"([{"any":1},{}])")));
}

TEST(PatientRecordSelected, TextIsTheContentAndEmptyMeansNoRecord) {
    PatientRecordSelected selected;
    EXPECT_TRUE(selected.isEmpty());
    selected.empi = QStringLiteral("E1");
    selected.setText(QStringLiteral("胸闷"));
    EXPECT_FALSE(selected.isEmpty());
    EXPECT_EQ(selected.content, QStringLiteral("胸闷"));
    EXPECT_EQ(selected.text(), QStringLiteral("胸闷"));
}

}  // namespace
}  // namespace qd::framework
