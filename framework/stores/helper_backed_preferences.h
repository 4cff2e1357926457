#pragma once

#include "framework/data/api/appearance_preferences.h"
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

// The application repository's appearance and edition entries, served by the same helper through
// the two adapters above.
class HelperAppearancePreferences final : public AppearancePreferences {
public:
    explicit HelperAppearancePreferences(SharedPreferenceHelper& helper)
        : language_(helper), theme_(helper) {}

    bool isDarkMode() override { return theme_.isDarkMode(); }
    std::optional<QString> languageCode() override { return language_.languageCode(); }
    std::optional<QString> languageLocale() override { return language_.languageLocale(); }
    std::optional<bool> initSelectedLanguage() override { return language_.initSelectedLanguage(); }
    QCoro::Task<bool> changeLanguage(QString locale, QString code) override {
        return language_.changeLanguage(std::move(locale), std::move(code));
    }
    QCoro::Task<bool> setInitSelectedLanguage() override { return language_.setInitSelectedLanguage(); }

private:
    HelperLanguagePreferences language_;
    HelperThemePreferences theme_;
};

}  // namespace qd::framework
