#pragma once

#include <QString>

namespace qd::l10n {

// A locale as the editions use it: the edition code ("RES") fills both the script and the
// country subtag, which QLocale cannot hold, so the subtags are kept as plain text.
struct LocaleKey {
    QString languageCode;
    QString scriptCode;
    QString countryCode;

    // Language "zh" with "RES" as script and country for the research edition.
    static LocaleKey forEdition(const QString& language, const QString& editionCode) {
        return {language, editionCode, editionCode};
    }

    // The subtags joined by "_", empty ones left out, retired codes replaced: "zh_RES_RES".
    QString toString() const;

    // The language code with retired codes replaced by their current ones ("iw" becomes "he").
    QString currentLanguageCode() const;
    // The country code with retired region codes replaced ("BU" becomes "MM").
    QString currentCountryCode() const;

    bool operator==(const LocaleKey&) const = default;
};

}  // namespace qd::l10n
