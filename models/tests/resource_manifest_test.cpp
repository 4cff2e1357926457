#include "models/resource/resource_manifest.h"
#include "models/resource/resource.h"

#include "framework/core/errors.h"

#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace qd::models {
namespace {

using framework::Json;

TEST(ResourceManifest, EmptyOrUnusableValuesGiveTheEmptyManifest) {
    for (const char* text : {"null", "{}", R"({"provides": "x"})", R"({"exposes": 3, "triggers": {}})"}) {
        const ResourceManifest manifest = ResourceManifest::fromJson(Json::parse(text));
        EXPECT_TRUE(manifest.isEmpty()) << text;
        EXPECT_EQ(manifest.toJson(), Json::object()) << text;
    }
}

TEST(ResourceManifest, DropsWhatItCannotUse) {
    const ResourceManifest manifest = ResourceManifest::fromJson(Json::parse(R"({
        "provides": ["a", 1, null, "b"],
        "requires": [true, "pdf"],
        "exposes": ["urn:crv:skill:s:x@1", "not a urn", 7],
        "triggers": [{"value": "hello"}, 5, {"type": "regex", "value": ["a.*", 2]}, {"value": {"x": 1}}]
    })"));
    EXPECT_EQ(manifest.provides, QStringList({"a", "b"}));
    EXPECT_EQ(manifest.requires_, QStringList({"pdf"}));
    ASSERT_EQ(manifest.exposes.size(), 1);
    EXPECT_EQ(manifest.exposes[0].toString(), u"urn:crv:skill:s:x@1.0.0");
    ASSERT_EQ(manifest.triggers.size(), 3);
    EXPECT_EQ(manifest.triggers[0].type, u"keyword");
    EXPECT_EQ(manifest.triggers[0].values, QStringList({"hello"}));
    EXPECT_EQ(manifest.triggers[1].values, QStringList({"a.*", "2"}));
    EXPECT_TRUE(manifest.triggers[2].values.isEmpty());
    EXPECT_EQ(manifest.triggers[1].toString(), u"ResourceTrigger(type=regex, values=[a.*, 2])");

    const Json written = manifest.toJson();
    EXPECT_EQ(written, Json::parse(R"({
        "provides": ["a", "b"], "requires": ["pdf"], "exposes": ["urn:crv:skill:s:x@1.0.0"],
        "triggers": [{"type": "keyword", "value": ["hello"]}, {"type": "regex", "value": ["a.*", "2"]},
                     {"type": "keyword", "value": []}]})"));
    EXPECT_EQ(ResourceManifest::fromJson(written), manifest);
}

TEST(ResourceManifest, RolloutIsKeptAndWrittenBack) {
    const ResourceManifest empty = ResourceManifest::fromJson(Json::parse(R"({"rollout": {}})"));
    ASSERT_TRUE(empty.rollout);
    EXPECT_FALSE(empty.isEmpty());
    EXPECT_EQ(empty.toJson(), Json::parse(R"({"rollout": {}})"));

    const Json full = Json::parse(
        R"({"rollout": {"percentage": 25, "merchantAllowlist": ["m1", 2], "merchantDenylist": [], "hashSalt": "s"}})");
    const ResourceManifest manifest = ResourceManifest::fromJson(full);
    EXPECT_EQ(manifest.rollout->percentage, 25.0);
    EXPECT_EQ(manifest.rollout->merchantAllowlist, QStringList({"m1"}));
    EXPECT_EQ(
        manifest.toJson(),
        Json::parse(R"({"rollout": {"percentage": 25.0, "merchantAllowlist": ["m1"], "hashSalt": "s"}})"));
    EXPECT_EQ(ResourceManifest::fromJson(manifest.toJson()), manifest);
}

TEST(ResourceManifest, WronglyTypedStructureFails) {
    for (const char* text : {R"({"rollout": []})", R"({"rollout": {"percentage": "10"}})",
                             R"({"rollout": {"hashSalt": 3}})", R"({"triggers": [{"type": 1}]})", "[]"}) {
        EXPECT_THROW(ResourceManifest::fromJson(Json::parse(text)), framework::JsonError) << text;
    }
}

TEST(ResourceOrigin, PrintsItsKind) {
    EXPECT_EQ((ResourceOrigin{ResourceOriginKind::harness, std::nullopt}.toString()), u"harness()");
    EXPECT_EQ((ResourceOrigin{ResourceOriginKind::harness, "suite-1"}.toString()), u"harness(suite-1)");
    EXPECT_EQ((ResourceOrigin{ResourceOriginKind::market, "x"}.toString()), u"market()");
    EXPECT_EQ((ResourceOrigin{ResourceOriginKind::local, std::nullopt}.toString()), u"local()");
    EXPECT_EQ((ResourceOrigin{ResourceOriginKind::builtin, std::nullopt}.toString()), u"builtin");
    EXPECT_EQ((ResourceOrigin{ResourceOriginKind::aiGenerated, std::nullopt}.toString()), u"aiGenerated");
}

TEST(ResourceMetadata, WritesOnlyWhatIsThere) {
    EXPECT_EQ(ResourceMetadata().toJson(), Json::object());
    ResourceMetadata metadata;
    metadata.displayName = "PDF";
    metadata.tags = {"docs"};
    metadata.extra = Json::object();
    EXPECT_EQ(metadata.toJson(), Json::parse(R"({"displayName": "PDF", "tags": ["docs"]})"));
    metadata.extra = Json::parse(R"({"location": "/x"})");
    EXPECT_EQ(metadata.toJson()["extra"], Json::parse(R"({"location": "/x"})"));
}

TEST(Resource, ResourcesOfAnyKindWithOneUrnAreEqual) {
    const ResourceUrn urn = ResourceUrn::parse(u"urn:crv:skill:s:pdf@1.0");
    const SkillResource skill(urn);
    const KbResource kb(urn, {ResourceOriginKind::harness, "suite"}, "harness::s::pdf", std::nullopt,
                        KbContentType::guide);
    const Resource& a = skill;
    const Resource& b = kb;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_FALSE(a == PluginResource(ResourceUrn::parse(u"urn:crv:plugin:s:pdf@1.0")));
    EXPECT_EQ(a.toString(), u"Resource(urn:crv:skill:s:pdf@1.0.0)");
    EXPECT_EQ(a.type(), ResourceType::skill);
    EXPECT_EQ(a.name(), u"pdf");
    EXPECT_TRUE(a.enabled());
    EXPECT_TRUE(a.manifest().isEmpty());
}

TEST(KbContentType, SuiteTextsMapToKinds) {
    const struct {
        const char16_t* text;
        KbContentType type;
    } cases[] = {{u"memory", KbContentType::memory},     {u"guide", KbContentType::guide},
                 {u"index", KbContentType::searchIndex}, {u"searchIndex", KbContentType::searchIndex},
                 {u"document", KbContentType::document}, {u"Guide", KbContentType::document},
                 {u"", KbContentType::document}};
    for (const auto& c : cases) {
        EXPECT_EQ(kbContentTypeFromText(QString::fromUtf16(c.text)), c.type);
    }
    EXPECT_EQ(kbContentTypeName(KbContentType::searchIndex), u"searchIndex");
}

}  // namespace
}  // namespace qd::models
