#pragma once

#include "framework/core/json.h"
#include "tessary/widgets/parts/message_part.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace qd::tessary {

// Whether a local path may be shown and opened: true only for a path that resolves (links
// followed) inside the account's workspace or attachment folders. The default is the process's
// attachment access policy, the same one that decides what the model may read.
using LocalPathAccess = std::function<bool(const QString& canonicalPath)>;
LocalPathAccess defaultLocalPathAccess();

// Everything an attachment card shows, derived once from an attachment record (a loose map in a
// message's metadata). Immutable; made afresh for each build of a card.
class AttachmentViewModel {
public:
    framework::Json metadata = framework::Json::object();
    QString title;
    QString mimeType;
    QString mimeLabel;
    // The Material icon name.
    QString icon;
    // What a card shows, and what a tap opens.
    std::optional<QString> resolvedPath;
    std::optional<QString> openPath;
    std::optional<QString> localPath;
    std::optional<QString> sourcePath;
    std::optional<QString> thumbnailPath;
    bool isRemote = false;
    // A file is at `resolvedPath` and it lies inside the permitted folders.
    bool existsLocally = false;
    // A file is at `resolvedPath` but outside the permitted folders (it is shown as missing).
    bool outsideRoots = false;
    bool isImage = false;
    bool isAvailable = false;
    bool isCompressed = false;
    bool isMissing = false;
    std::optional<QString> statusLabel;
    std::optional<QString> missingDescription;
    std::optional<QString> compressionLabel;
    std::optional<QString> sizeLabel;

    static AttachmentViewModel fromMetadata(const framework::Json& record,
                                            const std::optional<QString>& mimeTypeHint = std::nullopt,
                                            const std::optional<QString>& url = std::nullopt,
                                            const std::optional<QString>& titleHint = std::nullopt,
                                            const LocalPathAccess& access = defaultLocalPathAccess());
    static AttachmentViewModel fromFilePart(const FilePart& part,
                                            const LocalPathAccess& access = defaultLocalPathAccess());

    // The record's own id, time and size win over the given fallbacks.
    FilePart toFilePart(const QDateTime& createdAt, const QString& id, const QString& messageId,
                        std::optional<qint64> size) const;
    // The same with the size label of `size`; none keeps the old label.
    AttachmentViewModel copyWithSize(std::optional<qint64> size) const;

    // "512B", "1.5KB", "1.0MB", "1.0GB"
    static QString formatFileSize(qint64 bytes);
    // The last segment's extension with its dot ("" without one; a leading dot does not count).
    static QString pathExtension(const QString& path);
    static bool isRemoteUrl(const std::optional<QString>& path);
};

// Whether `path` (made canonical, links followed) may be opened under `access`; gives the
// canonical path, or none.
std::optional<QString> permittedLocalFile(const QString& path, const LocalPathAccess& access);

}  // namespace qd::tessary
