#include "tessary/core/path/unified_path_service.h"

#include "testing/environment_override.h"
#include "testing/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using qd::test::EnvironmentOverride;

TEST(UnifiedPathService, FindsTheHomeInTheVariablesInOrder) {
    const struct {
        const char* name;
        std::optional<QByteArray> home, profile, drive, homePath;
        std::optional<QString> expected;
    } cases[] = {
        {"HOME first", "/h", "/p", "D:", "\\x", "/h"},
        {"then USERPROFILE", std::nullopt, "/p", "D:", "\\x", "/p"},
        {"then drive and path", std::nullopt, std::nullopt, "D:", "\\Users\\ann", "D:\\Users\\ann"},
        {"drive C: by default", std::nullopt, std::nullopt, std::nullopt, "\\Users\\ann", "C:\\Users\\ann"},
        {"none", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EnvironmentOverride environment{
            {"HOME", c.home}, {"USERPROFILE", c.profile}, {"HOMEDRIVE", c.drive}, {"HOMEPATH", c.homePath}};
        UnifiedPathService paths([] { return false; });
        EXPECT_EQ(paths.homeDirectory(), c.expected) << c.name;
    }
}

TEST(UnifiedPathService, TheRootFollowsTheEnvironmentFlagButComponentsKeepTheFirstRoot) {
    test::TempHome home;
    bool internal = true;
    UnifiedPathService paths([&internal] { return internal; });
    const QString base = home.homePath() + "/.tessary/";
    EXPECT_FALSE(paths.isSandboxed());
    EXPECT_EQ(paths.getAppDataRoot(), base + "internal");
    EXPECT_EQ(paths.getSkillDirectory(), base + "internal/system/skills");

    internal = false;
    EXPECT_EQ(paths.getAppDataRoot(), base + "external");
    EXPECT_EQ(paths.getAccountDatabasePath("42"), base + "external/accounts/42/42_v3.db");
    EXPECT_EQ(paths.getPluginDirectory(), base + "internal/system/plugins");
    paths.clearCache();
    EXPECT_EQ(paths.getPluginDirectory(), base + "external/system/plugins");
}

TEST(UnifiedPathService, AContainerHomeIsSandboxed) {
    test::TempHome home;
    const QByteArray container = QFile::encodeName(home.homePath()) + "/Library/Containers/app";
    EnvironmentOverride environment{{"HOME", container}};
    UnifiedPathService paths([] { return false; });
    EXPECT_TRUE(paths.isSandboxed());
    EXPECT_EQ(paths.getAppDataRoot(), QString::fromUtf8(container) + "/.tessary/external");
}

TEST(UnifiedPathService, BuildsThePrivateAccountTreeOnceAndLeavesNoProbe) {
    test::TempHome home;
    UnifiedPathService paths([] { return false; });
    const auto first = paths.initializeAccountDirectories("42");
    const auto again = paths.initializeAccountDirectories("42");
    EXPECT_EQ(first, again);
    QStringList keys;
    for (const auto& [key, path] : first) {
        keys << key;
        EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
        EXPECT_FALSE(QFile::exists(path + "/.write_test")) << path.toStdString();
    }
    EXPECT_EQ(keys,
              (QStringList{"accountDir", "profileDir", "pluginsDir", "agentsDir", "skillsDir", "scenariosDir",
                           "workspaceDir", "knowledgeBasesDir", "clientsDir", "globalCacheDir"}));
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const QString& folder : {home.homePath() + "/.tessary", paths.getAccountsRoot(),
                                  paths.getAccountDir("42"), paths.getAccountSkillsDir("42")}) {
        EXPECT_EQ(QFileInfo(folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  ownerOnly)
            << folder.toStdString();
    }
}

TEST(UnifiedPathService, AnUnwritableFolderFailsItsProbeButIsStillListed) {
    test::TempHome home;
    UnifiedPathService paths([] { return false; });
    const QString account = paths.getAccountDir("7");
    ASSERT_TRUE(QDir().mkpath(account));
    QFile::setPermissions(account, QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(account + "/.").isWritable() && QFile(account + "/x").open(QIODevice::WriteOnly)) {
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_FALSE(paths.ensureDirectoryExists(account));
    const auto tree = paths.initializeAccountDirectories("7");
    EXPECT_EQ(tree.first(), qMakePair(QStringLiteral("accountDir"), account));
    QFile::setPermissions(account, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
}  // namespace qd::tessary
