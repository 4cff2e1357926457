#pragma once

#include <QString>

namespace qd::framework {

// The application locale as the editions use it: the edition code ("RES") fills both the script
// and the country subtag, which QLocale cannot hold, so the key is kept as plain text.
struct AppLocale {
    QString languageCode;
    QString scriptCode;
    QString countryCode;

    // Language "zh" with "RES" as script and country for the research edition.
    static AppLocale forEdition(const QString& locale, const QString& editionCode) {
        return {locale, editionCode, editionCode};
    }

    // The subtags joined by "_", empty ones left out: "zh_RES_RES".
    QString toString() const;

    bool operator==(const AppLocale&) const = default;
};

// The text table that serves `locale`: for language "zh" with an edition's country code, that
// edition's own Chinese table (named by the code, "RES"); otherwise the table of the language
// ("zh", "en", ...). Raises Error for a language without a table.
QString textTableFor(const AppLocale& locale);

}  // namespace qd::framework
