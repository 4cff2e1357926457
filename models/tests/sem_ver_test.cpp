#include "models/resource/sem_ver.h"
#include "models/resource/resource_format_error.h"

#include "testing/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qd::models {
namespace {

TEST(SemVer, ReadsTexts) {
    const struct {
        QString text;
        QString printed;
        bool unparsed;
    } cases[] = {
        {QStringLiteral("1.2.3"), QStringLiteral("1.2.3"), false},
        {QStringLiteral(" 1.2.3-beta.1 "), QStringLiteral("1.2.3-beta.1"), false},
        {QStringLiteral("01.02.03"), QStringLiteral("1.2.3"), false},
        {QStringLiteral("1.2"), QStringLiteral("1.2.0"), false},
        {QStringLiteral("1.2.3.4"), QStringLiteral("1.2.3"), false},
        {QStringLiteral("-1.2.3"), QStringLiteral("-1.2.3"), false},
        // Mended: a leading "v" and build metadata no longer turn into another version.
        {QStringLiteral("v1.2.3"), QStringLiteral("1.2.3"), false},
        {QStringLiteral("V2.0.0-rc.1"), QStringLiteral("2.0.0-rc.1"), false},
        {QStringLiteral("1.2.3+build.5"), QStringLiteral("1.2.3"), false},
        {QStringLiteral("1.2.3-rc.1+exp.sha.5114f85"), QStringLiteral("1.2.3-rc.1"), false},
        // No version: 0.0.0 (or what the pieces give) as before, but marked.
        {QString(), QStringLiteral("0.0.0"), true},
        {QStringLiteral("abc"), QStringLiteral("0.0.0"), true},
        {QStringLiteral("latest"), QStringLiteral("0.0.0"), true},
        {QStringLiteral("1.2.3-"), QStringLiteral("1.2.0"), true},
        {QStringLiteral("1.x"), QStringLiteral("1.0.0"), true},
    };
    for (const auto& c : cases) {
        const SemVer v = SemVer::parse(c.text);
        EXPECT_EQ(v.toString(), c.printed) << c.text.toStdString();
        EXPECT_EQ(v.isUnparsed(), c.unparsed) << c.text.toStdString();
    }
    EXPECT_EQ(SemVer::parse(u"1.2.3-beta.1").preRelease(), QStringLiteral("beta.1"));
    EXPECT_FALSE(SemVer::parse(u"1.2.3").preRelease());
}

TEST(SemVer, TextsThatAreNoVersionAreLogged) {
    test::LogCapture log("quillondesk.models.resource");
    SemVer::parse(u"latest");
    SemVer::parse(u"1.0.0");
    EXPECT_TRUE(log.text().contains(u"latest"));
    EXPECT_EQ(log.lines().size(), 1);
}

TEST(SemVer, TryParseAndOverflow) {
    EXPECT_FALSE(SemVer::tryParse(u""));
    EXPECT_EQ(SemVer::parse(u""), SemVer());
    EXPECT_EQ(SemVer::tryParse(u"3.1.4"), SemVer(3, 1, 4));
    EXPECT_THROW(SemVer::parse(u"9223372036854775808.0.0"), ResourceFormatError);
    EXPECT_FALSE(SemVer::tryParse(u"9223372036854775808.0.0"));
    EXPECT_EQ(SemVer::parse(u"9223372036854775807.0.0").major(), std::numeric_limits<qint64>::max());
}

// Each row is strictly below the next.
TEST(SemVer, OrdersBySemanticVersionPrecedence) {
    const char16_t* ascending[] = {
        u"0.0.0-0",    u"1.0.0-0",      u"1.0.0-1",       u"1.0.0-2",
        u"1.0.0-10",   u"1.0.0-alpha",  u"1.0.0-alpha.1", u"1.0.0-alpha.beta",
        u"1.0.0-beta", u"1.0.0-beta.2", u"1.0.0-beta.10", u"1.0.0-beta.11",
        u"1.0.0-rc.1", u"1.0.0-rc.9",   u"1.0.0-rc.10",   u"1.0.0",
        u"1.0.1",      u"1.9.0",        u"1.10.0",        u"2.0.0",
        u"10.0.0",
    };
    const int n = int(std::size(ascending));
    for (int i = 0; i + 1 < n; ++i) {
        const SemVer lower = SemVer::parse(ascending[i]);
        const SemVer higher = SemVer::parse(ascending[i + 1]);
        EXPECT_LT(lower.compareTo(higher), 0)
            << lower.toString().toStdString() << " < " << higher.toString().toStdString();
        EXPECT_GT(higher.compareTo(lower), 0);
        EXPECT_TRUE(higher > lower);
        EXPECT_TRUE(lower <= higher);
        EXPECT_FALSE(lower >= higher);
    }
    QList<SemVer> shuffled;  // 5 is coprime with the row count, so every row comes once
    for (int i = n - 1; i >= 0; --i) {
        shuffled.append(SemVer::parse(ascending[(i * 5) % n]));
    }
    std::sort(shuffled.begin(), shuffled.end());
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(shuffled[i].toString(), SemVer::parse(ascending[i]).toString());
    }
}

TEST(SemVer, EqualVersionsHashAlike) {
    const struct {
        const char16_t* a;
        const char16_t* b;
        bool equal;
    } cases[] = {
        {u"1.0", u"1.0.0", true},         {u"v1.2.3", u"1.2.3", true}, {u"1.2.3+build.5", u"1.2.3", true},
        {u"1.2.3+a", u"1.2.3+b", true},   {u"latest", u"0.0.0", true}, {u"1.0.0-rc.01", u"1.0.0-rc.1", false},
        {u"1.0.0-rc.1", u"1.0.0", false},
    };
    for (const auto& c : cases) {
        const SemVer a = SemVer::parse(c.a);
        const SemVer b = SemVer::parse(c.b);
        EXPECT_EQ(a == b, c.equal) << QString::fromUtf16(c.a).toStdString();
        EXPECT_EQ(a.compareTo(b) == 0, c.equal);
        if (c.equal) {
            EXPECT_EQ(qHash(a), qHash(b));
        }
    }
}

TEST(SemVer, HighestOfRegisteredVersionsIsTheSemanticOne) {
    QList<SemVer> versions;
    for (const char16_t* text : {u"1.0.0-beta.2", u"1.0.0-beta.10", u"1.0.0-beta.9"}) {
        versions.append(SemVer::parse(text));
    }
    EXPECT_EQ(std::max_element(versions.begin(), versions.end())->toString(), u"1.0.0-beta.10");
}

}  // namespace
}  // namespace qd::models
