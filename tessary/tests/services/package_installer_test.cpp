#include "tessary/services/package_installer.h"
#include "tessary/services/package_download.h"
#include "tessary/services/package_swap.h"
#include "tessary/services/scenario_installer.h"
#include "tessary/tests/services/package_test_support.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::RestReply;
using test::runTask;
using test::ZipEntry;
using namespace package_test;

class Installers : public ::testing::Test {
protected:
    void TearDown() override { setPackageRename({}); }

    QString archive(const QString& name, const QList<ZipEntry>& entries) {
        const QString path = dir.filePath(name);
        test::writeBytes(path, test::zipArchive(entries));
        return path;
    }
    QString target() const { return dir.filePath(QStringLiteral("installed")); }
    // Only the installed packages: no staging, backup or extraction folders are left over.
    QStringList installedNames() const {
        return QDir(target()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

TEST_F(Installers, SkillFromZipLandsUnderItsNameAndReplacesAnOlderCopy) {
    QDir().mkpath(target() + QStringLiteral("/followup-summary/old-only"));
    const QString zip =
        archive(QStringLiteral("s.zip"),
                {ZipEntry::file("followup-summary/SKILL.md", skillDocument("followup-summary")),
                 ZipEntry::file("followup-summary/refs/a.md", "a")});
    SkillInstaller installer(target());
    const SkillInstallationResult result = runTask(installer.installFromZip(zip, sha256Of(readAll(zip))));
    ASSERT_TRUE(result.success) << result.error.value_or(QString()).toStdString();
    EXPECT_EQ(result.skill->name, QStringLiteral("followup-summary"));
    EXPECT_EQ(*result.installPath, target() + QStringLiteral("/followup-summary"));
    EXPECT_EQ(treeOf(*result.installPath), (QStringList{"SKILL.md", "refs", "refs/a.md"}));
    EXPECT_EQ(installedNames(), QStringList{"followup-summary"});
    EXPECT_TRUE(QFile::exists(zip));  // the caller's archive stays
}

TEST_F(Installers, PluginFromZipWithFilesAtTheTop) {
    const QString zip = archive(QStringLiteral("p.zip"),
                                {ZipEntry::file("plugin.json", pluginDocument("scale-scoring", "1.2.0")),
                                 ZipEntry::file("skills/x/SKILL.md", skillDocument("x"))});
    PluginInstaller installer(target());
    const PluginInstallationResult result = runTask(installer.installFromZip(zip));
    ASSERT_TRUE(result.success) << result.error.value_or(QString()).toStdString();
    EXPECT_EQ(result.plugin->id, QStringLiteral("scale-scoring"));
    EXPECT_TRUE(QFile::exists(target() + QStringLiteral("/scale-scoring/plugin.json")));
    EXPECT_EQ(installedNames(), QStringList{"scale-scoring"});
}

struct BadPackage {
    const char* name;
    QList<ZipEntry> entries;
    const char* errorPart;
    bool wrongDigest = false;
};

void PrintTo(const BadPackage& c, std::ostream* out) {
    *out << c.name;
}

class BadSkillPackages : public Installers, public ::testing::WithParamInterface<BadPackage> {};

// Refused packages leave the installed copy untouched and nothing else behind.
TEST_P(BadSkillPackages, FailWithTheirReasonAndKeepThePreviousInstall) {
    const BadPackage& c = GetParam();
    QDir().mkpath(target() + QStringLiteral("/followup-summary"));
    test::writeBytes(target() + QStringLiteral("/followup-summary/SKILL.md"), "previous");
    const QString zip = archive(QStringLiteral("bad.zip"), c.entries);
    const QString digest = c.wrongDigest ? QString(64, u'0') : sha256Of(readAll(zip));
    SkillInstaller installer(target());
    const SkillInstallationResult result = runTask(installer.installFromZip(zip, digest));
    ASSERT_FALSE(result.success);
    EXPECT_TRUE(result.error->startsWith(QStringLiteral("Installation failed: ")))
        << result.error->toStdString();
    EXPECT_TRUE(result.error->contains(QString::fromUtf8(c.errorPart))) << result.error->toStdString();
    EXPECT_EQ(readAll(target() + QStringLiteral("/followup-summary/SKILL.md")), "previous");
    EXPECT_EQ(installedNames(), QStringList{"followup-summary"});
}

const QList<ZipEntry> kGoodSkill{
    ZipEntry::file("followup-summary/SKILL.md", skillDocument("followup-summary"))};

INSTANTIATE_TEST_SUITE_P(
    Table, BadSkillPackages,
    ::testing::Values(
        BadPackage{"wrong_sha256", kGoodSkill, "SHA-256 does not match", true},
        BadPackage{"zip_slip",
                   {ZipEntry::file("followup-summary/SKILL.md", skillDocument("followup-summary")),
                    ZipEntry::file("../../evil", "x")},
                   "ZIP contains a path traversal entry"},
        BadPackage{"absolute", {ZipEntry::file("/tmp/evil", "x")}, "ZIP contains an absolute path"},
        BadPackage{"dot_slash", {ZipEntry::directory("./")}, "ZIP contains a path traversal entry"},
        BadPackage{"symlink",
                   {ZipEntry::file("followup-summary/SKILL.md", skillDocument("followup-summary")),
                    ZipEntry::symlink("followup-summary/link", "/etc")},
                   "symbolic link"},
        BadPackage{"no_document", {ZipEntry::file("x/README.md", "r")}, "SKILL.md not found in directory"},
        BadPackage{
            "bad_document", {ZipEntry::file("x/SKILL.md", "no front matter")}, "Invalid SKILL.md format"},
        BadPackage{"unsafe_name",
                   {ZipEntry::file("x/SKILL.md", skillDocument(".."))},
                   "Invalid skill installation name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Installers, AFailureBetweenTheTwoRenamesRestoresTheOldInstall) {
    QDir().mkpath(target() + QStringLiteral("/followup-summary"));
    test::writeBytes(target() + QStringLiteral("/followup-summary/SKILL.md"), "previous");
    const QString zip = archive(QStringLiteral("s.zip"), kGoodSkill);
    setPackageRename([](const QString& from, const QString& to) {
        // The staged copy cannot be moved into place; every other rename works.
        if (QFileInfo(from).fileName().startsWith(QStringLiteral(".skill-staging-"))) {
            return false;
        }
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    });
    SkillInstaller installer(target());
    const SkillInstallationResult result = runTask(installer.installFromZip(zip));
    ASSERT_FALSE(result.success);
    EXPECT_TRUE(result.error->contains(QStringLiteral("Atomic skill replacement failed: ")))
        << result.error->toStdString();
    EXPECT_EQ(readAll(target() + QStringLiteral("/followup-summary/SKILL.md")), "previous");
    EXPECT_EQ(installedNames(), QStringList{"followup-summary"});
}

// ---- Downloads from a loopback package host ------------------------------------------------

class Downloads : public Installers {
protected:
    QString url(const QString& path) const { return host.origin() + path; }
    test::RestGateway host;
};

TEST_F(Downloads, InstallFromUrlAndRemoveTheDownload) {
    const QByteArray bytes = test::zipArchive(kGoodSkill);
    host.onOutsideBase("GET", QStringLiteral("/pkg/s.zip"), RestReply::file(bytes));
    SkillInstaller installer(target());
    const SkillInstallationResult result =
        runTask(installer.installFromUrl(url(QStringLiteral("/pkg/s.zip")), sha256Of(bytes)));
    ASSERT_TRUE(result.success) << result.error.value_or(QString()).toStdString();
    EXPECT_EQ(installedNames(), QStringList{"followup-summary"});
    ASSERT_EQ(host.requests().size(), 1);
    EXPECT_FALSE(host.requests().first().hasHeader("token"));  // no application headers
}

TEST_F(Downloads, NotFoundFailsTheInstallWithoutLeftovers) {
    SkillInstaller installer(target());
    const SkillInstallationResult result =
        runTask(installer.installFromUrl(url(QStringLiteral("/pkg/none.zip"))));
    ASSERT_FALSE(result.success);
    EXPECT_TRUE(result.error->contains(QStringLiteral("Failed to download zip file: ")))
        << result.error->toStdString();
    EXPECT_EQ(installedNames(), QStringList());
}

TEST_F(Downloads, AStalledHostTimesOut) {
    host.onOutsideBase("GET", QStringLiteral("/pkg/stall.zip"), RestReply::file("x").stalled());
    QTemporaryDir out;
    PackageDownloadOptions options;
    options.receiveTimeout = std::chrono::milliseconds(300);
    EXPECT_ANY_THROW(
        runTask(downloadPackage(url(QStringLiteral("/pkg/stall.zip")), out.filePath("a.zip"), options)));
}

TEST_F(Downloads, TheCapAllowsExactlyItsSize) {
    const qint64 cap = PackageDownloadOptions{}.maxBytes;
    ASSERT_EQ(cap, 104857600);
    host.onOutsideBase("GET", QStringLiteral("/pkg/full.zip"), RestReply::file(QByteArray(cap, 'z')));
    host.onOutsideBase("GET", QStringLiteral("/pkg/over.zip"),
                       RestReply::streamed(200, RestReply::cut(QByteArray(cap + 1, 'z'), {8 << 20}), 0));
    QTemporaryDir out;
    EXPECT_EQ(runTask(downloadPackage(url(QStringLiteral("/pkg/full.zip")), out.filePath("a.zip"))), cap);
    try {
        runTask(downloadPackage(url(QStringLiteral("/pkg/over.zip")), out.filePath("b.zip")));
        FAIL() << "accepted";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Download size exceeds maximum allowed size (104857600 bytes)");
    }
}

TEST(PackageUrls, HttpsOnlyButForThisMachine) {
    EXPECT_TRUE(isAllowedPackageUrl(QUrl(QStringLiteral("https://cdn.example.com/a.zip"))));
    EXPECT_TRUE(isAllowedPackageUrl(QUrl(QStringLiteral("http://127.0.0.1:8080/a.zip"))));
    EXPECT_TRUE(isAllowedPackageUrl(QUrl(QStringLiteral("http://localhost/a.zip"))));
    EXPECT_TRUE(isAllowedPackageUrl(QUrl(QStringLiteral("http://[::1]/a.zip"))));
    EXPECT_FALSE(isAllowedPackageUrl(QUrl(QStringLiteral("http://cdn.example.com/a.zip"))));
    EXPECT_FALSE(isAllowedPackageUrl(QUrl(QStringLiteral("ftp://cdn.example.com/a.zip"))));
    EXPECT_FALSE(isAllowedPackageUrl(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_ANY_THROW(runTask(
        downloadPackage(QStringLiteral("http://cdn.example.com/a.zip"), QStringLiteral("/nonexistent/x"))));
}

// ---- Scenarios -----------------------------------------------------------------------------

TEST_F(Installers, ScenarioArchiveInstallsEachScenarioUnderItsId) {
    const QString zip =
        archive(QStringLiteral("sc.zip"),
                {ZipEntry::file("followup/SCENARIO.md", scenarioDocument("followup", "1.0.0")),
                 ZipEntry::file("followup/ui.json", "{}")});
    ScenarioInstaller installer(
        target(), ScenarioInstaller::Expected{QStringLiteral("followup"), QStringLiteral("1.0.0")});
    const ScenarioInstallationResult result = runTask(installer.installFromZip(zip, sha256Of(readAll(zip))));
    ASSERT_TRUE(result.success) << result.message.value_or(QString()).toStdString();
    ASSERT_EQ(result.scenarios.size(), 1);
    EXPECT_EQ(treeOf(target() + QStringLiteral("/followup")), (QStringList{"SCENARIO.md", "ui.json"}));
    EXPECT_EQ(installedNames(), QStringList{"followup"});
}

struct ScenarioCase {
    const char* name;
    QList<ZipEntry> entries;
    const char* messagePart;
};

void PrintTo(const ScenarioCase& c, std::ostream* out) {
    *out << c.name;
}

class BadScenarioPackages : public Installers, public ::testing::WithParamInterface<ScenarioCase> {};

// Checked in staging: the previous install stays as it was.
TEST_P(BadScenarioPackages, LeaveThePreviousInstall) {
    const ScenarioCase& c = GetParam();
    QDir().mkpath(target() + QStringLiteral("/followup"));
    test::writeBytes(target() + QStringLiteral("/followup/SCENARIO.md"),
                     scenarioDocument("followup", "1.0.0"));
    const QString zip = archive(QStringLiteral("bad.zip"), c.entries);
    ScenarioInstaller installer(
        target(), ScenarioInstaller::Expected{QStringLiteral("followup"), QStringLiteral("1.1.0")});
    const ScenarioInstallationResult result = runTask(installer.installFromZip(zip));
    ASSERT_FALSE(result.success);
    EXPECT_TRUE(result.message->contains(QString::fromUtf8(c.messagePart))) << result.message->toStdString();
    EXPECT_EQ(readAll(target() + QStringLiteral("/followup/SCENARIO.md")),
              scenarioDocument("followup", "1.0.0"));
    EXPECT_EQ(installedNames(), QStringList{"followup"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScenarioPackages,
    ::testing::Values(
        ScenarioCase{"wrong_version",
                     {ZipEntry::file("followup/SCENARIO.md", scenarioDocument("followup", "1.2.0"))},
                     "Installed package does not contain followup@1.1.0"},
        ScenarioCase{"foreign_scenario",
                     {ZipEntry::file("other/SCENARIO.md", scenarioDocument("other", "1.1.0"))},
                     "Installed package does not contain followup@1.1.0"},
        ScenarioCase{"extra_scenario",
                     {ZipEntry::file("a/followup/SCENARIO.md", scenarioDocument("followup", "1.1.0")),
                      ZipEntry::file("b/other/SCENARIO.md", scenarioDocument("other", "1.1.0"))},
                     "Installed package does not contain followup@1.1.0"},
        ScenarioCase{"one_id_twice",
                     {ZipEntry::file("a/followup/SCENARIO.md", scenarioDocument("followup", "1.1.0")),
                      ZipEntry::file("b/followup/SCENARIO.md", scenarioDocument("followup", "1.1.0"))},
                     "包内 Scenario id 重复: followup"},
        ScenarioCase{"zip_slip",
                     {ZipEntry::file("../x/SCENARIO.md", scenarioDocument("followup", "1.1.0"))},
                     "ZIP 包含越界路径: ../x/SCENARIO.md"},
        ScenarioCase{"absolute",
                     {ZipEntry::file("/x/SCENARIO.md", scenarioDocument("followup", "1.1.0"))},
                     "ZIP 包含非法绝对路径: /x/SCENARIO.md"},
        ScenarioCase{"unsafe_id",
                     {ZipEntry::file("x/SCENARIO.md", scenarioDocument("..", "1.1.0"))},
                     "Scenario id 不能作为安全目录名: .."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Installers, AScenarioCommitFailureRestoresEveryTouchedId) {
    QDir().mkpath(target() + QStringLiteral("/a"));
    test::writeBytes(target() + QStringLiteral("/a/SCENARIO.md"), scenarioDocument("a", "1.0.0"));
    const QString zip = archive(QStringLiteral("two.zip"),
                                {ZipEntry::file("p/a/SCENARIO.md", scenarioDocument("a", "2.0.0")),
                                 ZipEntry::file("q/b/SCENARIO.md", scenarioDocument("b", "2.0.0"))});
    setPackageRename([](const QString& from, const QString& to) {
        if (from.endsWith(QStringLiteral("/b")) &&
            QFileInfo(from).absolutePath().contains(QStringLiteral(".scenario-install-"))) {
            return false;
        }
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    });
    ScenarioInstaller installer(target());
    const ScenarioInstallationResult result = runTask(installer.installFromZip(zip));
    ASSERT_FALSE(result.success);
    EXPECT_EQ(readAll(target() + QStringLiteral("/a/SCENARIO.md")), scenarioDocument("a", "1.0.0"));
    EXPECT_EQ(installedNames(), QStringList{"a"});
}

}  // namespace
}  // namespace qd::tessary
