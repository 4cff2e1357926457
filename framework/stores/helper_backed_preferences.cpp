#include "framework/stores/helper_backed_preferences.h"

#include "framework/data/preferences/shared_preference_helper.h"

namespace qd::framework {

std::optional<QString> HelperLanguagePreferences::languageLocale() const {
    return helper_.languageLocale();
}

std::optional<QString> HelperLanguagePreferences::languageCode() const {
    return helper_.languageCode();
}

std::optional<bool> HelperLanguagePreferences::initSelectedLanguage() const {
    return helper_.initSelectedLanguage();
}

QCoro::Task<bool> HelperLanguagePreferences::changeLanguage(QString locale, QString code) {
    return helper_.changeLanguage(std::move(locale), std::move(code));
}

QCoro::Task<bool> HelperLanguagePreferences::setInitSelectedLanguage() {
    return helper_.setInitSelectedLanguage();
}

bool HelperThemePreferences::isDarkMode() const {
    return helper_.isDarkMode();
}

QCoro::Task<bool> HelperThemePreferences::setDarkMode(bool dark) {
    return helper_.setStorageBool(QStringLiteral("is_dark_mode"), dark);
}

}  // namespace qd::framework
