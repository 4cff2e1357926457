#pragma once

#include <qcoro/qcorotask.h>

namespace qd::framework {

// The "is_dark_mode" preference entry (unprefixed key), as the application repository offers it.
// The read is served from memory; the write completes asynchronously and reports failure by a
// false result or an exception.
class ThemePreferences {
public:
    virtual ~ThemePreferences() = default;

    // False when absent.
    virtual bool isDarkMode() const = 0;
    virtual QCoro::Task<bool> setDarkMode(bool dark) = 0;
};

}  // namespace qd::framework
