#include "framework/stores/theme_store.h"

#include "framework/core/logging.h"
#include "framework/stores/theme_preferences.h"

#include <exception>

namespace qd::framework {

ThemeStore::ThemeStore(ThemePreferences& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences) {
    darkMode_.set(preferences_.isDarkMode());
}

ThemeStore::~ThemeStore() = default;

QCoro::Task<bool> ThemeStore::setDarkMode(bool dark) {
    darkMode_.set(dark);
    bool saved = false;
    QString failure = QStringLiteral("the preference store refused the write");
    try {
        saved = co_await preferences_.setDarkMode(dark);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!saved) {
        qCWarning(lcFramework) << "the dark-mode choice holds for this run only, it was not saved:"
                               << failure;
    }
    co_return saved;
}

}  // namespace qd::framework
