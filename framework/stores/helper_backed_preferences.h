#pragma once

#include "framework/stores/language_preferences.h"
#include "framework/stores/theme_preferences.h"

namespace qd::framework {

class SharedPreferenceHelper;

// The edition and theme stores' preference entries, served by the shared preference helper.
class HelperLanguagePreferences final : public LanguagePreferences {
public:
    explicit HelperLanguagePreferences(SharedPreferenceHelper& helper) : helper_(helper) {}

    std::optional<QString> languageLocale() const override;
    std::optional<QString> languageCode() const override;
    std::optional<bool> initSelectedLanguage() const override;
    QCoro::Task<bool> changeLanguage(QString locale, QString code) override;
    QCoro::Task<bool> setInitSelectedLanguage() override;

private:
    SharedPreferenceHelper& helper_;
};

class HelperThemePreferences final : public ThemePreferences {
public:
    explicit HelperThemePreferences(SharedPreferenceHelper& helper) : helper_(helper) {}

    bool isDarkMode() const override;
    QCoro::Task<bool> setDarkMode(bool dark) override;

private:
    SharedPreferenceHelper& helper_;
};

}  // namespace qd::framework
