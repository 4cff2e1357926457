#include "framework/core/errors.h"
#include "framework/core/text_checks.h"
#include "framework/utils/device_utils.h"
#include "framework/utils/form_builder_validators.h"
#include "framework/utils/list_utils.h"
#include "framework/utils/math_utils.h"
#include "framework/utils/str_format.h"
#include "framework/utils/text_to_color.h"

#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <numeric>

namespace qd::framework {
namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(Validators, AcceptAndRejectLists) {
    struct Case {
        const char* name;
        bool (*check)(const QString&);
        const char* input;
        bool expected;
    };
    const Case cases[] = {
        {"password of 8 letters", &isPassword, "abcdefgh", false},
        {"password of 8 digits", &isPassword, "12345678", false},
        {"password of 7", &isPassword, "abc1234", false},
        {"password with a space", &isPassword, "abcd 1234", false},
        {"password of 4 letters and 4 digits", &isPassword, "abcd1234", true},
        {"mobile of 12 digits", &isMobile, "138123456789", false},
        {"mobile starting 12", &isMobile, "12812345678", false},
        {"mobile", &isMobile, "19912345678", true},
        {"mobile number starting 12", &isMobileNumber, "12812345678", true},
        {"mobile number of 10 digits", &isMobileNumber, "1381234567", false},
        {"mobile number with a line break after it", &isMobileNumber, "13812345678\n", false},
        {"mobile number starting 2", &isMobileNumber, "23812345678", false},
        {"chinese with a space", &isChinese, "中文 字", false},
        {"chinese with latin", &isChinese, "中文abc", false},
        {"chinese", &isChinese, "中文", true},
        {"number empty", &isNumber, "", false},
        {"number with spaces", &isNumber, " 12.5 ", true},
        {"number negative", &isNumber, "-3", true},
        {"number exponent", &isNumber, "1e3", true},
        {"email in capitals", &isEmail, "John.Doe@Example.COM", true},
        {"email last label ends in a digit", &isEmail, "a@example.com1", false},
        {"email without a dot after the at", &isEmail, "a@localhost", false},
        {"email dotted domain labels", &isEmail, "a@b-c.d_e.example.org", true},
        {"email label starting with a dash", &isEmail, "a@-b.com", false},
        {"email single-letter last label", &isEmail, "a@b.c", true},
        {"email digit-only first label", &isEmail, "a@163.com", true},
        {"email quoted with folded space", &isEmail, "\"a\r\n b\"@example.com", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.check(text(c.input)), c.expected);
    }
}

TEST(Validators, EmailRefusesOverlongTextsAndNearMissesEndQuickly) {
    const QString local(64, u'a');
    QString domain;
    while (domain.size() < 180) {
        domain += QStringLiteral("b.");
    }
    EXPECT_TRUE(isEmail(local + u'@' + domain + QStringLiteral("cn")));
    // Many dotted labels and a last label ending in a digit: a shape that made the matcher
    // backtrack exponentially before the domain was written as one run.
    EXPECT_FALSE(isEmail(local + u'@' + domain + QStringLiteral("c1")));
    const QString longest = QString(kMaxEmailLength - 6, u'a') + QStringLiteral("@b.com");
    EXPECT_TRUE(isEmail(longest));
    EXPECT_FALSE(isEmail(u'a' + longest));
}

TEST(FormValidators, RequiredMinMaxAndCompose) {
    const auto required = FormBuilderValidators::required();
    const auto minLength = FormBuilderValidators::minLength(3);
    const auto maxLength = FormBuilderValidators::maxLength(3);
    const auto max = FormBuilderValidators::max(10);
    const QString empty = QStringLiteral("This field cannot be empty.");
    struct Case {
        const char* name;
        FieldValidator validator;
        QVariant value;
        bool fails;
    };
    const Case cases[] = {
        {"required 0", required, 0, false},
        {"required false", required, false, false},
        {"required missing", required, QVariant(), true},
        {"required three spaces", required, QStringLiteral("   "), true},
        {"required empty list", required, QVariantList(), true},
        {"required empty map", required, QVariantMap(), true},
        {"required text", required, QStringLiteral("x"), false},
        {"required list", required, QVariantList{1}, false},
        {"minLength missing", minLength, QVariant(), true},
        {"minLength short text", minLength, QStringLiteral("ab"), true},
        {"minLength text", minLength, QStringLiteral("abc"), false},
        {"minLength counts UTF-16 units", minLength, text("😀a"), false},
        {"minLength of a number is 0", minLength, 12345, true},
        {"minLength list", minLength, QVariantList{1, 2, 3}, false},
        {"maxLength missing", maxLength, QVariant(), false},
        {"maxLength long text", maxLength, QStringLiteral("abcd"), true},
        {"maxLength long list", maxLength, QVariantList{1, 2, 3, 4}, true},
        {"max text 10", max, QStringLiteral("10"), false},
        {"max text 10.5", max, QStringLiteral("10.5"), true},
        {"max number 11", max, 11, true},
        {"max number 10", max, 10.0, false},
        {"max not a number", max, QStringLiteral("abc"), false},
        {"max missing", max, QVariant(), false},
        {"max Infinity", max, QStringLiteral("Infinity"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.validator(c.value).has_value(), c.fails);
    }
    EXPECT_EQ(required(QString()), empty);
    EXPECT_EQ(FormBuilderValidators::required(QStringLiteral("请输入"))(QString()), "请输入");

    const auto both =
        FormBuilderValidators::compose({FormBuilderValidators::required(QStringLiteral("first")),
                                        FormBuilderValidators::minLength(3, QStringLiteral("second"))});
    EXPECT_EQ(both(QString()), "first");
    EXPECT_EQ(both(QStringLiteral("ab")), "second");
    EXPECT_EQ(both(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(FormBuilderValidators::compose({})(QVariant()), std::nullopt);
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray list;
    for (int v : values) {
        list.append(static_cast<char>(v));
    }
    return list;
}

TEST(DeviceUtilsMac, FromManufacturerData) {
    struct Case {
        const char* name;
        ManufacturerData data;
        QString expected;
    };
    const Case cases[] = {
        {"band of 8 bytes",
         {{1271, bytes({0x00, 0x01, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F})}},
         "0A:0B:0C:0D:0E:0F"},
        {"ring of 6 bytes", {{4660, bytes({0xA1, 0xB2, 0xC3, 0x04, 0x05, 0xFF})}}, "A1:B2:C3:04:05:FF"},
        {"ring of 8 bytes takes the first six",
         {{4660, bytes({1, 2, 3, 4, 5, 6, 7, 8})}},
         "01:02:03:04:05:06"},
        {"other company", {{76, bytes({1, 2, 3, 4, 5, 6, 7, 8})}}, "device-id"},
        {"no data", {}, "device-id"},
        {"band of 7 bytes", {{1271, bytes({1, 2, 3, 4, 5, 6, 7})}}, "device-id"},
        {"ring of 5 bytes", {{4660, bytes({1, 2, 3, 4, 5})}}, "device-id"},
        {"ring without bytes", {{4660, QByteArray()}}, "device-id"},
        {"first wearable entry wins",
         {{76, bytes({9})}, {4660, bytes({1, 2, 3, 4, 5, 6})}},
         "01:02:03:04:05:06"},
        // Both keys: the band flag holds, so the first entry's bytes are read the band's way.
        {"ring bytes with a band key", {{4660, bytes({1, 2, 3, 4, 5, 6})}, {1271, bytes({})}}, "device-id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceUtils::switchCalculateMacAddress(QStringLiteral("device-id"), c.data), c.expected);
    }
    EXPECT_TRUE(DeviceUtils::isRing({76, 4660}));
    EXPECT_FALSE(DeviceUtils::isBand({76, 4660}));
    EXPECT_TRUE(DeviceUtils::containsManufacturerDataKeys({1271}));
    EXPECT_FALSE(DeviceUtils::containsManufacturerDataKeys({}));
}

TEST(StrFormatTexts, SizesAndDurations) {
    struct Case {
        const char* name;
        QString actual;
        const char* expected;
    };
    const qint64 mb = 1024 * 1024;
    const Case cases[] = {
        {"59 seconds", StrFormat::formatSeconds(59), "59秒"},
        {"60 seconds", StrFormat::formatSeconds(60), "1分"},
        {"3660 seconds", StrFormat::formatSeconds(3660), "1时1分"},
        {"0 seconds", StrFormat::formatSeconds(0), "0秒"},
        {"3600 seconds", StrFormat::formatSeconds(3600), "1时0分"},
        {"1023 bytes", formatBytes(1023), "1023 B"},
        {"1536 bytes", formatBytes(1536), "1.50 KB"},
        {"2 MB", formatBytes(2 * mb), "2.00 MB"},
        {"1.25 GB", formatBytes(1280 * mb), "1.25 GB"},
        {"size in KB", StrFormat::formatSize(1536), "2KB"},
        {"size in MB", StrFormat::formatSize(mb * 5 / 2), "3MB"},
        {"size in GB", StrFormat::formatSize(3 * 1024 * mb), "3GB3072MB"},
        {"zero size", StrFormat::formatSize(0), "0KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, text(c.expected));
    }
}

TEST(TextToColorValue, StableColoursOfTexts) {
    struct Case {
        const char* name;
        const char* input;
        quint32 expected;
    };
    const Case cases[] = {
        {"abc", "abc", 0xFF903647},
        {"empty", "", 0xFF904851},
        // Six units shift by 2: 919 + 6 * (97 << 2) = 3247 = 0xCAF: r 0, g 192, b 175.
        {"six letters", "aaaaaa", 0xFF909275},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextToColor::toIntColor(text(c.input)), c.expected);
    }
    EXPECT_EQ(TextToColor::toColor(QStringLiteral("abc")), QColor::fromRgba(0xFF903647));
    EXPECT_EQ(TextToColor::toIntColor(text("张三")), TextToColor::toIntColor(text("张三")));
    EXPECT_EQ(TextToColor::toColor(text("张三")).alpha(), 255);
}

TEST(Splitting, StringsListsAndChunks) {
    EXPECT_EQ(splitString(QStringLiteral("abcd"), 4), QStringList({"abcd"}));
    EXPECT_EQ(splitString(QStringLiteral("abcde"), 4), QStringList({"abcd", "e"}));
    EXPECT_EQ(splitString(QString(), 4), QStringList({""}));
    EXPECT_THROW(splitString(QStringLiteral("a"), 0), Error);

    QList<int> eleven(11);
    std::iota(eleven.begin(), eleven.end(), 0);
    EXPECT_EQ(splitList(eleven).size(), 2);
    EXPECT_EQ(splitList(eleven).last(), QList<int>({10}));
    EXPECT_EQ(splitList(QList<int>()), QList<QList<int>>({{}}));

    QList<int> many(1001);
    std::iota(many.begin(), many.end(), 0);
    const auto chunks = ListUtils::chunkList(many);
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(chunks[0].size(), 500);
    EXPECT_EQ(chunks[1].first(), 500);
    EXPECT_EQ(chunks[2], QList<int>({1000}));
    EXPECT_TRUE(ListUtils::chunkList(QList<int>()).isEmpty());
}

TEST(Scaling, DesignSizeMapsToTheWindow) {
    const QSizeF window = windowSize();
    EXPECT_DOUBLE_EQ(getHorizontalSize(375), window.width());
    EXPECT_DOUBLE_EQ(getVerticalSize(768), window.height());
    const QMarginsF padding = getPadding(20);
    EXPECT_EQ(padding.left(), 0);
    EXPECT_DOUBLE_EQ(padding.top(), getVerticalSize(10));
    EXPECT_DOUBLE_EQ(padding.bottom(), getVerticalSize(20));
}

}  // namespace
}  // namespace qd::framework
