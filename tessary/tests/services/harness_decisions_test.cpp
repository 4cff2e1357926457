#include "framework/core/json.h"
#include "tessary/services/harness_artifact_verifier.h"
#include "tessary/services/harness_install_coordinator.h"
#include "tessary/services/harness_install_state.h"
#include "tessary/tests/services/package_test_support.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/log_capture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using Coordinator = HarnessPackageInstallCoordinator;
using Kind = HarnessPackageDecisionKind;

const QString kSha = QString(64, u'a');
const QString kUrl = QStringLiteral("https://cdn.example.com/p.zip");

TEST(HarnessEligibility, PlatformThenCapabilities) {
    using harness_client::mismatchReason;
    EXPECT_EQ(mismatchReason({"desktop", "web"}, {"shell"}), std::nullopt);
    EXPECT_EQ(mismatchReason({"web"}, {"gpu"}), QStringLiteral("platform_mismatch"));
    EXPECT_EQ(mismatchReason({}, {"gpu"}), QStringLiteral("capability_mismatch"));
    EXPECT_EQ(mismatchReason({"Desktop"}, {}), QStringLiteral("platform_mismatch"));
    EXPECT_EQ(mismatchReason({}, {}), std::nullopt);
}

TEST(HarnessCandidate, ValidationTable) {
    struct Case {
        QString id, version, sha, url;
        std::optional<QString> error;
    };
    const QList<Case> cases{
        {"  ", "", kSha, kUrl, "missing_package_id"},
        {"a", "", kSha, kUrl, "unparseable_version"},
        {"a", "1.0", QString(64, u'A'), kUrl, std::nullopt},
        {"a", "1.0", QString(63, u'a'), kUrl, "invalid_sha256"},
        {"a", "1.0", QString(65, u'a'), kUrl, "invalid_sha256"},
        {"a", "1.0", kSha + u' ', kUrl, "invalid_sha256"},
        {"a", "1.0", kSha, "ftp://cdn.example.com/p.zip", "invalid_package_url"},
        {"a", "1.0", kSha, "https:///p.zip", "invalid_package_url"},
        {"a", "1.0", kSha, "p.zip", "invalid_package_url"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Coordinator::candidateValidationError({c.id, c.version, c.sha, c.url}), c.error)
            << c.id.toStdString() << " " << c.version.toStdString() << " " << c.url.toStdString();
    }
}

TEST(HarnessVersions, GrammarAndOrder) {
    for (const char* good : {"v2", "1.4", "1.4.0.7", "1.4.0-rc.1", "1.4.0+build.7"}) {
        EXPECT_TRUE(Coordinator::isVersion(QString::fromUtf8(good))) << good;
    }
    for (const char* bad : {"V1.0", "1.", "1..2", "1.0-", "latest", "99999999999999999999"}) {
        EXPECT_FALSE(Coordinator::isVersion(QString::fromUtf8(bad))) << bad;
    }
    struct Case {
        const char* a;
        const char* b;
        std::optional<int> order;
    };
    for (const Case& c : {Case{"1.2", "1.2.0", 0}, Case{"v1.10.0", "1.9.9", 1}, Case{"1.0.0", "1.0.0-rc", 1},
                          // Semantic-version precedence: numeric identifiers compare as numbers.
                          Case{"1.0.0-rc.10", "1.0.0-rc.9", 1}, Case{"1.0.0-rc.9", "1.0.0-rc.10", -1},
                          Case{"1.0.0-alpha", "1.0.0-alpha.1", -1}, Case{"1.0.0-1", "1.0.0-alpha", -1},
                          Case{"1.0.0-beta", "1.0.0-alpha", 1}, Case{"1.0.0+7", "1.0.0+8", 0},
                          Case{"1.0", "abc", std::nullopt}}) {
        EXPECT_EQ(Coordinator::compareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.order)
            << c.a << " vs " << c.b;
    }
}

TEST(HarnessDecision, AgainstTheRecord) {
    const auto record = [](const char* version, QString sha = kSha) {
        HarnessInstalledPackageRecord r;
        r.version = QString::fromUtf8(version);
        r.sha256 = sha;
        return std::optional(r);
    };
    const HarnessPackageCandidate candidate{"p", "1.9.0", kSha, kUrl};
    struct Case {
        std::optional<HarnessInstalledPackageRecord> installed;
        HarnessPackageDecision decision;
    };
    for (const Case& c :
         {Case{std::nullopt, {Kind::install, "not_installed"}},
          Case{record(""), {Kind::install, "not_installed"}},
          Case{record("2.0.0"), {Kind::downgradeBlocked, "downgrade_blocked"}},
          Case{record("abc"), {Kind::invalidCandidate, "unparseable_version"}},
          Case{record("1.8.0"), {Kind::install, "upgrade"}},
          Case{record("1.9.0", kSha.toUpper()), {Kind::skipInstalled, "installed"}},
          Case{record("1.9", kSha), {Kind::skipInstalled, "installed"}},
          Case{record("1.9.0", QString(64, u'b')), {Kind::digestConflict, "digest_conflict"}}}) {
        EXPECT_EQ(Coordinator::decide(candidate, c.installed), c.decision) << c.decision.reason.toStdString();
    }
    EXPECT_EQ(Coordinator::decide({"p", "1.0", "x", kUrl}, std::nullopt),
              (HarnessPackageDecision{Kind::invalidCandidate, "invalid_sha256"}));
}

TEST(HarnessScopeKey, LanguageLessForKnowledgeBases) {
    EXPECT_EQ(Coordinator::scopeKey(HarnessPackageKind::skill, "res", "m1", "report-writer"),
              QStringLiteral("m1|res|skill|report-writer"));
    EXPECT_EQ(Coordinator::scopeKey(HarnessPackageKind::kb, "res", "m1", "drug-guide"),
              QStringLiteral("m1|-|kb|drug-guide"));
}

TEST(HarnessInstallRecord, TolerantReadingAndExactWriting) {
    const Json stored = Json::parse(R"({"plugins":{"a":{"version":3,"appVersionCode":"51","source":"network"},
        "b":"dropped","c":{"version":"","appVersionCode":"5x","source":"Network","installedAt":"t"}},
        "skills":[1,2],"scenarios":{},"kbs":{"k":{"sha256":"AB","packageUrl":"u"}}})");
    const HarnessInstallState state = HarnessInstallState::fromJson(stored);
    ASSERT_EQ(state.plugins.size(), 2);
    const HarnessInstalledPackageRecord& a = *state.plugins.find("a");
    EXPECT_EQ(a.version, QStringLiteral("3"));
    EXPECT_EQ(a.appVersionCode, 51);
    EXPECT_EQ(a.source, HarnessPackageSource::network);
    const HarnessInstalledPackageRecord& c = *state.plugins.find("c");
    EXPECT_EQ(c.version, std::nullopt);
    EXPECT_EQ(c.appVersionCode, std::nullopt);
    EXPECT_EQ(c.source, std::nullopt);
    EXPECT_TRUE(state.skills.isEmpty());
    EXPECT_EQ(c.toJson().dump(),
              R"({"version":null,"sha256":null,"packageUrl":null,"installPath":null,"installedAt":"t"})");
    EXPECT_EQ(
        state.toJson()["plugins"]["a"].dump(),
        R"({"version":"3","sha256":null,"packageUrl":null,"installPath":null,"source":"network","appVersionCode":51})");
    const HarnessInstalledPackageRecord& k = *state.kbs.find("k");
    EXPECT_TRUE(k.matches(std::nullopt, QStringLiteral("ab "), QStringLiteral(" u")));
    EXPECT_FALSE(k.matches(std::nullopt, QStringLiteral("ab"), QStringLiteral("U")));
    const auto copy = k.copyWith(QStringLiteral("2.0"), std::nullopt, QStringLiteral("v"));
    EXPECT_EQ(copy.version, QStringLiteral("2.0"));
    EXPECT_EQ(copy.sha256, QStringLiteral("AB"));
    EXPECT_EQ(copy.packageUrl, QStringLiteral("v"));
}

TEST(HarnessInstallRecord, DamagedPreferenceValuesReadEmpty) {
    test::FakePreferences preferences;
    test::LogCapture log("quillondesk.tessary");
    for (const char* text : {"[]", "42", ""}) {
        preferences.setValue("k", QString::fromUtf8(text));
        EXPECT_TRUE(HarnessInstallState::load(preferences, "k").isEmpty());
    }
    EXPECT_EQ(log.count(QtWarningMsg), 0);
    preferences.setValue("k", "{");
    EXPECT_TRUE(HarnessInstallState::load(preferences, "k").isEmpty());
    EXPECT_TRUE(log.text().contains("Failed to load harness install state:"));
    preferences.failWrites(true);
    HarnessInstallState::save(preferences, "k", {});
    EXPECT_TRUE(log.text().contains("Failed to save harness install state:"));
}

// ---- Verification --------------------------------------------------------------------------

class Verifier : public ::testing::Test {
protected:
    QString root() const { return dir.filePath("root"); }
    void put(const QString& relative, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(root() + u'/' + relative).absolutePath());
        test::writeBytes(root() + u'/' + relative, bytes);
    }
    HarnessArtifactIntegrity verify(const QString& id, HarnessPackageKind kind, std::optional<QString> path,
                                    std::optional<QString> version) {
        return HarnessInstalledArtifactVerifier::verify(root(), id, kind, path, version);
    }
    QTemporaryDir dir;
};

TEST_F(Verifier, VerdictTable) {
    using I = HarnessArtifactIntegrity;
    using K = HarnessPackageKind;
    put("p/plugin.json", R"({"name":" p ","version":2})");
    put("bad/plugin.json", "{");
    put("s/SKILL.md", "x");
    put("sc/SCENARIO.md", package_test::scenarioDocument("sc", "1.0.0"));
    put("kb/1.0/a/b/c/d.md", "x");
    QDir().mkpath(root() + "/emptykb/1.0/a/b");
    QDir().mkpath(root() + "/nofile");
    struct Case {
        QString id;
        K kind;
        std::optional<QString> path;
        std::optional<QString> version;
        I verdict;
    };
    const QString r = root();
    for (const Case& c : QList<Case>{
             {"..", K::skill, {}, {}, I::invalidState},
             {"a/b", K::skill, {}, {}, I::invalidState},
             {"kb", K::kb, {}, {}, I::invalidState},
             {"s", K::skill, r, {}, I::outsideExpectedRoot},
             {"s", K::skill, r + "/other", {}, I::outsideExpectedRoot},
             {"s", K::skill, r + "/s/", {}, I::valid},
             {"gone", K::skill, {}, {}, I::missingDirectory},
             {"nofile", K::skill, {}, {}, I::missingEntryFile},
             {"p", K::plugin, {}, "2", I::valid},
             {"p", K::plugin, {}, "3", I::identityMismatch},
             {"bad", K::plugin, {}, {}, I::identityMismatch},
             {"nofile", K::plugin, {}, {}, I::missingEntryFile},
             {"sc", K::scenario, {}, "", I::valid},
             {"sc", K::scenario, {}, "1.0.0", I::valid},
             {"sc", K::scenario, {}, "2.0.0", I::identityMismatch},
             {"kb", K::kb, {}, "1.0", I::valid},
             {"emptykb", K::kb, {}, "1.0", I::missingEntryFile},
         }) {
        EXPECT_EQ(verify(c.id, c.kind, c.path, c.version), c.verdict)
            << c.id.toStdString() << " "
            << harnessArtifactIntegrityName(verify(c.id, c.kind, c.path, c.version)).toStdString();
    }
}

}  // namespace
}  // namespace qd::tessary
