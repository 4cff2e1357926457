#include "framework/core/errors.h"
#include "framework/core/record.h"
#include "models/stores/assistant_store.h"
#include "models/stores/device_store.h"
#include "models/stores/hospital_store.h"
#include "models/stores/item_store.h"
#include "models/stores/user_store.h"
#include "testing/change_counter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace qd::models {
namespace {

using framework::fromJson;
using framework::Json;
using framework::NavCategory;
using framework::NavContentNodeData;
using framework::Observable;
using framework::observe;
using framework::Subscription;
using test::ChangeCounter;
using framework::UserProject;


OraPatientProfile profile(const char* name, const char* visitNo = "V1") {
    return fromJson<OraPatientProfile>(
        Json{{"patIdNo", "P-1"}, {"patientName", name}, {"visitNo", visitNo}, {"bmi", 22.5}});
}

UserProject project(std::optional<int> totalCount, std::optional<int> dutyMode = std::nullopt) {
    UserProject p;
    p.id = 9;
    p.totalCount = totalCount;
    p.dutyMode = dutyMode;
    return p;
}

NavContentNodeData item(qint64 id, int language) {
    NavContentNodeData content;
    content.nodeId = id;
    content.language = language;
    return content;
}

NavCategory category(int nodeType, QList<NavContentNodeData> items) {
    NavCategory c;
    c.nodeType = nodeType;
    c.list = std::move(items);
    return c;
}

QList<qint64> ids(const QList<NavContentNodeData>& contents) {
    QList<qint64> out;
    for (const NavContentNodeData& c : contents) {
        out << c.nodeId;
    }
    return out;
}

TEST(ModelStores, FieldsCarryTheStoreAndFieldNameForDebugging) {
    HospitalStore hospital;
    UserStore user;
    ItemStore items;
    DeviceStore device;
    AssistantStore assistant;
    EXPECT_EQ(hospital.visitNo().objectName(), "_HospitalStore.visitNo");
    EXPECT_EQ(hospital.batchProfileMarkdown().objectName(), "_HospitalStore.batchProfileMarkdown");
    EXPECT_EQ(user.userProject().objectName(), "_UserStore.userProject");
    EXPECT_EQ(items.kivoPackages().objectName(), "_ItemStore.kivoPackages");
    EXPECT_EQ(device.curtSyncCount().objectName(), "_DeviceStore.curtSyncCount");
    EXPECT_EQ(assistant.isLoading().objectName(), "_AssistantStore.isLoading");
    EXPECT_EQ(assistant.userDataList().objectName(), "_AssistantStore.userDataList");
}

TEST(HospitalStore, AnEqualProfileOrVisitNumberNotifiesNobody) {
    HospitalStore store;
    ChangeCounter profiles(store.oraPatientProfile());
    ChangeCounter visits(store.visitNo());
    store.setOraPatientProfile(profile("A"));
    store.setOraPatientProfile(profile("A"));
    store.setVisitNo(QStringLiteral("V7"));
    store.setVisitNo(QStringLiteral("V7"));
    store.cleanVisitNo();
    store.cleanVisitNo();
    EXPECT_EQ(profiles.count, 1);
    EXPECT_EQ(visits.count, 2);
    store.setOraPatientProfile(profile("B"));
    EXPECT_EQ(profiles.count, 2) << "another patient is a change";
}

TEST(HospitalStore, AnInpatientOpenedAfterAnOutpatientVisitKeepsTheVisitNumber) {
    HospitalStore store;
    store.setVisitNo(QStringLiteral("MZ-1"));
    store.setOraPatientProfile(profile("Outpatient"));
    store.setOraPatientProfile(profile("Inpatient"));
    EXPECT_EQ(store.visitNo().get(), QStringLiteral("MZ-1"));
    EXPECT_EQ(store.oraPatientProfile().get()->patientName, "Inpatient");

    // The subject page clears both before its own lookup answers.
    store.clearOraPatientProfile();
    store.cleanVisitNo();
    EXPECT_FALSE(store.oraPatientProfile().get().has_value());
    EXPECT_FALSE(store.visitNo().get().has_value());
}

TEST(HospitalStore, TheTeardownForgetsThePatientInOneStep) {
    HospitalStore store;
    store.setVisitNo(QStringLiteral("MZ-1"));
    store.setOraPatientProfile(profile("A"));
    bool bothGoneWhenHeard = false;
    const Subscription s = observe(store.oraPatientProfile(), nullptr, [&] {
        bothGoneWhenHeard = !store.oraPatientProfile().get() && !store.visitNo().get();
    });
    store.resetAccountData();
    EXPECT_TRUE(bothGoneWhenHeard);
}

TEST(HospitalStore, TextFormNamesRecordsByKindOnly) {
    HospitalStore store;
    EXPECT_EQ(store.description(),
              "oraPatientProfile: null,\nvisitNo: null,\npatients: [],\nbatchGenerate: false,\n"
              "batchRecordType: null,\nbatchRecordTitle: null,\nbatchFields: null,\n"
              "batchProfileMarkdown: null\n    ");
    store.setOraPatientProfile(profile("Wang Fang"));
    store.setVisitNo(QStringLiteral("MZ-1"));
    const QString text = store.description();
    EXPECT_TRUE(text.startsWith("oraPatientProfile: Instance of 'OraPatientProfile',\nvisitNo: MZ-1,\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Wang Fang"));
}

struct SimpleProjectCase {
    const char* name;
    bool hasProject;
    std::optional<int> totalCount;
    std::optional<int> dutyMode;
    bool simple;
    bool open;
};

void PrintTo(const SimpleProjectCase& c, std::ostream* os) {
    *os << c.name;
}

class UserStoreProject : public ::testing::TestWithParam<SimpleProjectCase> {};

TEST_P(UserStoreProject, DerivesSimpleAndOpen) {
    const SimpleProjectCase& c = GetParam();
    UserStore store;
    if (c.hasProject) {
        store.setUserProject(project(c.totalCount, c.dutyMode));
    }
    EXPECT_EQ(store.isSimpleProject(), c.simple);
    EXPECT_EQ(store.isOpenProject(), c.open);
    EXPECT_EQ(store.projectId(), c.hasProject ? 9 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserStoreProject,
                         ::testing::Values(SimpleProjectCase{"NoProject", false, std::nullopt, std::nullopt,
                                                             true, false},
                                           SimpleProjectCase{"NoTasks", true, 0, 1, true, false},
                                           SimpleProjectCase{"ThreeTasksOpen", true, 3, 0, false, true},
                                           SimpleProjectCase{"CountAndDutyMissing", true, std::nullopt,
                                                             std::nullopt, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UserStore, AnEqualProjectIsNoChangeAndTheTeardownForgetsIt) {
    UserStore store;
    ChangeCounter changes(store.userProject());
    store.setUserProject(project(3));
    store.setUserProject(project(3));
    EXPECT_EQ(changes.count, 1);
    store.resetAccountData();
    EXPECT_FALSE(store.userProject().get().has_value());
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(store.projectId(), 0);
}

TEST(UserStore, TextFormListsObservablesThenComputedValues) {
    UserStore store;
    store.setUserProject(project(3));
    EXPECT_EQ(store.description(),
              "globalData: null,\nuserProject: Instance of 'UserProject',\neditingUser: null,\n"
              "navCategories: [],\nmapCategories: [],\navatarSkills: [],\nisSimpleProject: false,\n"
              "chatAvailable: false,\nnavCategoriesIsEmpty: true\n    ");
}

struct FetchCase {
    const char* name;
    int nodeType;
    int language;
    QList<qint64> expected;
};

void PrintTo(const FetchCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemStoreFetch : public ::testing::TestWithParam<FetchCase> {};

TEST_P(ItemStoreFetch, FindsTheContentsOfANodeType) {
    ItemStore store;
    // Node type 5: an empty category, then one with languages 1 and 2; node type 6: language 1.
    store.setNavCategories(
        {category(5, {}), category(5, {item(1, 1), item(2, 2), item(3, 2)}), category(6, {item(4, 1)})});
    const FetchCase& c = GetParam();
    EXPECT_EQ(ids(store.fetchContents(c.nodeType, c.language)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemStoreFetch,
                         ::testing::Values(FetchCase{"LanguageZeroTakesTheFirstCategoryEvenEmpty", 5, 0, {}},
                                           FetchCase{"NegativeLanguageLikeZero", 6, -1, {4}},
                                           FetchCase{"ALanguageSkipsCategoriesWithoutIt", 5, 2, {2, 3}},
                                           FetchCase{"NoItemOfTheLanguageAnywhere", 6, 3, {}},
                                           FetchCase{"UnknownNodeType", 7, 1, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemStore, FetchAllContentsGivesOneListPerNodeType) {
    ItemStore store;
    store.setNavCategories({category(5, {item(1, 1)}), category(6, {item(4, 1)})});
    const auto lists = store.fetchAllContents({6, 9, 5}, 1);
    ASSERT_EQ(lists.size(), 3);
    EXPECT_EQ(ids(lists[0]), QList<qint64>{4});
    EXPECT_TRUE(lists[1].isEmpty());
    EXPECT_EQ(ids(lists[2]), QList<qint64>{1});
    EXPECT_TRUE(store.hasNavCategories());
}

TEST(ItemStore, MerchantItemsAreReadWholeBeforeEitherIsSet) {
    ItemStore store;
    ChangeCounter packages(store.kivoPackages());
    const Json goodPackages = Json::array({{{"text", "Kivo"},
                                            {"nodeId", 1},
                                            {"nodeType", 60},
                                            {"language", 2},
                                            {"img", ""},
                                            {"description", ""}}});
    const Json goodMaps = Json::array({{{"text", "m"},
                                        {"nodeId", 2},
                                        {"nodeType", 61},
                                        {"key", "k"},
                                        {"packageUrl", "u"},
                                        {"version", 3}}});

    EXPECT_THROW(store.applyMerchantItems(goodPackages, Json::array({{{"key", 7}}})), framework::JsonError);
    EXPECT_TRUE(store.kivoPackages().get().isEmpty()) << "a bad map list leaves the packages unset too";
    EXPECT_EQ(packages.count, 0);

    store.applyMerchantItems(goodPackages, goodMaps);
    ASSERT_EQ(store.kivoPackages().get().size(), 1);
    EXPECT_EQ(store.kivoPackages().get().first().language, 2);
    EXPECT_EQ(store.maps().get().first().key, "k");
    store.applyMerchantItems(goodPackages, goodMaps);
    EXPECT_EQ(packages.count, 1) << "the same configuration again is no change";
    EXPECT_EQ(store.description(),
              "navCategories: [],\nkivoPackages: [Instance of 'PackageConfigNodeData'],\n"
              "maps: [Instance of 'MapConfigNodeData']\n    ");
}

struct BatteryCase {
    const char* name;
    int level;
    int shown;
    int notifications;
};

void PrintTo(const BatteryCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceStoreBattery : public ::testing::TestWithParam<BatteryCase> {};

TEST_P(DeviceStoreBattery, KeepsTheLevelForReportsOfZeroOrLess) {
    DeviceStore store;
    store.setBatteryLevel(40);
    ChangeCounter changes(store.batteryLevel());
    store.setBatteryLevel(GetParam().level);
    EXPECT_EQ(store.batteryLevel().get(), GetParam().shown);
    EXPECT_EQ(changes.count, GetParam().notifications);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceStoreBattery,
                         ::testing::Values(BatteryCase{"Zero", 0, 40, 0}, BatteryCase{"Negative", -1, 40, 0},
                                           BatteryCase{"Full", 100, 100, 1}, BatteryCase{"Same", 40, 40, 0},
                                           BatteryCase{"AboveFull", 130, 130, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceStore, SyncCountAddsUpAcrossSynchronisations) {
    DeviceStore store;
    for (int sync = 0; sync < 2; ++sync) {
        store.setScanning(true);
        store.setScanning(false);
        for (int record = 0; record < 10; ++record) {
            store.curtSyncProcessIncrease();
        }
    }
    EXPECT_EQ(store.curtSyncCount().get(), 20);
    EXPECT_EQ(store.description(),
              "scanning: false,\nbatteryLevel: 0,\ncurtSyncCount: 20,\ndeviceInfo: null\n    ");
}

TEST(AssistantStore, StartsAsAHolderWithNoActiveClinicalUser) {
    AssistantStore store;
    EXPECT_TRUE(store.inpatientDeptIsEmpty());
    EXPECT_TRUE(store.outpatientDeptIsEmpty());
    EXPECT_FALSE(store.profile().get().has_value());
    EXPECT_EQ(store.description(),
              "isLoading: true,\ninputFocus: false,\nprofileEditing: false,\neditingRecord: false,\n"
              "progressVisible: false,\nprofileData: null,\nrecordPageKey: 0,\nautoRefreshRecords: true,\n"
              "countTextNoAttribution: 0,\nprofileList: [],\nprofile: null,\noverrideProfile: null,\n"
              "inputText: ,\nuserMergeStat: null,\nclinicalInquiries: [],\nclinicalInquiry: null,\n"
              "clinicalRecord: null,\nuserTasks: [],\nmedicalContents: [],\nprofileContents: {},\n"
              "createRequestBody: {},\nallInquiryPage: null,\npreSessionDetail: null,\n"
              "clinicalSessionDetail: null,\ninpatientDept: [],\noutpatientDept: [],\nscoringConfig: {},\n"
              "userDataList: []\n    ");
}

}  // namespace
}  // namespace qd::models
