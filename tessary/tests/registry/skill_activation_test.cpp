#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/core/skills/activation_context.h"
#include "tessary/core/skills/capability_negotiator.h"
#include "tessary/core/skills/skill_files.h"
#include "tessary/tests/tool/tool_test_support.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using models::KbContentType;
using models::KbResource;
using models::ResourceManifest;
using models::ResourceOrigin;
using models::ResourceOriginKind;
using models::ResourceUrn;

std::shared_ptr<const models::Resource> provider(const QString& urn, ResourceOriginKind origin,
                                                 QStringList provides, bool enabled = true) {
    ResourceManifest manifest;
    manifest.provides = std::move(provides);
    return std::make_shared<models::SkillResource>(ResourceUrn::parse(urn), ResourceOrigin{origin, {}},
                                                   manifest, models::ResourceMetadata{}, enabled);
}

class Activation : public testing::Test {
protected:
    UnifiedPathService paths{[] { return false; }};
    std::shared_ptr<ResourceRegistry> registry = std::make_shared<ResourceRegistry>(paths);
    std::shared_ptr<CapabilityNegotiator> negotiator = std::make_shared<CapabilityNegotiator>(registry);
};

TEST_F(Activation, HigherVersionThenTrustedOriginWins) {
    registry->registerAll({provider(QStringLiteral("urn:crv:skill:a:x@1.2.0"), ResourceOriginKind::local,
                                    {QStringLiteral("cap")}),
                           provider(QStringLiteral("urn:crv:skill:b:x@1.10.0"), ResourceOriginKind::harness,
                                    {QStringLiteral("cap")}),
                           provider(QStringLiteral("urn:crv:skill:c:y@2.0.0"), ResourceOriginKind::harness,
                                    {QStringLiteral("same")}),
                           provider(QStringLiteral("urn:crv:skill:d:y@2.0.0"), ResourceOriginKind::builtin,
                                    {QStringLiteral("same")})});
    const NegotiationResult result = negotiator->negotiate(
        {QStringLiteral("cap"), QStringLiteral("same"), QStringLiteral("gone"), QStringLiteral("gone")});
    EXPECT_EQ(result.resolved.find(QStringLiteral("cap"))->get()->urn().toString(),
              u"urn:crv:skill:b:x@1.10.0");
    EXPECT_EQ(result.resolved.find(QStringLiteral("same"))->get()->urn().toString(),
              u"urn:crv:skill:d:y@2.0.0");
    EXPECT_EQ(result.unresolved, (QStringList{QStringLiteral("gone"), QStringLiteral("gone")}));
    EXPECT_EQ(result.toString(), u"NegotiationResult(resolved: 2, unresolved: [gone, gone])");
}

TEST_F(Activation, OneProviderOfTwoCapabilitiesCountsOnce) {
    registry->registerResource(provider(QStringLiteral("urn:crv:skill:a:x@1.0.0"), ResourceOriginKind::local,
                                        {QStringLiteral("p"), QStringLiteral("q")}));
    EXPECT_EQ(negotiator->negotiate({QStringLiteral("p"), QStringLiteral("q")}).providerResources().size(),
              1);
}

TEST_F(Activation, SkillContextHoldsProvidersAndEnabledExposedResources) {
    registry->registerAll(
        {provider(QStringLiteral("urn:crv:skill:a:dep@1.0.0"), ResourceOriginKind::local,
                  {QStringLiteral("cap")}),
         provider(QStringLiteral("urn:crv:skill:a:shown@1.0.0"), ResourceOriginKind::local, {}),
         provider(QStringLiteral("urn:crv:skill:a:off@1.0.0"), ResourceOriginKind::local, {}, false)});
    ResourceManifest manifest;
    manifest.requires_ = {QStringLiteral("cap"), QStringLiteral("missing")};
    manifest.exposes = {ResourceUrn::parse(u"urn:crv:skill:a:shown@1.0.0"),
                        ResourceUrn::parse(u"urn:crv:skill:a:off@1.0.0"),
                        ResourceUrn::parse(u"urn:crv:skill:a:nowhere@1.0.0")};
    const models::SkillResource skill(ResourceUrn::parse(u"urn:crv:skill:a:main@1.0.0"), {}, manifest);
    const SkillActivationManager manager(registry, negotiator);
    const auto root = ActivationContext::create(QStringLiteral("session-1"));
    const auto context = manager.activateSkill(skill, root);
    EXPECT_EQ(context->resources().keys(), (QStringList{QStringLiteral("urn:crv:skill:a:dep@1.0.0"),
                                                        QStringLiteral("urn:crv:skill:a:shown@1.0.0")}));
    EXPECT_EQ(root->children().size(), 1);
    EXPECT_EQ(manager.activateSkill(skill, nullptr)->id(), u"skill:urn:crv:skill:a:main@1.0.0");
}

TEST_F(Activation, DisposeCascadesAndIsFinal) {
    const auto root = ActivationContext::create(QStringLiteral("root"));
    const auto child = root->createChild();
    const auto grandchild = child->createChild();
    int rootNotes = 0;
    root->addListener([&rootNotes] { ++rootNotes; });
    root->dispose();
    EXPECT_TRUE(child->isDisposed());
    EXPECT_TRUE(grandchild->isDisposed());
    EXPECT_TRUE(root->children().isEmpty());
    EXPECT_EQ(rootNotes, 1);
    root->dispose();
    EXPECT_EQ(rootNotes, 1);
    child->activateAll({provider(QStringLiteral("urn:crv:skill:a:x@1.0.0"), ResourceOriginKind::local, {})});
    EXPECT_EQ(child->resourceCount(), 0);
}

TEST(KbTruncation, CutsAtTheLastLineFeedWithinTheLimit) {
    QString text(20000, u'a');
    text[16000] = u'\n';
    const QString cut = KbContextProvider::truncateKbText(QStringLiteral("k"), text, 16384);
    EXPECT_EQ(cut, QString(16000, u'a') + QStringLiteral("\n\n[kb truncated: 4000 bytes omitted]"));
    const QString noBreak =
        KbContextProvider::truncateKbText(QStringLiteral("k"), QString(20000, u'a'), 16384);
    EXPECT_EQ(noBreak, QString(16384, u'a') + QStringLiteral("\n\n[kb truncated: 3616 bytes omitted]"));
    const QString exact(16384, u'b');
    EXPECT_EQ(KbContextProvider::truncateKbText(QStringLiteral("k"), exact, 16384), exact);
}

TEST_F(Activation, KbBlockNamesEachKnowledgeBaseOnceAndSkipsBlankOnes) {
    tooltest::TempTree tree;
    const QString guide = tree.write(QStringLiteral("guide.md"), "  Wash hands.  \n");
    const QString blank = tree.write(QStringLiteral("blank.md"), " \n\t\n");
    ResourceManifest provides;
    provides.provides = {QStringLiteral("kb.hygiene")};
    ResourceManifest blankProvides;
    blankProvides.provides = {QStringLiteral("kb.blank")};
    registry->registerAll(
        {std::make_shared<KbResource>(ResourceUrn::parse(u"urn:crv:kb:h:hygiene@1.0.0"),
                                      ResourceOrigin{ResourceOriginKind::harness, {}},
                                      QStringLiteral("hygiene"), guide, KbContentType::guide, provides),
         std::make_shared<KbResource>(
             ResourceUrn::parse(u"urn:crv:kb:h:blank@1.0.0"), ResourceOrigin{ResourceOriginKind::harness, {}},
             QStringLiteral("blank"), blank, KbContentType::document, blankProvides)});
    const KbContextProvider kb(negotiator);
    const QString block = test::runTask(
        kb.buildKbContext({QStringLiteral("kb.hygiene"), QStringLiteral("capability.kb.hygiene"),
                           QStringLiteral("kb.blank"), QStringLiteral("tools.x")}));
    EXPECT_EQ(block,
              u"<knowledge_base>\n<kb id=\"hygiene\" type=\"guide\">\nWash hands.\n</kb>\n</knowledge_base>");
    EXPECT_EQ(test::runTask(kb.buildKbContext({QStringLiteral("tools.x")})), QString());
}

struct VirtualPathCase {
    const char* name;
    const char* file;
    const char* directory;
    const char* expected;  // nullptr: outside the skill
};

class SkillPaths : public testing::TestWithParam<VirtualPathCase> {};

TEST_P(SkillPaths, MapsInsideFilesOnly) {
    const VirtualPathCase& c = GetParam();
    const std::optional<QString> path = SkillVirtualPaths::file(
        QString::fromUtf8(c.file), QString::fromUtf8(c.directory), QStringLiteral("pdf"));
    EXPECT_EQ(path.value_or(QStringLiteral("<none>")),
              c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("<none>"))
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkillPaths,
    testing::Values(
        VirtualPathCase{"the folder itself", "/s/pdf", "/s/pdf", "skill://pdf/"},
        VirtualPathCase{"posix file", "/s/pdf/ref/a.md", "/s/pdf", "skill://pdf/ref/a.md"},
        VirtualPathCase{"sibling folder", "/s/pdf2/a.md", "/s/pdf", nullptr},
        VirtualPathCase{"dot-dot escape", "/s/pdf/../x.md", "/s/pdf", nullptr},
        VirtualPathCase{"windows one level", "C:\\skills\\pdf\\a.md", "C:\\skills\\pdf", "skill://pdf/a.md"},
        VirtualPathCase{"windows subfolder", "C:\\skills\\pdf\\ref\\b.md", "C:\\skills\\pdf",
                        "skill://pdf/ref/b.md"},
        VirtualPathCase{"windows mixed slashes", "c:/skills/pdf/a.md", "C:\\skills\\pdf", "skill://pdf/a.md"},
        VirtualPathCase{"windows other drive", "D:\\skills\\pdf\\a.md", "C:\\skills\\pdf", nullptr},
        VirtualPathCase{"windows share", "\\\\srv\\share\\pdf\\a.md", "\\\\srv\\share\\pdf",
                        "skill://pdf/a.md"},
        VirtualPathCase{"windows escape", "C:\\skills\\other\\a.md", "C:\\skills\\pdf", nullptr}));

TEST(SkillScanner, ListsAtMostTenDirectFilesWithoutTheSkillDocument) {
    tooltest::TempTree tree;
    tree.write(QStringLiteral("SKILL.md"), "---\n");
    for (int i = 0; i < 15; ++i) {
        tree.write(QStringLiteral("f%1.txt").arg(i), "x");
    }
    tree.write(QStringLiteral("sub/deep.txt"), "x");
    const QStringList files = test::runTask(SkillScanner::scanSkillFiles(tree.path()));
    EXPECT_EQ(files.size(), 10);
    for (const QString& file : files) {
        EXPECT_FALSE(file.endsWith(QLatin1String("SKILL.md")));
        EXPECT_FALSE(file.contains(QLatin1String("/sub/")));
    }
    tooltest::TempTree onlyFolders;
    onlyFolders.write(QStringLiteral("a/b.txt"), "x");
    EXPECT_TRUE(SkillScanner::scanSkillFilesNow(onlyFolders.path()).isEmpty());
}

}  // namespace
}  // namespace qd::tessary
