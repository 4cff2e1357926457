#include "l10n/locale_key.h"

#include <QStringList>
#include <QStringView>

namespace qd::l10n {

namespace {

struct Replacement {
    QStringView retired;
    QStringView current;
};

// Retired language codes of the language registry that a locale may still carry. The registry
// retires many more three-letter codes; none of them turns into a language with a table.
constexpr Replacement kLanguageReplacements[] = {
    {u"in", u"id"}, {u"iw", u"he"}, {u"ji", u"yi"}, {u"jw", u"jv"}, {u"mo", u"ro"},
};

constexpr Replacement kRegionReplacements[] = {
    {u"BU", u"MM"}, {u"DD", u"DE"}, {u"FX", u"FR"}, {u"TP", u"TL"}, {u"YD", u"YE"}, {u"ZR", u"CD"},
};

template <std::size_t N>
QString replaced(const QString& code, const Replacement (&table)[N]) {
    for (const Replacement& entry : table) {
        if (entry.retired == code) {
            return entry.current.toString();
        }
    }
    return code;
}

}  // namespace

QString LocaleKey::toString() const {
    QStringList parts{currentLanguageCode()};
    if (!scriptCode.isEmpty()) {
        parts << scriptCode;
    }
    if (!countryCode.isEmpty()) {
        parts << currentCountryCode();
    }
    return parts.join(u'_');
}

QString LocaleKey::currentLanguageCode() const {
    return replaced(languageCode, kLanguageReplacements);
}

QString LocaleKey::currentCountryCode() const {
    return replaced(countryCode, kRegionReplacements);
}

}  // namespace qd::l10n
