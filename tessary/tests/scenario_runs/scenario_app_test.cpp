#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/scenario/plugin/capability/creative_studio_providers.h"
#include "tessary/core/scenario/plugin/capability/praxis_authoring_providers.h"
#include "tessary/core/scenario/plugin/capability/scenario_capability_registry.h"
#include "tessary/core/scenario/plugin/scenario_app_activator.h"
#include "tessary/core/scenario/plugin/scenario_app_failure.h"
#include "tessary/core/scenario/plugin/scenario_app_resolver.h"
#include "tessary/core/scenario/plugin/scenario_plugin_manifest.h"
#include "tessary/core/scenario/scenario_errors.h"
#include "tessary/tests/scenario_test_support.h"

#include "testing/run_task.h"
#include "testing/temp_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::parsedJson;
using test::runTask;
using test::writtenText;

AgenticScenario scenarioWith(const char* metadata, const QString& id = QStringLiteral("cs"),
                             const QString& version = QStringLiteral("1.0.0")) {
    return AgenticScenario::fromJson(
        parsedJson(
            QStringLiteral(R"({"scenarioId":"%1","version":"%2"%3})")
                .arg(id, version, *metadata ? QStringLiteral(",") + QLatin1String(metadata) : QString())
                .toStdString()),
        QStringLiteral("/s/scenario.json"));
}

const char* kCreativeProviders =
    R"("providers":{"subject":"tessary.creative-studio.subject.v1","workspace":"tessary.creative-studio.workspace.v1",)"
    R"("bootstrap":"tessary.creative-studio.bootstrap.v1","delivery":"tessary.creative-studio.delivery.v1",)"
    R"("renderer":"tessary.creative-studio.renderer.v1","policy":"tessary.creative-studio.policy.v1",)"
    R"("artifact":"tessary.creative-studio.artifact.v1"})";

ScenarioPluginManifest creativeManifest() {
    return ScenarioPluginManifest::fromJson(parsedJson(
        QStringLiteral(R"({"schemaVersion":2,"scenarioId":"cs","version":"1.0.0","domain":"creative-studio",)"
                       R"("profileType":"account","hostScope":"assistant-desktop",%1})")
            .arg(QLatin1String(kCreativeProviders))
            .toStdString()));
}

const ScenarioSubjectRef kAccount{QStringLiteral("account"), 12, QStringLiteral("ws")};

TEST(ScenarioPluginManifest, ReadingTable) {
    struct Case {
        const char* name;
        const char* document;  // keys added to {"scenarioId":"cs","version":"1.0.0"}
        const char* code;      // nullptr: read
        const char* message;   // or the written manifest
    };
    const Case cases[] = {
        {"top-level manifest fills identity",
         R"("scenarioPlugin":{"schemaVersion":2,"domain":" research ","profileType":"project","hostScope":"h"})",
         nullptr,
         R"({"schemaVersion":2,"scenarioId":"cs","version":"1.0.0","domain":"research","profileType":"project","hostScope":"h"})"},
        {"inside metadata with 2.0 and providers trimmed",
         R"("metadata":{"scenarioPlugin":{"schemaVersion":2.0,"scenarioId":" cs ","version":"1.0.0","domain":"d",)"
         R"("profileType":"p","hostScope":"h","providers":{" subject ":" x ","policy":"y"}}})",
         nullptr,
         R"({"schemaVersion":2,"scenarioId":"cs","version":"1.0.0","domain":"d","profileType":"p","hostScope":"h","providers":{"subject":"x","policy":"y"}})"},
        {"providers as a list are ignored",
         R"("scenarioPlugin":{"schemaVersion":2,"domain":"d","profileType":"p","hostScope":"h","providers":["a"]})",
         nullptr,
         R"({"schemaVersion":2,"scenarioId":"cs","version":"1.0.0","domain":"d","profileType":"p","hostScope":"h"})"},
        {"missing", R"("metadata":{"other":1})", "manifest_missing",
         "Scenario cs does not declare scenarioPlugin."},
        {"not an object", R"("scenarioPlugin":"x")", "manifest_missing",
         "Scenario cs does not declare scenarioPlugin."},
        {"schema 1", R"("scenarioPlugin":{"schemaVersion":1})", "schema_unsupported",
         "ScenarioPluginManifest requires schemaVersion 2."},
        {"schema as text", R"("scenarioPlugin":{"schemaVersion":"2","domain":"d"})", "schema_unsupported",
         "ScenarioPluginManifest requires schemaVersion 2."},
        {"schema 2.5", R"("scenarioPlugin":{"schemaVersion":2.5})", "schema_unsupported",
         "ScenarioPluginManifest requires schemaVersion 2."},
        {"blank provider before missing keys",
         R"("scenarioPlugin":{"schemaVersion":2,"providers":{"subject":" "}})", "manifest_invalid",
         "ScenarioPluginManifest.providers cannot contain empty keys or values."},
        {"blank required key", R"("scenarioPlugin":{"schemaVersion":2,"scenarioId":" ","domain":"d"})",
         "manifest_invalid", "ScenarioPluginManifest.scenarioId is required."},
        {"missing host scope", R"("scenarioPlugin":{"schemaVersion":2,"domain":"d","profileType":"p"})",
         "manifest_invalid", "ScenarioPluginManifest.hostScope is required."},
        {"version differs",
         R"("scenarioPlugin":{"schemaVersion":2,"version":"1.0","domain":"d","profileType":"p","hostScope":"h"})",
         "manifest_mismatch", "scenarioPlugin identity/version must match its Scenario."},
        {"numeric version compared as text",
         R"("scenarioPlugin":{"schemaVersion":2,"version":1.5,"domain":"d","profileType":"p","hostScope":"h"})",
         "manifest_mismatch", "scenarioPlugin identity/version must match its Scenario."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AgenticScenario scenario = scenarioWith(c.document);
        if (c.code == nullptr) {
            EXPECT_EQ(writtenText(ScenarioPluginManifest::fromScenario(scenario).toJson()),
                      QLatin1String(c.message));
            continue;
        }
        try {
            ScenarioPluginManifest::fromScenario(scenario);
            ADD_FAILURE() << "read";
        } catch (const ScenarioPluginManifestException& error) {
            EXPECT_EQ(error.code(), QLatin1String(c.code));
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(error.toString(), QStringLiteral("ScenarioPluginManifestException(") +
                                            QLatin1String(c.code) + QStringLiteral("): ") +
                                            QString::fromUtf8(c.message));
        }
    }
    // A numeric version matches a scenario whose version text is the same.
    const AgenticScenario numeric = scenarioWith(
        R"("scenarioPlugin":{"schemaVersion":2,"version":1.5,"domain":"d","profileType":"p","hostScope":"h"})",
        QStringLiteral("cs"), QStringLiteral("1.5"));
    EXPECT_EQ(ScenarioPluginManifest::fromScenario(numeric).version, u"1.5");
}

// A provider whose activation is scripted; records its release in a shared log.
class FakeProvider : public SideEffectPolicyProvider {
public:
    FakeProvider(ScenarioCapabilityKind kind, QStringList* log, bool failActivate = false)
        : descriptor_{QStringLiteral("fake.") + scenarioCapabilityKindName(kind),
                      kind,
                      1,
                      QStringLiteral("t"),
                      {QStringLiteral("creative-studio")}},
          log_(log),
          fail_(failActivate) {}
    const ScenarioCapabilityDescriptor& descriptor() const override { return descriptor_; }
    QCoro::Task<ScenarioResourceLease> activate() override { return lease(descriptor_.id, log_, fail_); }
    QCoro::Task<ScenarioPolicyDecision> evaluate() override { return decide(); }

private:
    static QCoro::Task<void> release(QStringList* log, QString id) {
        log->append(QStringLiteral("release ") + id);
        co_return;
    }
    static QCoro::Task<ScenarioResourceLease> lease(QString id, QStringList* log, bool fail) {
        if (fail) {
            throw std::runtime_error("device busy");
        }
        log->append(QStringLiteral("activate ") + id);
        co_return ScenarioResourceLease(id, [log, id] { return release(log, id); });
    }
    static QCoro::Task<ScenarioPolicyDecision> decide() {
        co_return ScenarioPolicyDecision{QStringLiteral("fake")};
    }

    ScenarioCapabilityDescriptor descriptor_;
    QStringList* log_;
    bool fail_;
};

TEST(ScenarioAppActivation, FailureAtKindKReleasesEarlierLeasesInReverse) {
    for (int failing = 0; failing < 7; ++failing) {
        SCOPED_TRACE(failing);
        QStringList log;
        ScenarioAppComposition composition;
        for (const ScenarioCapabilityKind kind : kScenarioCapabilityKinds) {
            composition.providers[kind] = std::make_shared<FakeProvider>(kind, &log, int(kind) == failing);
        }
        try {
            runTask(ScenarioAppActivator().activate(composition));
            ADD_FAILURE();
        } catch (const ScenarioAppFailure& failure) {
            EXPECT_EQ(failure.code(), ScenarioAppFailureCode::activationFailed);
            EXPECT_EQ(failure.message(), u"Scenario activation failed: device busy");
            EXPECT_EQ(failure.toString(),
                      u"ScenarioAppFailure(activationFailed): Scenario activation failed: device busy");
        }
        QStringList expected;
        for (int k = 0; k < failing; ++k) {
            expected << QStringLiteral("activate fake.") +
                            scenarioCapabilityKindName(kScenarioCapabilityKinds[k]);
        }
        for (int k = failing - 1; k >= 0; --k) {
            expected << QStringLiteral("release fake.") +
                            scenarioCapabilityKindName(kScenarioCapabilityKinds[k]);
        }
        EXPECT_EQ(log, expected);
    }
}

TEST(ScenarioCapabilityRegistry, RegisterAndResolveTable) {
    auto registry = createCreativeStudioScenarioCapabilityRegistry();
    EXPECT_NE(registry, createCreativeStudioScenarioCapabilityRegistry());
    QStringList log;
    try {
        registry->registerProvider(createCreativeStudioScenarioCapabilityRegistry()->resolve(
            QStringLiteral("creative-studio"), QStringLiteral("tessary.creative-studio.subject.v1"),
            ScenarioCapabilityKind::subject));
        ADD_FAILURE();
    } catch (const ScenarioStateError& error) {
        EXPECT_EQ(error.message(),
                  u"Duplicate Scenario capability provider: tessary.creative-studio.subject.v1");
    }
    struct Bad : FakeProvider {
        Bad(QString id, QString owner, QStringList domains, QStringList* log)
            : FakeProvider(ScenarioCapabilityKind::subject, log),
              d{id, ScenarioCapabilityKind::subject, 0, owner, domains} {}
        const ScenarioCapabilityDescriptor& descriptor() const override { return d; }
        ScenarioCapabilityDescriptor d;
    };
    const QStringList domains{QStringLiteral("x")};
    EXPECT_THROW(registry->registerProvider(
                     std::make_shared<Bad>(QStringLiteral(" "), QStringLiteral("o"), domains, &log)),
                 ScenarioArgumentError);
    EXPECT_THROW(
        registry->registerProvider(std::make_shared<Bad>(QStringLiteral("i"), QString(), domains, &log)),
        ScenarioArgumentError);
    EXPECT_THROW(registry->registerProvider(
                     std::make_shared<Bad>(QStringLiteral("i"), QStringLiteral("o"), QStringList(), &log)),
                 ScenarioArgumentError);

    struct Case {
        const char* domain;
        const char* id;
        ScenarioCapabilityKind kind;
        const char* message;  // nullptr: resolves
    };
    const Case cases[] = {
        {"creative-studio", "tessary.creative-studio.renderer.v1", ScenarioCapabilityKind::renderer, nullptr},
        {"creative-studio", "tessary.creative-studio.renderer.v1", ScenarioCapabilityKind::artifact,
         "Required artifact provider is not registered."},
        {"creative-studio", "tessary.praxis-authoring.renderer.v1", ScenarioCapabilityKind::renderer,
         "Required renderer provider is not registered."},
        {"praxis-bench", "tessary.creative-studio.renderer.v1", ScenarioCapabilityKind::renderer,
         "Provider is not allowed for domain praxis-bench."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "resolves");
        try {
            const auto provider = registry->resolve(QLatin1String(c.domain), QLatin1String(c.id), c.kind);
            EXPECT_EQ(c.message, nullptr);
            EXPECT_EQ(provider->descriptor().id, QLatin1String(c.id));
        } catch (const ScenarioAppFailure& failure) {
            ASSERT_NE(c.message, nullptr);
            EXPECT_EQ(failure.code(), ScenarioAppFailureCode::providerMissing);
            EXPECT_EQ(failure.message(), QLatin1String(c.message));
            EXPECT_EQ(failure.detail(), scenarioCapabilityKindName(c.kind) + u':' + QLatin1String(c.id));
        }
    }
}

TEST(ScenarioAppResolution, PreflightTable) {
    auto creative = createCreativeStudioScenarioCapabilityRegistry();
    const AgenticScenario scenario = scenarioWith("");
    const ScenarioAppResolver resolver(creative);
    struct Case {
        const char* name;
        std::function<void(ScenarioPluginManifest&, AgenticScenario&, ScenarioSubjectRef&, bool&)> change;
        ScenarioAppFailureCode code;
        const char* message;
        std::optional<QString> detail;
    };
    const Case cases[] = {
        {"another scenario",
         [](auto&, AgenticScenario& s, auto&, bool&) { s.scenarioId = QStringLiteral("other"); },
         ScenarioAppFailureCode::manifestInvalid, "Manifest scenarioId does not match the selected Scenario.",
         std::nullopt},
        {"domain without that profile type",
         [](ScenarioPluginManifest& m, auto&, auto&, bool&) {
             m.domain = QStringLiteral("praxis-bench");
             m.profileType = QStringLiteral("project");
         },
         ScenarioAppFailureCode::subjectUnavailable,
         "Scenario domain does not support its declared profileType.", std::nullopt},
        {"no subject id", [](auto&, auto&, ScenarioSubjectRef& s, bool&) { s.profileId = 0; },
         ScenarioAppFailureCode::subjectUnavailable, "Current domain subject is unavailable.", std::nullopt},
        {"other profile type",
         [](auto&, auto&, ScenarioSubjectRef& s, bool&) { s.profileType = QStringLiteral("patient"); },
         ScenarioAppFailureCode::subjectUnavailable,
         "Resolved profileType does not match the Scenario manifest.", std::nullopt},
        {"workspace not resolved", [](auto&, auto&, auto&, bool& resolved) { resolved = false; },
         ScenarioAppFailureCode::workspaceUnavailable,
         "A resolved subject workspace is required before execution.", std::nullopt},
        {"blank workspace",
         [](auto&, auto&, ScenarioSubjectRef& s, bool&) { s.workspaceId = QStringLiteral(" "); },
         ScenarioAppFailureCode::workspaceUnavailable,
         "A resolved subject workspace is required before execution.", std::nullopt},
        {"no artifact provider",
         [](ScenarioPluginManifest& m, auto&, auto&, bool&) { m.providers.removeLast(); },
         ScenarioAppFailureCode::providerMissing, "Manifest does not declare a artifact provider.",
         QStringLiteral("artifact")},
        {"praxis ids against the creative kit",
         [](ScenarioPluginManifest& m, auto&, auto&, bool&) {
             for (auto& entry : m.providers) {
                 entry.second.replace(QStringLiteral("creative-studio"), QStringLiteral("praxis-authoring"));
             }
         },
         ScenarioAppFailureCode::providerMissing, "Required subject provider is not registered.",
         QStringLiteral("subject:tessary.praxis-authoring.subject.v1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioPluginManifest manifest = creativeManifest();
        AgenticScenario s = scenario;
        ScenarioSubjectRef subject = kAccount;
        bool resolved = true;
        c.change(manifest, s, subject, resolved);
        try {
            runTask(resolver.resolve(manifest, s, subject, resolved));
            ADD_FAILURE();
        } catch (const ScenarioAppFailure& failure) {
            EXPECT_EQ(failure.code(), c.code);
            EXPECT_EQ(failure.message(), QLatin1String(c.message));
            EXPECT_EQ(failure.detail(), c.detail);
        }
    }

    // The creative manifest against the praxis kit: those providers do not serve its domain.
    auto praxis = createPraxisAuthoringScenarioCapabilityRegistry();
    ScenarioPluginManifest crossed = creativeManifest();
    for (auto& entry : crossed.providers) {
        entry.second.replace(QStringLiteral("creative-studio"), QStringLiteral("praxis-authoring"));
    }
    try {
        runTask(ScenarioAppResolver(praxis).resolve(crossed, scenario, kAccount, true));
        ADD_FAILURE();
    } catch (const ScenarioAppFailure& failure) {
        EXPECT_EQ(failure.message(), u"Provider is not allowed for domain creative-studio.");
    }

    // A plain provider under the policy kind.
    struct PlainPolicy : ScenarioCapabilityProvider {
        ScenarioCapabilityDescriptor d{QStringLiteral("plain.policy"),
                                       ScenarioCapabilityKind::policy,
                                       1,
                                       QStringLiteral("t"),
                                       {QStringLiteral("creative-studio")}};
        const ScenarioCapabilityDescriptor& descriptor() const override { return d; }
        QCoro::Task<ScenarioResourceLease> activate() override { return none(); }
        static QCoro::Task<ScenarioResourceLease> none() { co_return ScenarioResourceLease(QString(), {}); }
    };
    auto mixed = std::make_shared<ScenarioCapabilityRegistry>();
    QStringList log;
    for (const ScenarioCapabilityKind kind : kScenarioCapabilityKinds) {
        if (kind == ScenarioCapabilityKind::policy) {
            mixed->registerProvider(std::make_shared<PlainPolicy>());
        } else {
            mixed->registerProvider(std::make_shared<FakeProvider>(kind, &log));
        }
    }
    ScenarioPluginManifest plain = creativeManifest();
    for (auto& entry : plain.providers) {
        entry.second =
            entry.first == u"policy" ? QStringLiteral("plain.policy") : QStringLiteral("fake.") + entry.first;
    }
    try {
        runTask(ScenarioAppResolver(mixed).resolve(plain, scenario, kAccount, true));
        ADD_FAILURE();
    } catch (const ScenarioAppFailure& failure) {
        EXPECT_EQ(failure.code(), ScenarioAppFailureCode::dependencyUnsatisfied);
        EXPECT_EQ(failure.detail(), u"plain.policy");
    }
}

TEST(ScenarioAppResolution, ResourcePreflightAgainstTheRegistry) {
    test::TempHome home;
    UnifiedPathService paths{[] { return false; }};
    ResourceRegistry registry(paths);
    const QString scenarioFile =
        paths.getAppDataRoot() + QStringLiteral("/accounts/u1/scenarios/cs/SCENARIO.md");
    QDir().mkpath(QFileInfo(scenarioFile).absolutePath());
    QFile file(scenarioFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("---\nscenarioId: cs\nversion: 1.0.0\n---\nBody");
    file.close();
    runTask(registry.preloadAll(QStringLiteral("m"), QStringLiteral("u1")));

    const ScenarioAppResolver resolver(createCreativeStudioScenarioCapabilityRegistry(), &registry);
    const ScenarioAppComposition composition =
        runTask(resolver.resolve(creativeManifest(), scenarioWith(""), kAccount, true));
    EXPECT_EQ(composition.policyDecision.policyDecision, u"creative_studio_draft_only");

    try {
        runTask(resolver.resolve(creativeManifest(),
                                 scenarioWith("", QStringLiteral("cs"), QStringLiteral("2.0.0")), kAccount,
                                 true));
        ADD_FAILURE();
    } catch (const ScenarioAppFailure& failure) {
        EXPECT_EQ(failure.code(), ScenarioAppFailureCode::dependencyUnsatisfied);
        EXPECT_EQ(failure.message(), u"HARNESS_RESOURCE_MISSING: scenario:cs@2.0.0");
        EXPECT_EQ(failure.detail(), u"scenario:cs@2.0.0");
    }
}

TEST(ScenarioAppResolution, KitsActivateAndAuditAlike) {
    struct Kit {
        std::shared_ptr<ScenarioCapabilityRegistry> (*factory)();
        const char* word;
        const char* domain;
        const char* decision;
    };
    for (const Kit kit : {Kit{&createCreativeStudioScenarioCapabilityRegistry, "creative-studio",
                              "creative-studio", "creative_studio_draft_only"},
                          Kit{&createPraxisAuthoringScenarioCapabilityRegistry, "praxis-authoring",
                              "praxis-bench", "praxis_authoring_draft_only"}}) {
        SCOPED_TRACE(kit.word);
        ScenarioPluginManifest manifest = creativeManifest();
        manifest.domain = QLatin1String(kit.domain);
        QStringList ids;
        for (auto& entry : manifest.providers) {
            entry.second = QStringLiteral("tessary.") + QLatin1String(kit.word) + u'.' + entry.first +
                           QStringLiteral(".v1");
        }
        for (const ScenarioCapabilityKind kind : kScenarioCapabilityKinds) {
            ids << *manifest.providerFor(scenarioCapabilityKindName(kind));
        }
        const ScenarioAppResolver resolver(kit.factory());
        const ScenarioAppComposition composition =
            runTask(resolver.resolve(manifest, scenarioWith(""), kAccount, true));
        ScenarioAppActivation activation = runTask(ScenarioAppActivator().activate(composition));
        EXPECT_EQ(activation.receipt.activatedProviders, ids);
        QStringList leaseIds;
        for (const ScenarioResourceLease& lease : activation.handle.resources()) {
            leaseIds << lease.id();
        }
        EXPECT_EQ(leaseIds, ids);
        runTask(activation.handle.dispose());
        EXPECT_TRUE(activation.handle.resources().isEmpty());

        const Json snapshot = composition.toAuditSnapshot();
        EXPECT_EQ(snapshot["policyDecision"], kit.decision);
        EXPECT_EQ(writtenText(snapshot["providers"]["subject"]),
                  QStringLiteral(R"({"id":"tessary.%1.subject.v1","apiVersion":1,"owner":"tessary"})")
                      .arg(QLatin1String(kit.word)));

        ScenarioSubjectRef other = kAccount;
        other.profileId = 99;
        const ScenarioAppComposition forOther =
            runTask(resolver.resolve(manifest, scenarioWith(""), other, true));
        EXPECT_EQ(forOther.auditDigest(), composition.auditDigest());
        EXPECT_NE(writtenText(forOther.toAuditSnapshot()), writtenText(snapshot));
        Json withoutProfile = snapshot;
        withoutProfile.erase("profileId");
        EXPECT_EQ(composition.auditDigest(),
                  QString::fromLatin1(framework::sha256Hex(framework::canonicalJson(withoutProfile))));
        EXPECT_EQ(
            writtenText(snapshot).left(120),
            QStringLiteral(
                R"({"scenarioId":"cs","scenarioVersion":"1.0.0","manifest":{"schemaVersion":2,"scenarioId":"cs","version":"1.0.0","domain":")")
                .left(120));
    }
}

}  // namespace
}  // namespace qd::tessary
