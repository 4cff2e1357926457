#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {

// The preference entries of the edition choice, as the application repository offers them:
// "language_locale", "language_code" and "init_selected_language" (unprefixed keys). Reads are
// served from memory; writes complete asynchronously and report failure by a false result or an
// exception.
class LanguagePreferences {
public:
    virtual ~LanguagePreferences() = default;

    // Absent keys give nullopt.
    virtual std::optional<QString> languageLocale() const = 0;
    virtual std::optional<QString> languageCode() const = 0;
    virtual std::optional<bool> initSelectedLanguage() const = 0;

    // Writes "language_locale" = locale, then "language_code" = code.
    virtual QCoro::Task<bool> changeLanguage(QString locale, QString code) = 0;
    // Writes "init_selected_language" = true.
    virtual QCoro::Task<bool> setInitSelectedLanguage() = 0;
};

}  // namespace qd::framework
