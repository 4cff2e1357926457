#include "models/resource/resource_urn.h"
#include "models/resource/resource_format_error.h"

#include <QSet>

#include <gtest/gtest.h>

namespace qd::models {
namespace {

QString failure(const QString& text) {
    try {
        ResourceUrn::parse(text);
    } catch (const ResourceFormatError& e) {
        return e.message();
    }
    return QStringLiteral("<parsed>");
}

TEST(ResourceUrn, ParsesTrimmedTextAndPrintsItNormalised) {
    const ResourceUrn urn = ResourceUrn::parse(u"  urn:crv:skill:system:pdf-reader@2  ");
    EXPECT_EQ(urn.type(), ResourceType::skill);
    EXPECT_EQ(urn.namespaceName(), u"system");
    EXPECT_EQ(urn.name(), u"pdf-reader");
    EXPECT_EQ(urn.version(), SemVer(2, 0, 0));
    EXPECT_EQ(urn.toString(), u"urn:crv:skill:system:pdf-reader@2.0.0");
    EXPECT_EQ(urn.unversionedKey(), u"skill:system:pdf-reader");
}

TEST(ResourceUrn, RoundTripsThroughItsText) {
    struct Case {
        const char16_t* text;
        ResourceType type;
        const char16_t* ns;
        const char16_t* name;
        const char16_t* printed;
    };
    const Case cases[] = {
        {u"urn:crv:plugin:ns:a:b@2", ResourceType::plugin, u"ns", u"a:b", u"urn:crv:plugin:ns:a:b@2.0.0"},
        {u"urn:crv:agent:ns:a@b@2", ResourceType::agent, u"ns", u"a@b", u"urn:crv:agent:ns:a@b@2.0.0"},
        {u"urn:crv:kb::@1.0.0", ResourceType::kb, u"", u"", u"urn:crv:kb::@1.0.0"},
        {u"urn:crv:hook:n@s:x@1", ResourceType::hook, u"n@s", u"x", u"urn:crv:hook:n@s:x@1.0.0"},
        {u"urn:crv:tool:t:x@", ResourceType::tool, u"t", u"x", u"urn:crv:tool:t:x@0.0.0"},
        {u"urn:crv:tool:t:x@latest", ResourceType::tool, u"t", u"x", u"urn:crv:tool:t:x@0.0.0"},
        {u"urn:crv:scenario:s:x@1.2.3-rc.1", ResourceType::scenario, u"s", u"x",
         u"urn:crv:scenario:s:x@1.2.3-rc.1"},
        {u"urn:crv:skill:s:x@v1.2.3+build.5", ResourceType::skill, u"s", u"x", u"urn:crv:skill:s:x@1.2.3"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const ResourceUrn urn = ResourceUrn::parse(text);
        EXPECT_EQ(urn.type(), c.type) << text.toStdString();
        EXPECT_EQ(urn.namespaceName(), QString::fromUtf16(c.ns)) << text.toStdString();
        EXPECT_EQ(urn.name(), QString::fromUtf16(c.name)) << text.toStdString();
        EXPECT_EQ(urn.toString(), QString::fromUtf16(c.printed)) << text.toStdString();
        EXPECT_EQ(ResourceUrn::parse(urn.toString()), urn) << text.toStdString();
    }
}

TEST(ResourceUrn, RefusalsNameTheTrimmedText) {
    const struct {
        QString text;
        QString message;
    } cases[] = {
        {QStringLiteral(" URN:CRV:skill:a:b@1 "),
         QStringLiteral("URN must start with \"urn:crv:\": URN:CRV:skill:a:b@1")},
        {QStringLiteral("urn:crv:skill:system"),
         QStringLiteral("URN must have at least 3 segments after \"urn:crv:\": urn:crv:skill:system")},
        {QStringLiteral("urn:crv:Skill:a:b@1"),
         QStringLiteral("Unknown resource type \"Skill\" in URN: urn:crv:Skill:a:b@1")},
        {QStringLiteral("urn:crv:skill:ns@1:x"),
         QStringLiteral("URN missing @version: urn:crv:skill:ns@1:x")},
        {QStringLiteral("urn:crv:skill:a:b@99999999999999999999.0.0"),
         QStringLiteral("Version number out of range: 99999999999999999999.0.0")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure(c.text), c.message) << c.text.toStdString();
        EXPECT_FALSE(ResourceUrn::tryParse(c.text)) << c.text.toStdString();
    }
    EXPECT_FALSE(ResourceUrn::tryParse(u""));
    EXPECT_FALSE(ResourceUrn::tryParse(u"   "));
}

TEST(ResourceUrn, EqualityAndHashFollowTheNormalisedText) {
    const ResourceUrn shortForm = ResourceUrn::parse(u"urn:crv:skill:a:b@1.2");
    const ResourceUrn longForm = ResourceUrn::parse(u"urn:crv:skill:a:b@1.2.0");
    EXPECT_EQ(shortForm, longForm);
    EXPECT_EQ(qHash(shortForm), qHash(longForm));
    EXPECT_EQ(QSet<ResourceUrn>({shortForm, longForm}).size(), 1);
    EXPECT_FALSE(shortForm == ResourceUrn::parse(u"urn:crv:plugin:a:b@1.2.0"));
    EXPECT_EQ(ResourceUrn(ResourceType::memory, "m", "n", SemVer(1, 0, 0)).toString(),
              u"urn:crv:memory:m:n@1.0.0");
}

TEST(ResourceType, NamesAreExactAndOrdered) {
    const char16_t* names[] = {u"skill",    u"plugin", u"agent",  u"scenario", u"kb",
                               u"workflow", u"memory", u"prompt", u"tool",     u"hook"};
    for (int i = 0; i < kResourceTypeCount; ++i) {
        EXPECT_EQ(resourceTypeFromString(QString::fromUtf16(names[i])), ResourceType(i));
        EXPECT_EQ(resourceTypeName(ResourceType(i)), QString::fromUtf16(names[i]));
    }
    EXPECT_FALSE(resourceTypeFromString(u"Skill"));
    EXPECT_FALSE(resourceTypeFromString(u" skill"));
}

}  // namespace
}  // namespace qd::models
