#include "tessary/services/package_swap.h"

#include "framework/core/errors.h"
#include "tessary/services/package_files.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace qd::tessary {

namespace {

PackageRename& renameFunction() {
    static PackageRename rename;
    return rename;
}

}  // namespace

void setPackageRename(PackageRename rename) {
    renameFunction() = std::move(rename);
}

bool renamePackagePath(const QString& from, const QString& to) {
    if (renameFunction()) {
        return renameFunction()(from, to);
    }
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void swapIntoPlace(const QString& staging, const QString& target, const QString& backupPrefix) {
    using package_files::pathExists;
    using package_files::removePath;
    QString backupDir;
    QString backup;
    try {
        if (pathExists(target)) {
            backupDir = package_files::createUniqueDir(QFileInfo(target).absolutePath(), backupPrefix);
            backup = backupDir + u'/' + QFileInfo(target).fileName();
            if (!renamePackagePath(target, backup)) {
                throw framework::IoError(QStringLiteral("Cannot move ") + target + QStringLiteral(" aside"),
                                         QString());
            }
        }
        if (!renamePackagePath(staging, target)) {
            throw framework::IoError(QStringLiteral("Cannot move ") + staging + QStringLiteral(" into place"),
                                     QString());
        }
    } catch (const std::exception& error) {
        if (!backup.isEmpty() && pathExists(backup)) {
            if (pathExists(target)) {
                removePath(target);
            }
            renamePackagePath(backup, target);
        }
        if (!backupDir.isEmpty()) {
            removePath(backupDir);
        }
        throw framework::Error(QString::fromUtf8(error.what()));
    }
    if (!backupDir.isEmpty()) {
        removePath(backupDir);
    }
}

}  // namespace qd::tessary
