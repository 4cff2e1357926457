#pragma once

#include "plat/services/file_dialogs.h"

namespace qd::plat {

// File picker and file selector over Qt's file dialogs (the desktop's own dialog where available).
class DesktopFileDialogs final : public FilePicker, public FileSelector {
public:
    QCoro::Task<QStringList> pickFiles(FileDialogOptions options, bool allowMultiple) override;
    QCoro::Task<std::optional<QString>> pickDirectory(FileDialogOptions options) override;
    QCoro::Task<std::optional<QString>> saveFile(FileDialogOptions options) override;

    QCoro::Task<std::optional<QString>> openFile(FileDialogOptions options) override;
    QCoro::Task<QStringList> openFiles(FileDialogOptions options) override;
    QCoro::Task<std::optional<QString>> saveLocation(FileDialogOptions options) override;

    // "Images (*.png *.jpg);;Documents (*.pdf)"; empty when no groups are given.
    static QString nameFilter(const QList<FileTypeGroup>& groups);
};

}  // namespace qd::plat
