#include "models/kivo/kivo_profile.h"
#include "framework/config/config.h"
#include "testing/config_snapshot.h"
#include "testing/fake_clock.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

TEST(KivoProfile, DefaultWorkspaceLanguageFallsBackToTheApplication) {
    test::ConfigSnapshot config;
    test::FakeClock clock;
    framework::Config::assistantName = QStringLiteral("小助");
    const struct {
        int given;
        int application;
        int expected;
    } cases[] = {{0, 3, 3}, {0, 0, 1}, {5, 3, 5}, {-2, 2, 2}};
    for (const auto& c : cases) {
        framework::Config::languageType = c.application;
        const KivoProfile p =
            KivoProfile::defaultKivo(QStringLiteral("u1"), 1, QStringLiteral("m"), c.given, clock);
        EXPECT_EQ(p.language, c.expected) << c.given << "/" << c.application;
    }
    const KivoProfile p = KivoProfile::defaultKivo(QStringLiteral("u1"), 1, QStringLiteral("m"), 1, clock);
    EXPECT_EQ(p.name, QStringLiteral("小助"));
    EXPECT_EQ(p.id, 0);
    EXPECT_EQ(p.type, KivoType::defaultPrivate);
    EXPECT_EQ(p.dir, QStringLiteral("default"));
    EXPECT_EQ(ResIconsInfo::value(p.icon), QStringLiteral("person"));
    EXPECT_EQ(p.description, QStringLiteral("我的个人通用 AI 工作伙伴，持续沉淀工作经验与专业知识"));
    EXPECT_EQ(p.domains, QList<QString>{QStringLiteral("临床")});
    EXPECT_EQ(p.createdAt, p.lastActiveAt);
    EXPECT_EQ(p.createdAt.toMSecsSinceEpoch(), clock.nowMs());
    EXPECT_TRUE(p.isActive);
    EXPECT_EQ(p.version, 1);
    EXPECT_EQ(p.config, KivoConfigSummary::defaults());
}

TEST(KivoProfile, CopyWithReplacesOnlyWhatIsGiven) {
    test::FakeClock clock;
    const KivoProfile p = KivoProfile::defaultKivo(QStringLiteral("u1"), 1, QStringLiteral("m"), 2, clock);
    EXPECT_EQ(p.copyWith({}), p);
    KivoConfigSummary summary;
    summary.autoMemory = false;
    const KivoProfile changed =
        p.copyWith({.name = QStringLiteral("新"), .icon = ResIcons::science, .config = summary});
    EXPECT_EQ(changed.name, QStringLiteral("新"));
    EXPECT_EQ(changed.icon, ResIcons::science);
    EXPECT_EQ(changed.description, p.description) << "an absent description keeps the old one";
    EXPECT_EQ(changed.config.autoMemory, false);
    EXPECT_EQ(changed.dir, p.dir);
    EXPECT_EQ(changed.toString(),
              QStringLiteral(
                  "KivoProfile(id: 0, name: 新, type: default_private, dir: default, color: 1, extWs: 0)"));
}

TEST(KivoProfile, SummaryJsonAndIcons) {
    KivoConfigSummary s;
    s.autoMemory = false;
    s.privacyLevel = PrivacyLevel::relaxed;
    EXPECT_EQ(s.toJson(), framework::Json::parse(
                              R"({"preferred_model": null, "auto_memory": 0, "privacy_level": "relaxed"})"));
    EXPECT_EQ(ResIconsInfo::fromValue(QStringLiteral("support_agent")), ResIcons::supportAgent);
    EXPECT_EQ(ResIconsInfo::fromValue(QStringLiteral("Person")), ResIcons::smartToy);
    EXPECT_EQ(ResIconsInfo::fromValue(QString()), ResIcons::smartToy);
    EXPECT_EQ(ResIconsInfo::label(ResIcons::followup), QStringLiteral("随访"));
}

TEST(KivoWorkspaceSummary, DiskUsageDisplayTable) {
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},          {1023, "1023 B"},          {1024, "1.0 KB"},        {1536, "1.5 KB"},
        {1048576, "1.0 MB"}, {1073741823, "1024.0 MB"}, {1073741824, "1.00 GB"}, {5368709120, "5.00 GB"}};
    for (const auto& c : cases) {
        KivoWorkspaceSummary s = KivoWorkspaceSummary::empty(QStringLiteral("3"));
        s.diskUsageBytes = c.bytes;
        EXPECT_EQ(s.diskUsageDisplay(), QString::fromUtf8(c.text)) << c.bytes;
    }
}

TEST(KivoWorkspaceSummary, CopyWithKeepsIdAndMemoryTime) {
    KivoWorkspaceSummary s = KivoWorkspaceSummary::empty(QStringLiteral("3"));
    EXPECT_FALSE(s.lastSessionAt);
    s.lastMemoryUpdateAt = QDateTime::fromMSecsSinceEpoch(1000);
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(5000);
    const KivoWorkspaceSummary next = s.copyWith({.lastSessionAt = at, .totalActivityCount = 4});
    EXPECT_EQ(next.kivoId, QStringLiteral("3"));
    EXPECT_EQ(next.lastMemoryUpdateAt, s.lastMemoryUpdateAt);
    EXPECT_EQ(next.lastSessionAt, at);
    EXPECT_EQ(next.totalActivityCount, 4);
    EXPECT_EQ(next.todayActivityCount, 0);
    EXPECT_EQ(next.toString(), QStringLiteral("KivoWorkspaceSummary(kivoId: 3, activities: 4, disk: 0 B)"));
}

}  // namespace
}  // namespace qd::models
