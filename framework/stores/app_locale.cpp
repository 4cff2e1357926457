#include "framework/stores/app_locale.h"

#include "framework/core/errors.h"
#include "framework/stores/language_store.h"
#include "l10n/app_localizations.h"

namespace qd::framework {

namespace {

const l10n::AppLocalizations& lookup(const AppLocale& locale) {
    try {
        return l10n::lookupAppLocalizations(locale);
    } catch (const l10n::UnsupportedLocaleError& e) {
        throw Error(QString::fromStdString(e.what()));
    }
}

}  // namespace

QString textTableFor(const AppLocale& locale) {
    const QString name = lookup(locale).localeName();
    // "zh_RES" names the research edition's table; plain language tables have no "_".
    const qsizetype separator = name.indexOf(u'_');
    return separator < 0 ? name : name.mid(separator + 1);
}

const l10n::AppLocalizations& appLocalizations(const LanguageStore& store) {
    return lookup(store.appLocale());
}

}  // namespace qd::framework
