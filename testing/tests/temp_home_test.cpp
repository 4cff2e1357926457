#include "testing/temp_home.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

namespace qd::test {
namespace {

std::optional<QByteArray> variable(const char* name) {
    return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
}

bool isInside(const QString& path, const QString& root) {
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(root) + u'/');
}

TEST(TempHome, RedirectsStandardPathsAndSettingsThenRestores) {
    const auto homeBefore = variable("HOME");
    const auto dataHomeBefore = variable("XDG_DATA_HOME");
    const QString appDataBefore = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString root;
    {
        TempHome home;
        root = home.path();
        EXPECT_TRUE(QFileInfo(root).isDir());
        EXPECT_EQ(QDir::homePath(), home.homePath());
        for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation,
                                    QStandardPaths::CacheLocation, QStandardPaths::GenericDataLocation,
                                    QStandardPaths::HomeLocation}) {
            SCOPED_TRACE(int(location));
            EXPECT_TRUE(isInside(QStandardPaths::writableLocation(location), root));
        }
        QSettings settings(QStringLiteral("QdTest"), QStringLiteral("temp-home"));
        settings.setValue("key", 1);
        settings.sync();
        EXPECT_EQ(settings.status(), QSettings::NoError);
        EXPECT_TRUE(isInside(settings.fileName(), root));
        EXPECT_TRUE(QFileInfo::exists(settings.fileName()));
    }
    EXPECT_EQ(variable("HOME"), homeBefore);
    EXPECT_EQ(variable("XDG_DATA_HOME"), dataHomeBefore);
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), appDataBefore);
    EXPECT_FALSE(QFileInfo::exists(root));
    QSettings after(QStringLiteral("QdTest"), QStringLiteral("temp-home"));
    EXPECT_FALSE(isInside(after.fileName(), root));
}

}  // namespace
}  // namespace qd::test
