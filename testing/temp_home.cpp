#include "testing/temp_home.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace qd::test {

namespace {

struct Variable {
    const char* name;
    const char* relativePath;  // below HOME; empty for HOME itself
};

constexpr Variable kVariables[] = {
    {"HOME", ""},
    {"XDG_CONFIG_HOME", ".config"},
    {"XDG_DATA_HOME", ".local/share"},
    {"XDG_CACHE_HOME", ".cache"},
    {"XDG_STATE_HOME", ".local/state"},
};

// QSettings computes its user paths once per process, so they are set explicitly both ways.
void pointSettingsAtConfigHome() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
}

}  // namespace

TempHome::TempHome() {
    if (!dir_.isValid()) {
        throw framework::IoError(QStringLiteral("cannot create a temporary home: %1").arg(dir_.errorString()),
                                 dir_.path());
    }
    const QString home = homePath();
    for (const Variable& variable : kVariables) {
        const QString target = QDir(home).filePath(QString::fromLatin1(variable.relativePath));
        if (!QDir().mkpath(target)) {
            throw framework::IoError(QStringLiteral("cannot create a temporary home folder"), target);
        }
    }
    for (const Variable& variable : kVariables) {
        SavedVariable saved{variable.name, qEnvironmentVariableIsSet(variable.name), qgetenv(variable.name)};
        saved_.append(saved);
        qputenv(
            variable.name,
            QDir::cleanPath(QDir(home).filePath(QString::fromLatin1(variable.relativePath))).toLocal8Bit());
    }
    pointSettingsAtConfigHome();
}

TempHome::~TempHome() {
    for (const SavedVariable& saved : saved_) {
        if (saved.wasSet) {
            qputenv(saved.name.constData(), saved.value);
        } else {
            qunsetenv(saved.name.constData());
        }
    }
    pointSettingsAtConfigHome();
}

QString TempHome::homePath() const {
    return QDir(dir_.path()).filePath(QStringLiteral("home"));
}

}  // namespace qd::test
