#include "client/user_mode/user_mode_persistence.h"

#include "client/tests/user_mode_services.h"
#include "framework/core/errors.h"
#include "framework/data/preferences/preferences.h"

#include <gtest/gtest.h>

#include <memory>

namespace qd::client {
namespace {

using framework::Json;
using test::runTask;

models::UserSubject sampleSubject() {
    models::UserSubject subject = testSubject(41, QStringLiteral("李四"));
    subject.gender = 2;
    subject.age = 9;
    subject.groupId = 3;
    subject.subjectNum = QStringLiteral("S-41");
    subject.baseTime = 1700000000000;
    subject.createTime = 1700000000000;
    subject.updateTime = 1700000000500;
    return subject;
}

class UserModeTest : public ::testing::Test {
protected:
    void TearDown() override { framework::Preferences::setEnvironmentSource({}); }

    void setEdition(const QString& code) { services.setEdition(code); }
    QVariant stored(const QString& key) const { return store.value(key); }
    bool has(const QString& key) const { return store.contains(key); }
    void putLegacy(const QVariant& active, const QString& json) {
        store.setValue("subject_mode_active", active);
        store.setValue("subject_mode_subject_json", json);
    }

    UserModeServices services;
    test::FakePreferences& store = services.plain;
    test::FakeClock& clock = services.clock;
    std::unique_ptr<UserModePersistence>& persistence = services.persistence;
};

TEST_F(UserModeTest, KeysCarryTheEnvironmentPrefixAndTheLowerCaseEdition) {
    runTask(persistence->activate(sampleSubject()));
    EXPECT_EQ(stored("dev_userModeActive_res"), true);
    EXPECT_TRUE(has("dev_userModeContext_res"));

    setEdition(QString());
    EXPECT_EQ(persistence->currentVersionCode(), "zh");
    runTask(persistence->activate(sampleSubject()));
    EXPECT_TRUE(has("dev_userModeActive_zh"));
    EXPECT_TRUE(has("dev_userModeContext_zh"));

    framework::Preferences::setEnvironmentSource([] {
        return framework::EnvironmentFlags{false, true, false};
    });
    EXPECT_FALSE(runTask(persistence->isActive())) << "the internal network keeps its own entries";
    runTask(persistence->activate(sampleSubject()));
    EXPECT_TRUE(has("internal_userModeActive_zh"));
}

TEST_F(UserModeTest, ActivateWithoutASubjectWritesNothing) {
    const QStringList before = store.keys();
    runTask(persistence->activate(std::nullopt));
    EXPECT_EQ(store.keys(), before);
    EXPECT_FALSE(persistence->locked().get());
}

TEST_F(UserModeTest, ActivatedModeRestoresWithItsSubject) {
    const models::UserSubject subject = sampleSubject();
    runTask(persistence->activate(subject));
    EXPECT_TRUE(runTask(persistence->isActive()));
    EXPECT_TRUE(persistence->locked().get());

    const auto context = runTask(persistence->restoreCurrentVersion());
    ASSERT_TRUE(context);
    EXPECT_EQ(context->versionCode, "res");
    EXPECT_EQ(context->modeName, "subject");
    EXPECT_EQ(context->entryRoute, "/subject/detail");
    EXPECT_TRUE(context->isActive);
    EXPECT_EQ(context->updatedAt, clock.nowMs());
    const auto restored = context->toUserSubject();
    ASSERT_TRUE(restored);
    EXPECT_EQ(framework::toJson(*restored), framework::toJson(subject));
}

TEST_F(UserModeTest, DeactivateRemovesBothEntries) {
    runTask(persistence->activate(sampleSubject()));
    runTask(persistence->deactivate());
    EXPECT_FALSE(has("dev_userModeActive_res"));
    EXPECT_FALSE(has("dev_userModeContext_res"));
    EXPECT_FALSE(persistence->locked().get());
    EXPECT_FALSE(runTask(persistence->restoreCurrentVersion()));
}

TEST_F(UserModeTest, LegacyEntriesMigrateOnce) {
    const std::string legacyJson = framework::toJson(sampleSubject()).dump();
    putLegacy(true, QString::fromStdString(legacyJson));

    const auto first = runTask(persistence->restoreCurrentVersion());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->versionCode, "res");
    EXPECT_EQ(first->payloadJson, QString::fromStdString(legacyJson)) << "the legacy text as stored";
    EXPECT_FALSE(has("subject_mode_active"));
    EXPECT_FALSE(has("subject_mode_subject_json"));
    EXPECT_EQ(stored("dev_userModeActive_res"), true);
    EXPECT_TRUE(persistence->locked().get());

    const auto second = runTask(persistence->restoreCurrentVersion());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->updatedAt, first->updatedAt) << "read from the new entries";
}

TEST_F(UserModeTest, LegacyFlagWithoutSubjectMigratesNothing) {
    putLegacy(true, QString());
    EXPECT_FALSE(runTask(persistence->restoreCurrentVersion()));
    EXPECT_TRUE(has("subject_mode_active"));
    EXPECT_TRUE(has("subject_mode_subject_json"));
    EXPECT_FALSE(has("dev_userModeActive_res"));

    putLegacy(false, "{}");
    EXPECT_FALSE(runTask(persistence->restoreCurrentVersion()));
}

TEST_F(UserModeTest, DeactivatedModeFallsBackToTheLegacyEntries) {
    runTask(persistence->activate(sampleSubject()));
    runTask(persistence->deactivate());
    putLegacy(true, QString::fromStdString(framework::toJson(sampleSubject()).dump()));
    EXPECT_TRUE(runTask(persistence->restoreCurrentVersion()));
}

TEST_F(UserModeTest, StoredContextTextIsReadTolerantlyButNotLoosely) {
    store.setValue("dev_userModeActive_res", true);
    store.setValue("dev_userModeContext_res", R"({"versionCode":"res","payloadJson":"{}"})");
    auto context = runTask(persistence->loadContext("res"));
    ASSERT_TRUE(context);
    EXPECT_EQ(context->updatedAt, 0);
    EXPECT_EQ(context->modeName, "subject");
    EXPECT_FALSE(context->isActive) << "the flag in its own key decides whether the text is read";
    EXPECT_FALSE(context->toUserSubject()) << "an object that is not a subject";

    for (const char* bad : {R"({"versionCode": 3})", "[1]", "not json", ""}) {
        store.setValue("dev_userModeContext_res", QString::fromUtf8(bad));
        EXPECT_FALSE(runTask(persistence->loadContext("res"))) << bad;
        EXPECT_EQ(stored("dev_userModeActive_res"), true) << "the entries are left as they are";
    }
    store.remove("dev_userModeContext_res");
    EXPECT_FALSE(runTask(persistence->loadContext("res"))) << "flag without text";

    store.setValue("dev_userModeContext_res", R"({"versionCode":"res"})");
    store.setValue("dev_userModeActive_res", false);
    EXPECT_FALSE(runTask(persistence->loadContext("res"))) << "text without flag";
}

TEST_F(UserModeTest, EditionsKeepTheirOwnMode) {
    runTask(persistence->activate(sampleSubject()));
    setEdition(QStringLiteral("SCA"));
    EXPECT_FALSE(runTask(persistence->restoreCurrentVersion()));
    EXPECT_FALSE(persistence->locked().get()) << "the lock follows the edition";
    EXPECT_TRUE(runTask(persistence->isActive(QStringLiteral("RES"))));
    setEdition(QStringLiteral("RES"));
    EXPECT_TRUE(persistence->locked().get());
}

TEST_F(UserModeTest, ARefusedWriteFailsAndLeavesNoHalfSavedMode) {
    store.failWritesOf("dev_userModeContext_res");
    EXPECT_THROW(runTask(persistence->activate(sampleSubject())), framework::Error);
    EXPECT_FALSE(has("dev_userModeActive_res")) << "the flag is taken back";
    EXPECT_FALSE(persistence->locked().get());

    store.failWritesOf(QString());
    runTask(persistence->activate(sampleSubject()));
    store.failWritesOf("dev_userModeContext_res");
    EXPECT_THROW(runTask(persistence->activate(sampleSubject())), framework::Error);
    EXPECT_EQ(stored("dev_userModeActive_res"), true) << "the earlier mode stays whole";
    EXPECT_TRUE(runTask(persistence->restoreCurrentVersion()));

    store.failWritesOf("dev_userModeActive_res");
    EXPECT_THROW(runTask(persistence->activate(sampleSubject())), framework::Error);
}

TEST(VersionedUserModeContext, WritesExactlyItsSixKeys) {
    VersionedUserModeContext context;
    context.versionCode = "res";
    context.updatedAt = 12;
    const Json json = framework::toJson(context);
    EXPECT_EQ(json.dump(), R"({"versionCode":"res","modeName":"subject","isActive":false,"payloadJson":null,)"
                           R"("entryRoute":null,"updatedAt":12})");
    EXPECT_FALSE(context.hasPayload());
    context.payloadJson = "";
    EXPECT_FALSE(context.hasPayload());
    EXPECT_FALSE(context.toUserSubject());
    context.payloadJson = "{broken";
    EXPECT_TRUE(context.hasPayload());
    EXPECT_FALSE(context.toUserSubject());
    EXPECT_THROW(framework::fromJson<VersionedUserModeContext>(Json::parse(R"({"isActive":"yes"})")),
                 framework::JsonError);
    const auto nulls = framework::fromJson<VersionedUserModeContext>(
        Json::parse(R"({"versionCode":null,"modeName":null,"isActive":null,"updatedAt":null})"));
    EXPECT_EQ(nulls.versionCode, "");
    EXPECT_EQ(nulls.modeName, "subject");
}

}  // namespace
}  // namespace qd::client
