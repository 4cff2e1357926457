#pragma once

#include "framework/core/observable.h"
#include "framework/stores/app_locale.h"
#include "framework/stores/language.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::framework {

class LanguagePreferences;

// The current edition and its language. The choice persists in preferences and, once written,
// sets Config::languageType and is announced with the bus event "changeLanguage".
class LanguageStore : public QObject {
    Q_OBJECT

public:
    // Loads the stored choice; `preferences` must outlive the store.
    explicit LanguageStore(LanguagePreferences& preferences, QObject* parent = nullptr);
    ~LanguageStore() override;

    // The list a store starts with, until the environment set-up installs the editions.
    static QList<Language> builtInLanguages();

    // Current language code ("zh").
    const Observable<QString>& locale() const { return locale_; }
    // Current edition code ("RES").
    const Observable<QString>& code() const { return code_; }
    // The edition number of the current code.
    int languageType() const;

    // The application locale: the language with the edition code as script and country.
    AppLocale appLocale() const;
    // One locale per offered edition, in list order.
    QList<AppLocale> supportedLocales() const;

    // Switches the edition: the observables change at once; after the write completes,
    // Config::languageType follows and "changeLanguage" is emitted with `code`, also when the
    // write failed (the edition has changed for this run; the failure is logged). The result
    // tells whether the choice was saved. Callers may drop the task; it runs on.
    QCoro::Task<bool> changeLanguage(QString locale, QString code);
    // Makes sure the current code is one of `languages` (case-sensitive); otherwise switches to
    // the first entry. An empty list changes nothing.
    void fixedLanguage();
    // Persists "init_selected_language" = true; does not touch `initSelectedLanguage`.
    QCoro::Task<bool> setInitSelectedLanguage();

    QString description() const;

    // Plain fields, read and written directly. The user has picked an edition on the chooser
    // at least once (the chooser sets it before calling setInitSelectedLanguage()).
    bool initSelectedLanguage = false;
    // The editions offered, in chooser order.
    QList<Language> languages;

private:
    LanguagePreferences& preferences_;
    Observable<QString> locale_{QStringLiteral("zh")};
    Observable<QString> code_{QStringLiteral("ZH")};
};

}  // namespace qd::framework
