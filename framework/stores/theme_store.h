#pragma once

#include "framework/core/observable.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::framework {

class ThemePreferences;

// The user's dark-mode preference, loaded from "is_dark_mode" at creation.
class ThemeStore : public QObject {
    Q_OBJECT

public:
    // `preferences` must outlive the store.
    explicit ThemeStore(ThemePreferences& preferences, QObject* parent = nullptr);
    ~ThemeStore() override;

    const Observable<bool>& darkMode() const { return darkMode_; }

    // The observable changes at once; the result tells whether the choice was saved (a failure
    // is logged, and the choice holds for this run).
    QCoro::Task<bool> setDarkMode(bool dark);

    QString description() const { return QStringLiteral("\n    "); }

private:
    ThemePreferences& preferences_;
    Observable<bool> darkMode_{false};
};

}  // namespace qd::framework
