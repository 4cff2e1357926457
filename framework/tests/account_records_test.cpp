#include "framework/core/errors.h"
#include "framework/core/record.h"
#include "framework/models/account/auth_check.h"
#include "framework/models/account/merchant_info.h"
#include "framework/models/account/user_info.h"
#include "framework/models/account/user_permission.h"
#include "framework/models/account/user_permissions.h"
#include "framework/models/account/verify_sms_resp.h"
#include "framework/models/common/display_colors.h"

#include "testing/record_test_support.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace qd::framework {
namespace {

using qd::test::failedKey;
using qd::test::keysOf;

const char* const kMinimalUser = R"({"userId":7,"type":2,"status":1})";

TEST(UserInfo, MinimalRecordTakesDefaultsAndWritesAllThirtyKeysInOrder) {
    const UserInfo user = fromJson<UserInfo>(Json::parse(kMinimalUser));
    EXPECT_EQ(user.userId, 7);
    for (const QString& text :
         {user.account, user.openId, user.unionId, user.nickName, user.avatarUrl, user.avatarVector}) {
        EXPECT_EQ(text, QString());
    }
    EXPECT_EQ(user.trialTime, 0);
    EXPECT_EQ(user.groupId, 0);
    EXPECT_EQ(user.token, std::nullopt);
    EXPECT_EQ(user.isVirtual, std::nullopt);
    EXPECT_EQ(user.gender, std::nullopt);
    EXPECT_EQ(user.createTime, std::nullopt);

    const Json written = toJson(user);
    const std::vector<std::string> expected = {
        "userId",       "account",      "openId",       "unionId",   "nickName",  "avatarUrl",
        "avatarVector", "type",         "status",       "code",      "token",     "isVirtual",
        "phoneNumber",  "thirdIndex",   "recordNumber", "gender",    "ageGroup",  "identity",
        "birthday",     "introduction", "recordPhone",  "family",    "tenant",    "merchant",
        "channel",      "createTime",   "registerTime", "loginTime", "trialTime", "groupId"};
    EXPECT_EQ(keysOf(written), expected);
    EXPECT_TRUE(written["token"].is_null());
    EXPECT_TRUE(written["loginTime"].is_null());
    EXPECT_EQ(written["account"], "");
    EXPECT_EQ(written["trialTime"], 0);
}

TEST(UserInfo, FractionalIdKeepsIntegerPart) {
    EXPECT_EQ(fromJson<UserInfo>(Json::parse(R"({"userId":12.9,"type":2,"status":1})")).userId, 12);
}

TEST(UserInfo, FullRecordRoundTripsUnchanged) {
    const Json full = Json::parse(R"({"userId":7,"account":"a","openId":"o","unionId":"u","nickName":"张三",
        "avatarUrl":"https://img/a.png","avatarVector":"v","type":100,"status":7,"code":"c","token":"t",
        "isVirtual":true,"phoneNumber":"13800000000","thirdIndex":"ti","recordNumber":"rn","gender":1,
        "ageGroup":3,"identity":"id","birthday":"2000-01-01","introduction":"hi","recordPhone":"rp",
        "family":"f","tenant":"te","merchant":"Quenby","channel":"ch","createTime":1700000000000,
        "registerTime":1700000000001,"loginTime":1700000000002,"trialTime":5,"groupId":9})");
    EXPECT_EQ(toJson(fromJson<UserInfo>(full)).dump(), full.dump());
}

struct RequiredCase {
    const char* name;
    std::function<void()> read;
    const char* key;
};

void PrintTo(const RequiredCase& c, std::ostream* os) {
    *os << c.name;
}

class AccountRecordRequires : public ::testing::TestWithParam<RequiredCase> {};

TEST_P(AccountRecordRequires, NamesTheKey) {
    EXPECT_EQ(failedKey(GetParam().read), QString::fromLatin1(GetParam().key));
}

template <class R>
std::function<void()> reading(const char* json) {
    return [json] { fromJson<R>(Json::parse(json)); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountRecordRequires,
    ::testing::Values(
        RequiredCase{"UserInfoWithoutType", reading<UserInfo>(R"({"userId":1,"status":1})"), "type"},
        RequiredCase{"UserInfoNullStatus", reading<UserInfo>(R"({"userId":1,"type":2,"status":null})"),
                     "status"},
        RequiredCase{"UserInfoOptionalOfWrongType",
                     reading<UserInfo>(R"({"userId":1,"type":2,"status":1,"token":5})"), "token"},
        RequiredCase{"AuthCheckRespWithoutGuide", reading<AuthCheckResp>(R"({"userId":1})"), "guide"},
        RequiredCase{"AuthCheckRespBadNestedUser",
                     reading<AuthCheckResp>(R"({"guide":true,"userInfo":{"userId":1,"type":2}})"),
                     "userInfo.status"},
        RequiredCase{"VerifySmsRespWithoutUserInfo",
                     reading<VerifySmsResp>(
                         R"({"token":"t","unionId":"u","openId":"o","phone":"p","userId":1,"status":1})"),
                     "userInfo"},
        RequiredCase{"VerifySmsRespWithoutPhone",
                     reading<VerifySmsResp>(
                         R"({"token":"t","unionId":"u","openId":"o","userId":1,"status":1,
                             "userInfo":{"userId":1,"type":2,"status":1}})"),
                     "phone"},
        RequiredCase{"UserPermissionsWithoutUserInfo", reading<UserPermissions>(R"({"pages":[]})"),
                     "userInfo"},
        RequiredCase{"UserFunctionWithoutJsonId",
                     reading<UserFunction>(R"({"text":"t","code":"c","type":1})"), "jsonId"},
        RequiredCase{"UserPermissionWithoutAppCode",
                     reading<UserPermission>(R"({"id":1,"userId":2,"permission":"p"})"), "appCode"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AuthCheckResp, GuideAloneTakesDefaultsAndHasNoUser) {
    const AuthCheckResp resp = fromJson<AuthCheckResp>(Json::parse(R"({"guide":false})"));
    EXPECT_FALSE(resp.guide);
    EXPECT_EQ(resp.userId, -1);
    EXPECT_EQ(resp.status, 0);
    EXPECT_EQ(resp.openId, QString());
    EXPECT_EQ(resp.token, QString());
    EXPECT_FALSE(resp.userInfo.has_value());
    EXPECT_EQ(toJson(resp).dump(),
              R"({"guide":false,"openId":"","userId":-1,"status":0,"token":"","userInfo":null})");
}

TEST(AuthCheckResp, ReadsNestedUser) {
    const AuthCheckResp resp = fromJson<AuthCheckResp>(
        Json::parse(std::string(R"({"guide":true,"userInfo":)") + kMinimalUser + "}"));
    ASSERT_TRUE(resp.userInfo.has_value());
    EXPECT_EQ(resp.userInfo->userId, 7);
}

TEST(AuthCheckReq, WritesAppCodeAndThreeTexts) {
    const AuthCheckReq req{QStringLiteral("corvath_research_desktop"), {}, {}, {}};
    EXPECT_EQ(toJson(req).dump(),
              R"({"appCode":"corvath_research_desktop","unionId":"","openId":"","phone":""})");
}

TEST(VerifySmsResp, StatusOfReplyIsKeptApartFromUserStatus) {
    const VerifySmsResp resp = fromJson<VerifySmsResp>(Json::parse(
        R"({"token":"t","unionId":"u","openId":"o","phone":"p","userId":7,"status":2,
            "userInfo":{"userId":7,"type":100,"status":1}})"));
    EXPECT_EQ(resp.status, 2);
    EXPECT_EQ(resp.userInfo.status, 1);
}

TEST(UserPermissions, MissingListsAreEmptyAndGroupNumbersRoundTripAsTexts) {
    const Json reply = Json::parse(std::string(R"({"userInfo":)") + kMinimalUser + R"(,
        "indexes":{"3":[{"nodeId":1,"nodeType":2,"jsonId":5,"group":3,"key":"k","text":"t","img":""}]},
        "jsons":{"bench-preinquiry-v2":42},
        "functions":{"bench":[{"text":"t","code":"c","jsonId":8,"type":1}]}})");
    const UserPermissions perms = fromJson<UserPermissions>(reply);
    EXPECT_TRUE(perms.pages.isEmpty());
    EXPECT_TRUE(perms.permissions.isEmpty());
    ASSERT_TRUE(perms.indexes.contains(3));
    EXPECT_EQ(perms.indexes.value(3).at(0).jsonId, 5);
    EXPECT_EQ(perms.indexes.value(3).at(0).recordType, -1);
    EXPECT_EQ(perms.jsons.value(QStringLiteral("bench-preinquiry-v2")), 42);
    EXPECT_EQ(perms.functions.value(QStringLiteral("bench")).at(0).jsonId, 8);

    const Json written = toJson(perms);
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"userInfo", "pages", "permissions", "jsons",
                                                         "indexes", "functions"}));
    ASSERT_TRUE(written["indexes"].contains("3"));
    EXPECT_EQ(written["indexes"]["3"][0]["key"], "k");
    EXPECT_EQ(written["pages"], Json::array());
}

TEST(UserPermissions, GroupNumberThatIsNoIntegerFails) {
    const Json reply =
        Json::parse(std::string(R"({"userInfo":)") + kMinimalUser + R"(,"indexes":{"three":[]}})");
    EXPECT_THROW(fromJson<UserPermissions>(reply), JsonError);
}

TEST(UserPermissions, PagesKeepServerOrder) {
    const Json reply =
        Json::parse(std::string(R"({"userInfo":)") + kMinimalUser + R"(,"pages":["subject","dashboard"]})");
    EXPECT_EQ(fromJson<UserPermissions>(reply).pages,
              (QList<QString>{QStringLiteral("subject"), QStringLiteral("dashboard")}));
}

TEST(UserInfo, TimeTextsShowEpochStartWhenMissing) {
    UserInfo user;
    const QString epoch = QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc())
                              .toLocalTime()
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(user.createTimeStr(), epoch);
    EXPECT_EQ(user.loginTimeStr(), epoch);

    user.loginTime = QDateTime(QDate(2024, 3, 5), QTime(9, 7)).toMSecsSinceEpoch();
    EXPECT_EQ(user.loginTimeStr(), QStringLiteral("2024-03-05 09:07"));
}

struct StatusLookCase {
    int status;
    QColor color;
    double opacity;
};

TEST(UserInfo, StatusColorAndOpacity) {
    const StatusLookCase cases[] = {
        {0, DisplayColors::orange(), 1.0}, {1, DisplayColors::green(), 1.0}, {2, DisplayColors::grey(), 0.3},
        {5, DisplayColors::orange(), 1.0}, {6, DisplayColors::green(), 1.0}, {7, DisplayColors::green(), 1.0},
        {-1, DisplayColors::green(), 1.0},
    };
    for (const StatusLookCase& c : cases) {
        UserInfo user;
        user.status = c.status;
        EXPECT_EQ(user.statusColor(), c.color) << "status " << c.status;
        EXPECT_EQ(user.opacity(), c.opacity) << "status " << c.status;
    }
}

struct AvatarCase {
    const char* name;
    const char* url;
    QStringList formerHosts;
    const char* expected;
};

TEST(UserInfo, FormatAvatarMovesOffFormerHosts) {
    const QString current = QStringLiteral("img.new.example");
    const QStringList both = {QStringLiteral("old-a.example"), QStringLiteral("old-b.example")};
    const AvatarCase cases[] = {
        {"Empty", "", both, ""},
        {"FirstHostThroughout", "https://old-a.example/x/old-a.example.png", both,
         "https://img.new.example/x/img.new.example.png"},
        {"SecondHostWhenFirstAbsent", "https://old-b.example/x.png", both, "https://img.new.example/x.png"},
        {"SecondNotLookedAtOnceFirstFound", "https://old-a.example/old-b.example.png", both,
         "https://img.new.example/old-b.example.png"},
        {"OtherHostUnchanged", "https://cdn.example/x.png", both, "https://cdn.example/x.png"},
        {"UnsetHostSettingIgnored",
         "https://old-b.example/x.png",
         {QString(), QStringLiteral("old-b.example")},
         "https://img.new.example/x.png"},
    };
    for (const AvatarCase& c : cases) {
        UserInfo user;
        user.avatarUrl = QString::fromUtf8(c.url);
        EXPECT_EQ(user.formatAvatar(current, c.formerHosts), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(MerchantInfo, WritesItsFiveKeys) {
    const MerchantInfo merchant{3, QStringLiteral("昆比"), QStringLiteral("Quenby"), 1, QStringLiteral("t1")};
    EXPECT_EQ(toJson(merchant).dump(), R"({"id":3,"name":"昆比","code":"Quenby","type":1,"tenant":"t1"})");
}

}  // namespace
}  // namespace qd::framework
