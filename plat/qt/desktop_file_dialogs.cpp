#include "plat/qt/desktop_file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace qd::plat {
namespace {

QWidget* dialogParent() {
    return QApplication::activeWindow();
}

std::optional<QString> nonEmpty(const QString& path) {
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

QString startPath(const FileDialogOptions& options) {
    if (options.suggestedName.isEmpty()) {
        return options.initialDirectory;
    }
    return QDir(options.initialDirectory).filePath(options.suggestedName);
}

}  // namespace

QString DesktopFileDialogs::nameFilter(const QList<FileTypeGroup>& groups) {
    QStringList filters;
    for (const auto& group : groups) {
        QStringList patterns;
        for (const auto& extension : group.extensions) {
            patterns.append(QStringLiteral("*.") + extension);
        }
        const QString label = group.label.isEmpty() ? QStringLiteral("Files") : group.label;
        filters.append(patterns.isEmpty() ? label + QStringLiteral(" (*)")
                                          : QStringLiteral("%1 (%2)").arg(label, patterns.join(u' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

QCoro::Task<QStringList> DesktopFileDialogs::pickFiles(FileDialogOptions options, bool allowMultiple) {
    const QString filter = nameFilter(options.typeGroups);
    if (allowMultiple) {
        co_return QFileDialog::getOpenFileNames(dialogParent(), options.title, options.initialDirectory,
                                                filter);
    }
    const QString path =
        QFileDialog::getOpenFileName(dialogParent(), options.title, options.initialDirectory, filter);
    co_return path.isEmpty() ? QStringList{} : QStringList{path};
}

QCoro::Task<std::optional<QString>> DesktopFileDialogs::pickDirectory(FileDialogOptions options) {
    co_return nonEmpty(
        QFileDialog::getExistingDirectory(dialogParent(), options.title, options.initialDirectory));
}

QCoro::Task<std::optional<QString>> DesktopFileDialogs::saveFile(FileDialogOptions options) {
    co_return nonEmpty(QFileDialog::getSaveFileName(dialogParent(), options.title, startPath(options),
                                                    nameFilter(options.typeGroups)));
}

QCoro::Task<std::optional<QString>> DesktopFileDialogs::openFile(FileDialogOptions options) {
    co_return nonEmpty(QFileDialog::getOpenFileName(dialogParent(), options.title, options.initialDirectory,
                                                    nameFilter(options.typeGroups)));
}

QCoro::Task<QStringList> DesktopFileDialogs::openFiles(FileDialogOptions options) {
    co_return QFileDialog::getOpenFileNames(dialogParent(), options.title, options.initialDirectory,
                                            nameFilter(options.typeGroups));
}

QCoro::Task<std::optional<QString>> DesktopFileDialogs::saveLocation(FileDialogOptions options) {
    return saveFile(std::move(options));
}

}  // namespace qd::plat
