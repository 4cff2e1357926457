#pragma once

#include "l10n/locale_key.h"

#include <QString>

#include <array>
#include <stdexcept>

namespace qd::l10n {

// The words that change with the language and, within Chinese, with the edition. One table per
// language (bn, de, en, es, fr, hi, ja, zh; all but zh carry the English texts) and one per
// Chinese edition ("AppLocalizationsZhQiz", locale name "zh_QIZ"), which differs from the Chinese
// table in six words at most. Tables live for the whole process.
class AppLocalizations {
public:
    enum class Key {
        analysis,
        confirm,
        data,
        datasets,
        device,
        evaluator,
        examiner,
        home,
        login_et_invite_code,
        login_et_phone,
        login_et_pwd,
        message,
        nearby,
        permission,
        project,
        request_verify_code,
        research_project_name,
        researcher,
        schedule,
        signIn,
        subject,
    };
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::subject) + 1;
    using Texts = std::array<QString, kKeyCount>;

    AppLocalizations(QString tableName, QString localeName, Texts texts);

    // "AppLocalizationsZhQiz".
    const QString& tableName() const { return tableName_; }
    // Canonical locale of the table: "zh", "zh_QIZ", "bn".
    const QString& localeName() const { return localeName_; }

    const QString& text(Key key) const { return texts_[static_cast<std::size_t>(key)]; }

    const QString& analysis() const { return text(Key::analysis); }
    const QString& confirm() const { return text(Key::confirm); }
    const QString& data() const { return text(Key::data); }
    const QString& datasets() const { return text(Key::datasets); }
    const QString& device() const { return text(Key::device); }
    const QString& evaluator() const { return text(Key::evaluator); }
    const QString& examiner() const { return text(Key::examiner); }
    const QString& home() const { return text(Key::home); }
    const QString& login_et_invite_code() const { return text(Key::login_et_invite_code); }
    const QString& login_et_phone() const { return text(Key::login_et_phone); }
    const QString& login_et_pwd() const { return text(Key::login_et_pwd); }
    const QString& message() const { return text(Key::message); }
    const QString& nearby() const { return text(Key::nearby); }
    const QString& permission() const { return text(Key::permission); }
    const QString& project() const { return text(Key::project); }
    const QString& request_verify_code() const { return text(Key::request_verify_code); }
    const QString& research_project_name() const { return text(Key::research_project_name); }
    const QString& researcher() const { return text(Key::researcher); }
    const QString& schedule() const { return text(Key::schedule); }
    const QString& signIn() const { return text(Key::signIn); }
    const QString& subject() const { return text(Key::subject); }

private:
    QString tableName_;
    QString localeName_;
    Texts texts_;
};

// A locale no table serves.
class UnsupportedLocaleError : public std::runtime_error {
public:
    explicit UnsupportedLocaleError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The table for `locale`: for language "zh" the edition table named by the country code (exact,
// case-sensitive; the script is not looked at), else the language's own table ("zh" without a
// known edition code). Raises UnsupportedLocaleError for any other language.
const AppLocalizations& lookupAppLocalizations(const LocaleKey& locale);

// What the application view asks for its texts.
struct AppLocalizationsDelegate {
    // True for the languages with a table: bn, de, en, es, fr, hi, ja, zh.
    static bool isSupported(const LocaleKey& locale);
    static const AppLocalizations& load(const LocaleKey& locale) { return lookupAppLocalizations(locale); }
    static bool shouldReload() { return false; }
};

}  // namespace qd::l10n
