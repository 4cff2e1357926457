#include "framework/config/endpoints.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace qd::framework {
namespace {

using namespace std::chrono_literals;

// Puts the base addresses back after a test moved them.
class BaseAddresses {
public:
    BaseAddresses(const QString& rest, const QString& upload)
        : savedRest_(Endpoints::baseUrl), savedUpload_(Endpoints::uploadUrl) {
        set(rest, upload);
    }
    ~BaseAddresses() { set(savedRest_, savedUpload_); }
    static void set(const QString& rest, const QString& upload) {
        Endpoints::baseUrl = rest;
        Endpoints::uploadUrl = upload;
    }

private:
    QString savedRest_;
    QString savedUpload_;
};

const QString kRest = QStringLiteral("http://rest.example.test:8881/api/v1");
const QString kUpload = QStringLiteral("http://upload.example.test:8881/api/v1");

// The family of a path: its leading segments up to the member name.
QString familyOf(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

TEST(Endpoints, HoldTwoHundredTwentySevenAddressesByFamily) {
    std::map<QString, int> families;
    for (const EndpointEntry& entry : endpointCatalogue()) {
        ++families[familyOf(entry.endpoint.path())];
    }
    // The three library addresses built from arguments are "/item/" members too.
    families[QStringLiteral("/item/")] += 3;

    const std::map<QString, int> expected{
        {QStringLiteral("/auth/"), 9},
        {QStringLiteral("/index/"), 1},
        {QStringLiteral("/workbench/hospital/"), 1},
        {QStringLiteral("/item/"), 18},
        {QStringLiteral("/item/oss/"), 1},
        {QStringLiteral("/user/"), 53},
        {QStringLiteral("/workbench/"), 144},
    };
    EXPECT_EQ(families, expected);
    EXPECT_EQ(endpointCatalogue().size() + 3, 227u);
}

TEST(Endpoints, MembersAreUniqueWithinTheirTable) {
    QSet<QString> seen;
    for (const EndpointEntry& entry : endpointCatalogue()) {
        const QString key = QString::fromLatin1(entry.owner) + u'.' + QString::fromLatin1(entry.member);
        EXPECT_FALSE(seen.contains(key)) << key.toStdString();
        seen.insert(key);
    }
}

struct ExceptionCase {
    const char* name;
    Endpoint endpoint;
    const char16_t* path;
};

class EndpointExceptions : public ::testing::TestWithParam<ExceptionCase> {};

TEST_P(EndpointExceptions, UseTheirOwnPath) {
    EXPECT_EQ(GetParam().endpoint.path(), QString::fromUtf16(GetParam().path));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndpointExceptions,
    ::testing::Values(
        ExceptionCase{"checkAuth", Endpoints::checkAuth, u"/auth/checkH5Auth"},
        ExceptionCase{"appInit", Endpoints::appInit, u"/index/init"},
        ExceptionCase{"queryUserListByStatus", Endpoints::queryUserListByStatus, u"/user/queryUserList"},
        ExceptionCase{"queryUserReportDetail", Endpoints::queryUserReportDetail, u"/user/report_detail"},
        ExceptionCase{"reportDeviceTransferTime", Endpoints::reportDeviceTransferTime,
                      u"/user/reportTransferTime"},
        ExceptionCase{"reportDynamicHR", Endpoints::reportDynamicHR, u"/user/reportDeviceDynamicHeart"},
        ExceptionCase{"reportHRV", Endpoints::reportHRV, u"/user/reportDeviceHrv"},
        ExceptionCase{"reportSleep", Endpoints::reportSleep, u"/user/reportDeviceSleep"},
        ExceptionCase{"reportSpo2Record", Endpoints::reportSpo2Record, u"/user/reportDeviceBloodOxygen"},
        ExceptionCase{"reportStaticHR", Endpoints::reportStaticHR, u"/user/reportDeviceStaticHeart"},
        ExceptionCase{"reportStepDetail", Endpoints::reportStepDetail, u"/user/reportDeviceStepDetail"},
        ExceptionCase{"reportTemperatureRecord", Endpoints::reportTemperatureRecord,
                      u"/user/reportDeviceTemperature"},
        ExceptionCase{"reportTotalStep", Endpoints::reportTotalStep, u"/user/reportDeviceTotalStep"},
        ExceptionCase{"praxisQueryResources", Endpoints::praxisQueryResources,
                      u"/workbench/queryPraxisResources"},
        ExceptionCase{"praxisQueryResourceSyncReceipt", Endpoints::praxisQueryResourceSyncReceipt,
                      u"/workbench/queryPraxisResourceSyncReceipt"},
        ExceptionCase{"praxisSyncResourceDraft", Endpoints::praxisSyncResourceDraft,
                      u"/workbench/syncPraxisResourceDraft"},
        ExceptionCase{"switchCreateUserProfile", HospitalEndpoints::switchCreateUserProfile,
                      u"/workbench/switchCreateUserClinical"},
        // Ordinary members: the family prefix and the name, letter for letter.
        ExceptionCase{"ordinaryDevicePage", Endpoints::queryDevicePage, u"/user/queryDevicePage"},
        ExceptionCase{"ordinaryLoginByAccount", Endpoints::loginByAccount,
                      u"/workbench/hospital/loginByAccount"},
        ExceptionCase{"ordinaryOssToken", Endpoints::getOssToken, u"/item/oss/getOssToken"},
        ExceptionCase{"ordinaryUpdateUserInfo", AdminEndpoints::updateUserInfo, u"/workbench/updateUserInfo"},
        ExceptionCase{"ordinaryChunkJsonl", AIStudioEndpoints::uploadChunkJsonl,
                      u"/workbench/uploadChunkJsonl"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Endpoints, OrdinaryMembersEndInTheirOwnName) {
    const QSet<QString> ownPaths{"checkAuth",
                                 "appInit",
                                 "queryUserListByStatus",
                                 "queryUserReportDetail",
                                 "reportDeviceTransferTime",
                                 "reportDynamicHR",
                                 "reportHRV",
                                 "reportSleep",
                                 "reportSpo2Record",
                                 "reportStaticHR",
                                 "reportStepDetail",
                                 "reportTemperatureRecord",
                                 "reportTotalStep",
                                 "praxisQueryResources",
                                 "praxisQueryResourceSyncReceipt",
                                 "praxisSyncResourceDraft",
                                 "switchCreateUserProfile"};
    int exceptions = 0;
    for (const EndpointEntry& entry : endpointCatalogue()) {
        const QString member = QString::fromLatin1(entry.member);
        if (ownPaths.contains(member)) {
            ++exceptions;
            continue;
        }
        EXPECT_TRUE(entry.endpoint.path().endsWith(u'/' + member)) << entry.member;
    }
    EXPECT_EQ(exceptions, ownPaths.size());
}

TEST(Endpoints, LibraryAddressesAreBuiltFromTheirArguments) {
    const BaseAddresses addresses(kRest, kUpload);
    EXPECT_EQ(Endpoints::libraryQueryResources(3, 12), kRest + QStringLiteral("/item/queryResources/3/12"));
    EXPECT_EQ(Endpoints::libraryQueryQuizConfigResource(41),
              kRest + QStringLiteral("/item/queryQuizConfigResource/41"));
    EXPECT_EQ(Endpoints::libraryQueryToolsResource(7), kRest + QStringLiteral("/item/queryToolsResource/7"));
}

TEST(Endpoints, OnlyTheFourSubjectUploadsUseTheUploadBase) {
    // Same address for both bases: the upload members must still follow the upload base.
    const BaseAddresses addresses(kRest, kRest);
    QStringList upload;
    for (const EndpointEntry& entry : endpointCatalogue()) {
        if (entry.endpoint.base() == EndpointBase::Upload) {
            upload << QString::fromLatin1(entry.owner) + u'.' + QString::fromLatin1(entry.member);
        }
    }
    EXPECT_EQ(upload, (QStringList{
                          "ResearchEndpoints.createSubjectCollect", "ResearchEndpoints.transferSubjectAudio",
                          "ResearchEndpoints.uploadSubjectAudio", "ResearchEndpoints.uploadSubjectPicture"}));
    BaseAddresses::set(kRest, kUpload);
    EXPECT_EQ(ResearchEndpoints::uploadSubjectAudio.url(),
              kUpload + QStringLiteral("/workbench/uploadSubjectAudio"));
    EXPECT_EQ(ResearchEndpoints::querySubjectPage.url(),
              kRest + QStringLiteral("/workbench/querySubjectPage"));
}

// An endpoint used before an environment switch must not keep the old address afterwards.
TEST(Endpoints, EnvironmentSwitchMovesEveryAddress) {
    const BaseAddresses addresses(kRest, kUpload);
    const QString before = Endpoints::queryDevicePage.url();
    EXPECT_EQ(before, kRest + QStringLiteral("/user/queryDevicePage"));

    const QString rest = QStringLiteral("https://gateway.other.test/api/v1");
    const QString upload = QStringLiteral("https://upload.other.test/api/v1");
    BaseAddresses::set(rest, upload);
    for (const EndpointEntry& entry : endpointCatalogue()) {
        const QString& base = entry.endpoint.base() == EndpointBase::Upload ? upload : rest;
        EXPECT_EQ(entry.endpoint.url(), base + entry.endpoint.path()) << entry.member;
    }
    EXPECT_TRUE(Endpoints::libraryQueryResources(1, 2).startsWith(rest));
    EXPECT_TRUE(Endpoints::libraryQueryQuizConfigResource(1).startsWith(rest));
    EXPECT_TRUE(Endpoints::libraryQueryToolsResource(1).startsWith(rest));
}

TEST(Endpoints, RestTimeOuts) {
    EXPECT_EQ(Endpoints::connectionTimeout, 10s);
    EXPECT_EQ(Endpoints::receiveTimeout, 30s);
}

}  // namespace
}  // namespace qd::framework
