#include "framework/data/preferences/helper_account_preferences.h"
#include "framework/data/preferences/preferences.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace {

using namespace qd::framework;
using qd::test::runTask;

class HelperAccountPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { runTask(helper.load()); }

    qd::test::FakePreferences plain;
    qd::test::FakeSecureStore secure;
    SharedPreferenceHelper helper{plain, secure};
    HelperAccountPreferences account{helper};
};

// The REST client and the websocket nets read the same session through one adapter.
TEST_F(HelperAccountPreferencesTest, TokenAndUserIdReachBothReaders) {
    EXPECT_TRUE(runTask(account.saveAuthToken(QStringLiteral("t-123"))));
    EXPECT_TRUE(runTask(account.saveUserId(42)));

    SocketCredentials& socket = account;
    EXPECT_EQ(runTask(socket.authToken()), QStringLiteral("t-123"));
    EXPECT_EQ(runTask(socket.userId()), 42);
    for (const QString& key : plain.keys()) {
        EXPECT_NE(plain.value(key).toString(), QStringLiteral("t-123")) << key.toStdString();
    }
}

TEST_F(HelperAccountPreferencesTest, AccountRecordTextMustBeAnObject) {
    EXPECT_FALSE(runTask(account.setUserInfo(QStringLiteral("not json"))));
    EXPECT_FALSE(runTask(account.setUserInfo(QStringLiteral("[1,2]"))));
    EXPECT_TRUE(secure.entries().isEmpty());

    EXPECT_TRUE(runTask(account.setUserInfo(QStringLiteral(R"({"userId":7,"type":2,"status":1})"))));
    EXPECT_TRUE(secure.entries().contains(Preferences::user_info()));
}

TEST_F(HelperAccountPreferencesTest, RememberedAccountsComeBackAsRecords) {
    UserInfo user;
    user.userId = 9;
    user.type = 100;
    user.status = 1;
    user.phoneNumber = QStringLiteral("13800000000");
    user.merchant = QStringLiteral("quenby");
    EXPECT_TRUE(runTask(account.addUserInfo(user)));

    const auto accounts = account.getUserList();
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts.firstKey(), QStringLiteral("quenby-13800000000"));
    EXPECT_EQ(accounts.first().userId, 9);
    EXPECT_EQ(accounts.first().type, 100);
}

}  // namespace
