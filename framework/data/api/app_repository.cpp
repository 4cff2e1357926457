#include "framework/data/api/app_repository.h"

namespace qd::framework {

AppRepository::AppRepository(std::shared_ptr<AppearancePreferences> preferences)
    : preferences_(std::move(preferences)) {}

bool AppRepository::isDarkMode() {
    return preferences_->isDarkMode();
}

std::optional<QString> AppRepository::languageCode() {
    return preferences_->languageCode();
}

std::optional<QString> AppRepository::languageLocale() {
    return preferences_->languageLocale();
}

std::optional<bool> AppRepository::initSelectedLanguage() {
    return preferences_->initSelectedLanguage();
}

QCoro::Task<bool> AppRepository::changeLanguage(QString locale, QString code) {
    return preferences_->changeLanguage(std::move(locale), std::move(code));
}

QCoro::Task<bool> AppRepository::setInitSelectedLanguage() {
    return preferences_->setInitSelectedLanguage();
}

}  // namespace qd::framework
