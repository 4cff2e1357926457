#include "framework/stores/app_locale.h"

#include "framework/core/errors.h"

#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <iterator>

namespace qd::framework {

namespace {

constexpr QStringView kEditionTables[] = {
    u"AQL", u"CAR", u"CST", u"DEV", u"GAS", u"HOL", u"INP", u"LAU", u"LAW", u"NEU",
    u"ONC", u"OUT", u"PSY", u"QIZ", u"RES", u"RHE", u"SAL", u"SCA", u"SOL", u"VIS",
};

constexpr QStringView kLanguageTables[] = {u"bn", u"de", u"en", u"es", u"fr", u"hi", u"ja", u"zh"};

bool contains(const auto& table, const QString& code) {
    return std::find(std::begin(table), std::end(table), code) != std::end(table);
}

}  // namespace

QString AppLocale::toString() const {
    QStringList parts{languageCode};
    if (!scriptCode.isEmpty()) {
        parts << scriptCode;
    }
    if (!countryCode.isEmpty()) {
        parts << countryCode;
    }
    return parts.join(u'_');
}

QString textTableFor(const AppLocale& locale) {
    if (locale.languageCode == u"zh" && contains(kEditionTables, locale.countryCode)) {
        return locale.countryCode;
    }
    if (contains(kLanguageTables, locale.languageCode)) {
        return locale.languageCode;
    }
    throw Error(QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\".")
                    .arg(locale.toString()));
}

}  // namespace qd::framework
