#include "l10n/app_localizations.h"

#include <QStringView>

#include <algorithm>
#include <iterator>
#include <vector>

namespace qd::l10n {

namespace {

using Key = AppLocalizations::Key;
using Texts = AppLocalizations::Texts;

// In key order.
const Texts kChinese = {
    QStringLiteral("分析"),       QStringLiteral("确认"),     QStringLiteral("数据"),
    QStringLiteral("数据集"),     QStringLiteral("设备"),     QStringLiteral("评估"),
    QStringLiteral("主试"),       QStringLiteral("首页"),     QStringLiteral("输入邀请码"),
    QStringLiteral("输入手机号"), QStringLiteral("输入密码"), QStringLiteral("消息"),
    QStringLiteral("附近"),       QStringLiteral("权限"),     QStringLiteral("项目"),
    QStringLiteral("获取验证码"), QStringLiteral("科研"),     QStringLiteral("科研"),
    QStringLiteral("计划"),       QStringLiteral("登录"),     QStringLiteral("被试"),
};

const Texts kEnglish = {
    QStringLiteral("Analysis"),
    QStringLiteral("Confirm"),
    QStringLiteral("Data"),
    QStringLiteral("Datasets"),
    QStringLiteral("Device"),
    QStringLiteral("Evaluator"),
    QStringLiteral("Examiner"),
    QStringLiteral("Home"),
    QStringLiteral("Enter invite code"),
    QStringLiteral("Enter phone number"),
    QStringLiteral("Enter password"),
    QStringLiteral("Message"),
    QStringLiteral("Nearby"),
    QStringLiteral("Permission"),
    QStringLiteral("Project"),
    QStringLiteral("get code"),
    QStringLiteral("Screening Project"),
    QStringLiteral("Researcher"),
    QStringLiteral("Schedule"),
    QStringLiteral("SignIn"),
    QStringLiteral("Subject"),
};

struct LanguageTable {
    const char* tableName;
    QStringView language;
    const Texts* texts;
};

// The order is the order of the language subtags the delegate accepts.
const LanguageTable kLanguageTables[] = {
    {"AppLocalizationsBn", u"bn", &kEnglish}, {"AppLocalizationsDe", u"de", &kEnglish},
    {"AppLocalizationsEn", u"en", &kEnglish}, {"AppLocalizationsEs", u"es", &kEnglish},
    {"AppLocalizationsFr", u"fr", &kEnglish}, {"AppLocalizationsHi", u"hi", &kEnglish},
    {"AppLocalizationsJa", u"ja", &kEnglish}, {"AppLocalizationsZh", u"zh", &kChinese},
};

// The six words an edition names in its own way.
struct EditionTable {
    const char* tableName;
    QStringView code;
    QStringView project;
    QStringView subject;
    QStringView examiner;
    QStringView researchProjectName;
    QStringView researcher;
    QStringView home;
};

// Compared in this order with the country code of a Chinese locale.
constexpr EditionTable kEditionTables[] = {
    {"AppLocalizationsZhAql", u"AQL", u"项目", u"来访", u"测验员", u"筛查", u"测验", u"首页"},
    {"AppLocalizationsZhCar", u"CAR", u"分组", u"来访", u"测验员", u"筛查", u"测验", u"首页"},
    {"AppLocalizationsZhCst", u"CST", u"分组", u"来访", u"测验员", u"筛查", u"测验", u"首页"},
    {"AppLocalizationsZhDev", u"DEV", u"项目", u"被试", u"主试", u"科研", u"科研", u"首页"},
    {"AppLocalizationsZhGas", u"GAS", u"科室", u"被试", u"主试", u"科研", u"科研", u"首页"},
    {"AppLocalizationsZhHol", u"HOL", u"科室", u"被试", u"主试", u"科研", u"科研", u"首页"},
    {"AppLocalizationsZhInp", u"INP", u"科室", u"被试", u"主试", u"科研", u"科研", u"首页"},
    {"AppLocalizationsZhLau", u"LAU", u"社区", u"来访", u"筛查员", u"筛查", u"筛查", u"首页"},
    {"AppLocalizationsZhLaw", u"LAW", u"项目", u"被试", u"测验员", u"筛查", u"测验", u"首页"},
    {"AppLocalizationsZhNeu", u"NEU", u"科室", u"被试", u"主试", u"科研", u"科研", u"首页"},
    {"AppLocalizationsZhOnc", u"ONC", u"科室", u"被试", u"主试", u"科研", u"科研", u"首页"},
    {"AppLocalizationsZhOut", u"OUT", u"科室", u"被试", u"主试", u"科研", u"科研", u"首页"},
    {"AppLocalizationsZhPsy", u"PSY", u"科室", u"被试", u"主试", u"科研", u"科研", u"首页"},
    {"AppLocalizationsZhQiz", u"QIZ", u"社区", u"来访", u"测验员", u"测验", u"测验", u"看板"},
    {"AppLocalizationsZhRes", u"RES", u"项目", u"被试", u"主试", u"科研", u"科研", u"首页"},
    {"AppLocalizationsZhRhe", u"RHE", u"科室", u"被试", u"主试", u"科研", u"科研", u"首页"},
    {"AppLocalizationsZhSal", u"SAL", u"社区", u"来访", u"筛查员", u"筛查", u"筛查", u"首页"},
    {"AppLocalizationsZhSca", u"SCA", u"科室", u"来访", u"筛查员", u"筛查", u"筛查", u"首页"},
    {"AppLocalizationsZhSol", u"SOL", u"班级", u"来访", u"筛查员", u"筛查", u"筛查", u"首页"},
    {"AppLocalizationsZhVis", u"VIS", u"项目", u"被试", u"主试", u"科研", u"科研", u"首页"},
};

Texts editionTexts(const EditionTable& edition) {
    Texts texts = kChinese;
    const auto set = [&texts](Key key, QStringView text) {
        texts[static_cast<std::size_t>(key)] = text.toString();
    };
    set(Key::project, edition.project);
    set(Key::subject, edition.subject);
    set(Key::examiner, edition.examiner);
    set(Key::research_project_name, edition.researchProjectName);
    set(Key::researcher, edition.researcher);
    set(Key::home, edition.home);
    return texts;
}

// Language tables first, then the edition tables, each in its table's order.
const std::vector<AppLocalizations>& allTables() {
    static const std::vector<AppLocalizations> tables = [] {
        std::vector<AppLocalizations> list;
        for (const LanguageTable& table : kLanguageTables) {
            list.emplace_back(QString::fromLatin1(table.tableName), table.language.toString(), *table.texts);
        }
        for (const EditionTable& edition : kEditionTables) {
            list.emplace_back(QString::fromLatin1(edition.tableName),
                              QStringLiteral("zh_") + edition.code.toString(), editionTexts(edition));
        }
        return list;
    }();
    return tables;
}

constexpr std::size_t kLanguageCount = std::size(kLanguageTables);

}  // namespace

AppLocalizations::AppLocalizations(QString tableName, QString localeName, Texts texts)
    : tableName_(std::move(tableName)), localeName_(std::move(localeName)), texts_(std::move(texts)) {}

const AppLocalizations& lookupAppLocalizations(const LocaleKey& locale) {
    const QString language = locale.currentLanguageCode();
    const auto& tables = allTables();
    if (language == u"zh") {
        const QString country = locale.currentCountryCode();
        for (std::size_t i = 0; i < std::size(kEditionTables); ++i) {
            if (kEditionTables[i].code == country) {
                return tables[kLanguageCount + i];
            }
        }
    }
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        if (kLanguageTables[i].language == language) {
            return tables[i];
        }
    }
    throw UnsupportedLocaleError(
        QStringLiteral(
            "AppLocalizations.delegate failed to load unsupported locale \"%1\". No text table was "
            "generated for it; please report this together with the configuration the tables were "
            "generated from.")
            .arg(locale.toString()));
}

bool AppLocalizationsDelegate::isSupported(const LocaleKey& locale) {
    const QString language = locale.currentLanguageCode();
    return std::any_of(std::begin(kLanguageTables), std::end(kLanguageTables),
                       [&language](const LanguageTable& table) { return table.language == language; });
}

}  // namespace qd::l10n
