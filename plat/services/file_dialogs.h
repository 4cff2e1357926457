#pragma once

#include "plat/platform_service.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::plat {

struct FileTypeGroup {
    QString label;           // "Images"
    QStringList extensions;  // without dots: "png", "jpg"
};

struct FileDialogOptions {
    QString title;
    QString initialDirectory;
    QString suggestedName;  // save dialogs only
    QList<FileTypeGroup> typeGroups;
};

// Open files and folders (the file picker plug-in).
class FilePicker : public PlatformService {
public:
    virtual QCoro::Task<QStringList> pickFiles(FileDialogOptions options, bool allowMultiple) = 0;
    virtual QCoro::Task<std::optional<QString>> pickDirectory(FileDialogOptions options) = 0;
    virtual QCoro::Task<std::optional<QString>> saveFile(FileDialogOptions options) = 0;
};

// The open panel that choosing an image file goes through (the file selector plug-in).
class FileSelector : public PlatformService {
public:
    virtual QCoro::Task<std::optional<QString>> openFile(FileDialogOptions options) = 0;
    virtual QCoro::Task<QStringList> openFiles(FileDialogOptions options) = 0;
    virtual QCoro::Task<std::optional<QString>> saveLocation(FileDialogOptions options) = 0;
};

}  // namespace qd::plat
