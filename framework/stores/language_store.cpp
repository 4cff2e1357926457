#include "framework/stores/language_store.h"

#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/logging.h"
#include "framework/stores/language_preferences.h"
#include "framework/stores/language_type.h"

#include <exception>

namespace qd::framework {

LanguageStore::LanguageStore(LanguagePreferences& preferences, QObject* parent)
    : QObject(parent), languages(builtInLanguages()), preferences_(preferences) {
    initSelectedLanguage = preferences_.initSelectedLanguage().value_or(false);
    if (const auto stored = preferences_.languageLocale()) {
        locale_.set(*stored);
    }
    if (const auto stored = preferences_.languageCode()) {
        code_.set(*stored);
    }
}

LanguageStore::~LanguageStore() = default;

QList<Language> LanguageStore::builtInLanguages() {
    return {
        {QStringLiteral("ZH"), QStringLiteral("zh"), QStringLiteral("中文-临床版")},
        {QStringLiteral("CST"), QStringLiteral("zh"), QStringLiteral("中文-咨询版")},
        {QStringLiteral("LAW"), QStringLiteral("zh"), QStringLiteral("中文-法律版")},
        {QStringLiteral("US"), QStringLiteral("en"), QStringLiteral("EN-Clinical")},
    };
}

int LanguageStore::languageType() const {
    return LanguageType::toType(code_.get());
}

AppLocale LanguageStore::appLocale() const {
    return AppLocale::forEdition(locale_.get(), code_.get());
}

QList<AppLocale> LanguageStore::supportedLocales() const {
    QList<AppLocale> locales;
    locales.reserve(languages.size());
    for (const Language& language : languages) {
        locales << AppLocale::forEdition(language.locale, language.code);
    }
    return locales;
}

QCoro::Task<bool> LanguageStore::changeLanguage(QString locale, QString code) {
    locale_.set(locale);
    code_.set(code);

    bool saved = false;
    QString failure = QStringLiteral("the preference store refused the write");
    try {
        saved = co_await preferences_.changeLanguage(locale, code);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!saved) {
        qCWarning(lcFramework) << "the edition choice holds for this run only, it was not saved:" << failure;
    }
    // Nothing below touches the store, which may be gone by now.
    Config::languageType = LanguageType::toType(code);
    Application::emitEvent(QStringLiteral("changeLanguage"), code);
    co_return saved;
}

void LanguageStore::fixedLanguage() {
    for (const Language& language : languages) {
        if (language.code == code_.get()) {
            return;
        }
    }
    if (!languages.isEmpty()) {
        // Runs on by itself; its outcome is logged.
        changeLanguage(languages.first().locale, languages.first().code);
    }
}

QCoro::Task<bool> LanguageStore::setInitSelectedLanguage() {
    return preferences_.setInitSelectedLanguage();
}

QString LanguageStore::description() const {
    return QStringLiteral("locale: ") + locale_.get() + QStringLiteral(",\ncode: ") + code_.get() +
           QStringLiteral("\n    ");
}

}  // namespace qd::framework
