#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {

// The application-wide appearance and edition entries of the preference store (no environment
// prefix). The preference helper implements it.
class AppearancePreferences {
public:
    virtual ~AppearancePreferences() = default;

    // false when none is stored.
    virtual bool isDarkMode() = 0;
    // "language_code"; none when never stored.
    virtual std::optional<QString> languageCode() = 0;
    // "language_locale"; none when never stored.
    virtual std::optional<QString> languageLocale() = 0;
    // none when never stored.
    virtual std::optional<bool> initSelectedLanguage() = 0;
    virtual QCoro::Task<bool> changeLanguage(QString locale, QString code) = 0;
    virtual QCoro::Task<bool> setInitSelectedLanguage() = 0;
};

}  // namespace qd::framework
