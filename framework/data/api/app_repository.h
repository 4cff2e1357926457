#pragma once

#include "framework/data/api/appearance_preferences.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::framework {

// The theme and edition stores' way to their stored entries; every operation passes through.
class AppRepository {
public:
    explicit AppRepository(std::shared_ptr<AppearancePreferences> preferences);

    bool isDarkMode();
    std::optional<QString> languageCode();
    std::optional<QString> languageLocale();
    std::optional<bool> initSelectedLanguage();
    QCoro::Task<bool> changeLanguage(QString locale, QString code);
    QCoro::Task<bool> setInitSelectedLanguage();

private:
    std::shared_ptr<AppearancePreferences> preferences_;
};

}  // namespace qd::framework
