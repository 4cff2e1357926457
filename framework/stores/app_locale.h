#pragma once

#include "l10n/locale_key.h"

#include <QString>

namespace qd::l10n {
class AppLocalizations;
}

namespace qd::framework {

class LanguageStore;

// The application locale: the language with the edition code as script and country
// ({"zh", "RES", "RES"}); LanguageStore::appLocale() builds it.
using AppLocale = l10n::LocaleKey;

// The text table that serves `locale`, named by its edition code ("RES") for an edition's Chinese
// table, else by its language ("zh", "en", ...). Raises Error for a language without a table.
QString textTableFor(const AppLocale& locale);

// The texts of the current edition and language of `store`.
const l10n::AppLocalizations& appLocalizations(const LanguageStore& store);

}  // namespace qd::framework
