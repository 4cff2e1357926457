#include "framework/stores/language_store.h"

#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/errors.h"
#include "framework/stores/language_preferences.h"
#include "framework/stores/language_type.h"
#include "testing/fake_clock.h"
#include "testing/run_task.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qd::framework {
namespace {

using test::FakeClock;
using test::runTask;

// The preference entries in memory; writes take `writeDelayMs` on the fake clock.
class FakeLanguagePreferences final : public LanguagePreferences {
public:
    enum class Failure { None, Refuse, Throw };

    explicit FakeLanguagePreferences(Clock& clock) : clock_(clock) {}

    std::optional<QString> languageLocale() const override { return locale; }
    std::optional<QString> languageCode() const override { return code; }
    std::optional<bool> initSelectedLanguage() const override { return initSelected; }

    QCoro::Task<bool> changeLanguage(QString newLocale, QString newCode) override {
        ++writes;
        if (writeDelayMs > 0) {
            co_await sleepFor(clock_, writeDelayMs);
        }
        if (failure == Failure::Throw) {
            throw Error("preferences file is read-only");
        }
        if (failure == Failure::Refuse) {
            co_return false;
        }
        locale = newLocale;
        code = newCode;
        co_return true;
    }

    QCoro::Task<bool> setInitSelectedLanguage() override {
        initSelected = true;
        co_return true;
    }

    std::optional<QString> locale;
    std::optional<QString> code;
    std::optional<bool> initSelected;
    int writeDelayMs = 0;
    Failure failure = Failure::None;
    int writes = 0;

private:
    Clock& clock_;
};

// The arguments of every "changeLanguage" event while alive.
class LanguageEvents {
public:
    LanguageEvents() { Application::on(kName, listener_, {.multi = true}); }
    ~LanguageEvents() { Application::off(kName, listener_); }

    QStringList codes;

private:
    static inline const QString kName = QStringLiteral("changeLanguage");
    EventListener listener_{[this](const QVariant& code) { codes << code.toString(); }};
};

QList<Language> editions() {
    return {
        {"RES", "zh", "中文-科研版", {}, "适用于科研人员进行专业数据采集与分析", 0xFF438AFF},
        {"SCA", "zh", "中文-筛查版", {}, "适用于筛查人员进行健康状态监测", 0xFF438AFF},
        {"QIZ", "zh", "中文-测验版", {}, "适用于测验人员进行专业知识测验", 0xFF438AFF},
    };
}

// The process-wide configuration is shared by all tests: put back what a test changes.
class LanguageStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Config::productLine = 1; }
    void TearDown() override {
        Config::productLine = savedProductLine_;
        Config::languageType = savedLanguageType_;
    }

    FakeClock clock;
    FakeLanguagePreferences preferences{clock};
    LanguageEvents events;

private:
    int savedProductLine_ = Config::productLine;
    int savedLanguageType_ = Config::languageType;
};

TEST_F(LanguageStoreTest, AFirstStartSettlesOnTheResearchEditionAndPersistsIt) {
    LanguageStore store(preferences);
    EXPECT_EQ(store.code().get(), "ZH");
    EXPECT_EQ(store.locale().get(), "zh");
    EXPECT_EQ(store.languages, LanguageStore::builtInLanguages());

    store.languages = editions();
    store.fixedLanguage();

    EXPECT_EQ(store.code().get(), "RES");
    EXPECT_EQ(store.locale().get(), "zh");
    EXPECT_EQ(preferences.code, "RES");
    EXPECT_EQ(preferences.locale, "zh");
    EXPECT_FALSE(store.initSelectedLanguage);
    EXPECT_EQ(Config::languageType, 9);
    EXPECT_EQ(events.codes, QStringList{"RES"});
}

TEST_F(LanguageStoreTest, FixedLanguageKeepsAnOfferedCodeAndReplacesAnyOther) {
    struct Case {
        const char* name;
        std::optional<QString> stored;
        QString after;
        int writes;
    };
    const Case cases[] = {
        {"stored SCA survives", QStringLiteral("SCA"), "SCA", 0},
        {"stored QIZ survives", QStringLiteral("QIZ"), "QIZ", 0},
        {"lower-case res is not an offered code", QStringLiteral("res"), "RES", 1},
        {"nothing stored", std::nullopt, "RES", 1},
        {"an edition no longer offered", QStringLiteral("LAW"), "RES", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLanguagePreferences prefs(clock);
        prefs.code = c.stored;
        LanguageStore store(prefs);
        store.languages = editions();
        store.fixedLanguage();
        EXPECT_EQ(store.code().get(), c.after);
        EXPECT_EQ(prefs.writes, c.writes);
    }
}

TEST_F(LanguageStoreTest, FixedLanguageWithAnEmptyListChangesNothing) {
    preferences.code = "XYZ";
    LanguageStore store(preferences);
    store.languages.clear();
    store.fixedLanguage();
    EXPECT_EQ(store.code().get(), "XYZ");
    EXPECT_EQ(preferences.writes, 0);
    EXPECT_TRUE(events.codes.isEmpty());
}

TEST_F(LanguageStoreTest, TheStoredChoiceIsLoadedAtCreation) {
    preferences.locale = "zh";
    preferences.code = "QIZ";
    preferences.initSelected = true;
    LanguageStore store(preferences);
    EXPECT_EQ(store.code().get(), "QIZ");
    EXPECT_EQ(store.locale().get(), "zh");
    EXPECT_TRUE(store.initSelectedLanguage);
    EXPECT_EQ(store.languageType(), 11);
}

TEST_F(LanguageStoreTest, ObserversSeeTheNewEditionAtOnceTheRestAfterTheWrite) {
    preferences.writeDelayMs = 30;
    LanguageStore store(preferences);
    store.languages = editions();
    QStringList seen;
    auto sub = observe(store.code(), nullptr, [&] { seen << store.code().get(); });
    Config::languageType = 9;

    auto task = store.changeLanguage("zh", "SCA");
    EXPECT_EQ(seen, QStringList{"SCA"});
    EXPECT_EQ(store.languageType(), 10);
    EXPECT_EQ(Config::languageType, 9) << "still the previous edition while the write runs";
    EXPECT_TRUE(events.codes.isEmpty());

    clock.advance(30);
    EXPECT_EQ(Config::languageType, 10);
    EXPECT_EQ(events.codes, QStringList{"SCA"});
    EXPECT_TRUE(runTask(task));
    EXPECT_EQ(preferences.code, "SCA");
}

TEST_F(LanguageStoreTest, ChangingToTheCurrentEditionStillWritesAndAnnounces) {
    preferences.locale = "zh";
    preferences.code = "RES";
    LanguageStore store(preferences);
    EXPECT_TRUE(runTask(store.changeLanguage("zh", "RES")));
    EXPECT_EQ(preferences.writes, 1);
    EXPECT_EQ(events.codes, QStringList{"RES"});
}

TEST_F(LanguageStoreTest, AFailedWriteIsReportedAndTheEditionHoldsForTheRun) {
    struct Case {
        const char* name;
        FakeLanguagePreferences::Failure failure;
    };
    const Case cases[] = {
        {"write refused", FakeLanguagePreferences::Failure::Refuse},
        {"write raised", FakeLanguagePreferences::Failure::Throw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLanguagePreferences prefs(clock);
        prefs.failure = c.failure;
        LanguageStore store(prefs);
        events.codes.clear();
        EXPECT_FALSE(runTask(store.changeLanguage("zh", "QIZ")));
        EXPECT_EQ(store.code().get(), "QIZ");
        EXPECT_EQ(prefs.code, std::nullopt);
        EXPECT_EQ(Config::languageType, 11);
        EXPECT_EQ(events.codes, QStringList{"QIZ"});
    }
}

TEST_F(LanguageStoreTest, AWriteOutlivingItsStoreStillCompletes) {
    preferences.writeDelayMs = 30;
    auto store = std::make_unique<LanguageStore>(preferences);
    auto task = store->changeLanguage("zh", "SCA");
    store.reset();
    clock.advance(30);
    EXPECT_TRUE(runTask(task));
    EXPECT_EQ(events.codes, QStringList{"SCA"});
}

TEST_F(LanguageStoreTest, SetInitSelectedLanguagePersistsWithoutTouchingTheField) {
    LanguageStore store(preferences);
    EXPECT_TRUE(runTask(store.setInitSelectedLanguage()));
    EXPECT_EQ(preferences.initSelected, true);
    EXPECT_FALSE(store.initSelectedLanguage);
    EXPECT_TRUE(LanguageStore(preferences).initSelectedLanguage) << "read back at the next start";
}

TEST_F(LanguageStoreTest, TheEditionCodeBecomesScriptAndCountryOfTheLocale) {
    preferences.code = "RES";
    LanguageStore store(preferences);
    store.languages = editions();
    EXPECT_EQ(store.appLocale(), (AppLocale{"zh", "RES", "RES"}));
    EXPECT_EQ(store.appLocale().toString(), "zh_RES_RES");
    EXPECT_EQ(textTableFor(store.appLocale()), "RES");

    runTask(store.changeLanguage("zh", "SCA"));
    EXPECT_EQ(store.appLocale(), (AppLocale{"zh", "SCA", "SCA"}));
    EXPECT_EQ(textTableFor(store.appLocale()), "SCA");

    EXPECT_EQ(store.supportedLocales(),
              (QList<AppLocale>{{"zh", "RES", "RES"}, {"zh", "SCA", "SCA"}, {"zh", "QIZ", "QIZ"}}));
}

TEST(TextTable, IsTheEditionsOwnForChineseAndTheLanguagesOtherwise) {
    struct Case {
        const char* name;
        AppLocale locale;
        QString table;
    };
    const Case cases[] = {
        {"research edition", {"zh", "RES", "RES"}, "RES"},
        {"screening edition", {"zh", "SCA", "SCA"}, "SCA"},
        {"quiz edition", {"zh", "QIZ", "QIZ"}, "QIZ"},
        {"another edition table", {"zh", "", "HOL"}, "HOL"},
        {"plain Chinese", {"zh", "", ""}, "zh"},
        {"Chinese with an unknown code", {"zh", "XYZ", "XYZ"}, "zh"},
        {"lower-case edition code", {"zh", "res", "res"}, "zh"},
        {"English with an edition code", {"en", "RES", "RES"}, "en"},
        {"Japanese", {"ja", "", "JP"}, "ja"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textTableFor(c.locale), c.table);
    }
}

TEST(TextTable, ALanguageWithoutATableFails) {
    try {
        textTableFor({"ko", "", "KR"});
        FAIL() << "expected an error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(),
                  "AppLocalizations.delegate failed to load unsupported locale \"ko_KR\". No text table was "
                  "generated for it; please report this together with the configuration the tables were "
                  "generated from.");
    }
}

TEST_F(LanguageStoreTest, EditionNumbersAndCodes) {
    struct Case {
        const char* name;
        QString code;
        int productLine;
        int type;
    };
    const Case toType[] = {
        {"RES", "RES", 1, 9},
        {"res", "res", 1, 9},
        {"zh under line 1", "zh", 1, 9},
        {"ZH under line 0", "ZH", 0, 1},
        {"unknown", "xyz", 1, 1},
        {"QIZ", "QIZ", 1, 11},
        {"SCA", "SCA", 0, 10},
        {"hol", "hol", 1, 25},
        {"empty", "", 1, 1},
    };
    for (const auto& c : toType) {
        SCOPED_TRACE(c.name);
        Config::productLine = c.productLine;
        EXPECT_EQ(LanguageType::toType(c.code), c.type);
    }

    const std::pair<int, QString> toCode[] = {
        {0, "zh"},  {1, "zh"},   {9, "res"}, {10, "sca"}, {11, "qiz"}, {16, "inp"}, {17, "zh"},
        {18, "zh"}, {19, "car"}, {20, "zh"}, {25, "hol"}, {26, "zh"},  {-1, "zh"},
    };
    for (const auto& [number, code] : toCode) {
        SCOPED_TRACE(number);
        EXPECT_EQ(LanguageType::toCode(number), code);
    }
}

TEST_F(LanguageStoreTest, CodeLowercaseAndDescription) {
    EXPECT_EQ((Language{.code = "QIZ", .locale = "zh", .name = "中文-测验版"}).codeLowercase(), "qiz");
    preferences.code = "SCA";
    EXPECT_EQ(LanguageStore(preferences).description(), "locale: zh,\ncode: SCA\n    ");
}

}  // namespace
}  // namespace qd::framework
