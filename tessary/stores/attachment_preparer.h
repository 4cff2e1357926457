#pragma once

#include "framework/core/json.h"
#include "tessary/core/provider/models/message.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qd::tessary {

// Which local files an attachment may be read from. A path restored with an old session or
// written into message metadata by anyone must not reach arbitrary files of the user: the file's
// canonical path has to lie under the account data root, the agent workspace or a registered
// external folder, or the user picked the file in this run. UI thread only.
class AttachmentAccessPolicy {
public:
    using RootsProvider = std::function<QStringList()>;

    // The process's policy: roots from the path service and the path resolver.
    static AttachmentAccessPolicy& instance();

    AttachmentAccessPolicy();
    explicit AttachmentAccessPolicy(RootsProvider roots);

    // The attaching view calls this for a file the user chose.
    void allowPickedFile(const QString& path);
    bool mayRead(const QString& path) const;
    // For a path already resolved with QFileInfo::canonicalFilePath.
    bool mayReadCanonical(const QString& canonical) const;

private:
    RootsProvider roots_;
    QSet<QString> picked_;
};

// Turns one attachment map of a user message into the content item the provider gets: an image
// inline, a readable document as summary and excerpt, anything else a short Chinese notice.
// A document's provider text is cached by canonical path, size and modification time, so a history
// built again on every iteration does not extract the same files again.
class AttachmentPreparer {
public:
    // Images larger than this are described instead of sent.
    static constexpr qint64 kMaxImageBytes = qint64(20) * 1024 * 1024;
    // Text and PDF files are read up to this many bytes.
    static constexpr qint64 kMaxDocumentBytes = qint64(64) * 1024 * 1024;
    static constexpr qsizetype kExcerptLimit = 14000;

    explicit AttachmentPreparer(const AttachmentAccessPolicy& policy = AttachmentAccessPolicy::instance());

    // Throws framework::Error only when an image file that exists cannot be read.
    ContentPart prepare(const framework::Json& attachment);

    static bool isImagePath(const QString& path);
    static bool isTextLikePath(const QString& path);
    static bool isTextLikeMime(const QString& mediaType);
    static bool isKnownUnsupportedDocument(const QString& mediaType, const QString& path);
    static QString normalizeImageMime(const QString& mediaType, const QString& path);
    static QString stripRtfControls(const QString& text);
    static QString normalizeExtractedText(QString text);
    static QString summarizeDocumentText(const QString& text);
    static QString buildDocumentExcerpt(const QString& text);
    static QString buildAttachmentTextForProvider(const QString& name, const QString& path, const QString& mediaType,
                                                  const QString& text);
    // The text lines of a PDF in reading order, trimmed and joined; none when it has no text.
    static std::optional<QString> readPdfText(const QByteArray& bytes);

    // Extractions done since construction (cache misses).
    int extractions() const { return extractions_; }

private:
    struct CachedText {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        QString text;
    };
    // A file's size and modification time, in nanoseconds: what tells a changed document.
    struct FileStamp {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    // A document prepared lately, by the path, name and type it came with. While that path still
    // leads to the same file (device and inode), unchanged, and the policy still allows the path it
    // resolved to, its text is given again without resolving the path anew: that costs a system
    // call per path component, for every document, on every history build.
    struct KnownDocument {
        quint64 device = 0;
        quint64 inode = 0;
        FileStamp stamp;
        QString canonical;
        QString text;
    };
    // The provider text of a document, from the cache when the file is unchanged.
    QString readDocument(const QString& name, const QString& path, const QString& mediaType, const FileStamp& stamp,
                         const QString& canonical);
    QString documentText(const QString& name, const QString& path, const QString& mediaType);
    std::optional<QString> extractDocumentText(const QString& path);

    const AttachmentAccessPolicy& policy_;
    QHash<QString, CachedText> cache_;
    QHash<QString, KnownDocument> known_;
    int extractions_ = 0;
};

}  // namespace qd::tessary
