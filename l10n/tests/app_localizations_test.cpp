#include "l10n/app_localizations.h"
#include "l10n/form_builder_localizations.h"

#include <gtest/gtest.h>

namespace qd::l10n {
namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(TableSelection, PicksTheEditionTableByTheExactCountryCode) {
    struct Case {
        const char* name;
        LocaleKey locale;
        const char* table;
    };
    const Case cases[] = {
        {"quiz edition", {"zh", "QIZ", "QIZ"}, "AppLocalizationsZhQiz"},
        {"screening edition", {"zh", "SCA", "SCA"}, "AppLocalizationsZhSca"},
        {"research edition", {"zh", "RES", "RES"}, "AppLocalizationsZhRes"},
        {"country code without script", {"zh", "", "RES"}, "AppLocalizationsZhRes"},
        {"the script is not looked at", {"zh", "QIZ", "SCA"}, "AppLocalizationsZhSca"},
        {"lower-case country code", {"zh", "res", "res"}, "AppLocalizationsZh"},
        {"clinical edition code ZH", {"zh", "ZH", "ZH"}, "AppLocalizationsZh"},
        {"consulting edition", {"zh", "CST", "CST"}, "AppLocalizationsZhCst"},
        {"legal edition", {"zh", "LAW", "LAW"}, "AppLocalizationsZhLaw"},
        {"plain Chinese", {"zh", "", ""}, "AppLocalizationsZh"},
        {"English with an edition code", {"en", "RES", "RES"}, "AppLocalizationsEn"},
        {"English clinical", {"en", "US", "US"}, "AppLocalizationsEn"},
        {"Japanese", {"ja", "", "JP"}, "AppLocalizationsJa"},
        {"Bengali", {"bn", "", ""}, "AppLocalizationsBn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lookupAppLocalizations(c.locale).tableName(), c.table);
    }
    EXPECT_EQ(lookupAppLocalizations({"zh", "QIZ", "QIZ"}).localeName(), "zh_QIZ");
    EXPECT_EQ(lookupAppLocalizations({"de", "", "DE"}).localeName(), "de");
}

TEST(TableSelection, EveryEditionCodeHasItsTable) {
    const char* codes[] = {"AQL", "CAR", "CST", "DEV", "GAS", "HOL", "INP", "LAU", "LAW", "NEU",
                           "ONC", "OUT", "PSY", "QIZ", "RES", "RHE", "SAL", "SCA", "SOL", "VIS"};
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        const AppLocalizations& table = lookupAppLocalizations(LocaleKey::forEdition("zh", code));
        EXPECT_EQ(table.localeName(), QStringLiteral("zh_") + code);
        EXPECT_EQ(table.tableName().toUpper(), QStringLiteral("APPLOCALIZATIONSZH") + code);
        // Words outside the six edition words are the Chinese table's.
        EXPECT_EQ(table.signIn(), text("登录"));
        EXPECT_EQ(table.message(), text("消息"));
        EXPECT_EQ(table.login_et_phone(), text("输入手机号"));
    }
}

TEST(TableSelection, EditionWords) {
    struct Case {
        const char* code;
        const char* project;
        const char* subject;
        const char* examiner;
        const char* researchProjectName;
        const char* researcher;
        const char* home;
    };
    const Case cases[] = {
        {"QIZ", "社区", "来访", "测验员", "测验", "测验", "看板"},
        {"SCA", "科室", "来访", "筛查员", "筛查", "筛查", "首页"},
        {"RES", "项目", "被试", "主试", "科研", "科研", "首页"},
        {"AQL", "项目", "来访", "测验员", "筛查", "测验", "首页"},
        {"CAR", "分组", "来访", "测验员", "筛查", "测验", "首页"},
        {"LAW", "项目", "被试", "测验员", "筛查", "测验", "首页"},
        {"SOL", "班级", "来访", "筛查员", "筛查", "筛查", "首页"},
        {"LAU", "社区", "来访", "筛查员", "筛查", "筛查", "首页"},
        {"GAS", "科室", "被试", "主试", "科研", "科研", "首页"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const AppLocalizations& t = lookupAppLocalizations(LocaleKey::forEdition("zh", c.code));
        EXPECT_EQ(t.project(), text(c.project));
        EXPECT_EQ(t.subject(), text(c.subject));
        EXPECT_EQ(t.examiner(), text(c.examiner));
        EXPECT_EQ(t.research_project_name(), text(c.researchProjectName));
        EXPECT_EQ(t.researcher(), text(c.researcher));
        EXPECT_EQ(t.home(), text(c.home));
    }
}

TEST(TableSelection, ResearchEditionReadsLikeThePlainChineseTable) {
    const AppLocalizations& research = lookupAppLocalizations({"zh", "RES", "RES"});
    const AppLocalizations& chinese = lookupAppLocalizations({"zh", "", ""});
    for (std::size_t i = 0; i < AppLocalizations::kKeyCount; ++i) {
        const auto key = static_cast<AppLocalizations::Key>(i);
        EXPECT_EQ(research.text(key), chinese.text(key)) << i;
    }
    EXPECT_EQ(chinese.analysis(), text("分析"));
    EXPECT_EQ(chinese.request_verify_code(), text("获取验证码"));
    EXPECT_EQ(chinese.datasets(), text("数据集"));
}

TEST(TableSelection, NonChineseTablesCarryTheEnglishTexts) {
    const AppLocalizations& english = lookupAppLocalizations({"en", "US", "US"});
    EXPECT_EQ(english.researcher(), "Researcher");
    EXPECT_EQ(english.research_project_name(), "Screening Project");
    EXPECT_EQ(english.request_verify_code(), "get code");
    EXPECT_EQ(english.signIn(), "SignIn");
    for (const char* language : {"bn", "de", "es", "fr", "hi", "ja"}) {
        SCOPED_TRACE(language);
        const AppLocalizations& table = lookupAppLocalizations({language, "", ""});
        for (std::size_t i = 0; i < AppLocalizations::kKeyCount; ++i) {
            const auto key = static_cast<AppLocalizations::Key>(i);
            EXPECT_EQ(table.text(key), english.text(key));
        }
    }
}

TEST(TableSelection, UnsupportedLanguages) {
    EXPECT_FALSE(AppLocalizationsDelegate::isSupported({"ko", "", "KR"}));
    EXPECT_FALSE(AppLocalizationsDelegate::isSupported({"iw", "", ""}));
    EXPECT_TRUE(AppLocalizationsDelegate::isSupported({"zh", "QIZ", "QIZ"}));
    EXPECT_TRUE(AppLocalizationsDelegate::isSupported({"hi", "", ""}));
    EXPECT_FALSE(AppLocalizationsDelegate::shouldReload());
    EXPECT_EQ(&AppLocalizationsDelegate::load({"zh", "SCA", "SCA"}),
              &lookupAppLocalizations({"zh", "SCA", "SCA"}));
    try {
        lookupAppLocalizations({"ko", "", "KR"});
        FAIL() << "expected an error";
    } catch (const UnsupportedLocaleError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            "AppLocalizations.delegate failed to load unsupported locale \"ko_KR\". "));
    }
}

TEST(LocaleKeyText, RetiredCodesAreReplaced) {
    EXPECT_EQ((LocaleKey{"zh", "RES", "RES"}).toString(), "zh_RES_RES");
    EXPECT_EQ((LocaleKey{"iw", "", "DD"}).toString(), "he_DE");
    EXPECT_EQ((LocaleKey{"zh", "", "BU"}).currentCountryCode(), "MM");
    EXPECT_EQ((LocaleKey{"en", "", ""}).toString(), "en");
}

TEST(FormValidatorTexts, EnglishIsTheDefault) {
    const FormBuilderLocalizations& texts = FormBuilderLocalizations::current();
    EXPECT_EQ(texts.localeName(), "en");
    EXPECT_EQ(texts.requiredErrorText(), "This field cannot be empty.");
    EXPECT_EQ(&texts, &FormBuilderLocalizations::current());
}

}  // namespace
}  // namespace qd::l10n
