#include "testing/screenshots.h"

#include "framework/core/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace qd::test {

namespace {

QString buildFolder() {
    const QString configured = qEnvironmentVariable("QD_BUILD_DIR");
    if (!configured.isEmpty()) {
        return configured;
    }
    QDir dir(QCoreApplication::applicationDirPath());
    do {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("CMakeCache.txt")))) {
            return dir.absolutePath();
        }
    } while (dir.cdUp());
    return QDir::tempPath();
}

}  // namespace

QString screenshotFolder() {
    const QString folder = QDir(buildFolder()).filePath(QStringLiteral("screens"));
    if (!QDir().mkpath(folder)) {
        throw framework::IoError(QStringLiteral("cannot create the screenshot folder ") + folder, folder);
    }
    return folder;
}

QString saveScreenshot(QWidget& widget, const QString& name) {
    const QString path = QDir(screenshotFolder()).filePath(name + QStringLiteral(".png"));
    if (!widget.grab().toImage().save(path, "PNG")) {
        throw framework::IoError(QStringLiteral("cannot write the screenshot ") + path, path);
    }
    return path;
}

}  // namespace qd::test
