#pragma once

#include "tessary/core/office/office_file_exception.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qd::tessary {

// What an archive may hold before opening it fails; the defaults are the office documents' limits.
struct ArchiveLimits {
    qint64 maxEntries = 10000;
    qint64 maxUncompressedTotal = qint64(512) * 1024 * 1024;
    // Inflated size over stored size, checked for entries of more than 1 MiB.
    qint64 maxCompressionRatio = 250;
};

// An Office Open XML archive held in memory (package archives use it too). Its directory is read when it opens; an entry is
// inflated only when asked for, read against the size the directory gives.
class OfficeArchive {
public:
    // Limits that keep a hostile archive from eating the machine; beyond them opening fails with
    // an OfficeFileException naming the limit.
    static constexpr qint64 kMaxEntries = ArchiveLimits{}.maxEntries;
    static constexpr qint64 kMaxUncompressedTotal = ArchiveLimits{}.maxUncompressedTotal;
    static constexpr qint64 kMaxCompressionRatio = ArchiveLimits{}.maxCompressionRatio;

    struct Entry {
        QString name;
        std::uint64_t index = 0;
        qint64 size = 0;
        qint64 compressedSize = 0;
        bool isDirectory = false;
        // File type and permission bits when the archive was made on a Unix host, else 0.
        quint32 unixMode = 0;
    };

    // Throws OfficeFileException "Failed to extract ZIP archive" (cause: the decoder's error) or
    // the message of the limit crossed.
    explicit OfficeArchive(QByteArray bytes, const ArchiveLimits& limits = ArchiveLimits{});
    ~OfficeArchive();
    OfficeArchive(const OfficeArchive&) = delete;
    OfficeArchive& operator=(const OfficeArchive&) = delete;

    const QList<Entry>& entries() const { return entries_; }
    const Entry* find(const QString& name) const;
    // The inflated bytes of one entry.
    QByteArray read(const Entry& entry) const;
    // The same bytes in pieces of at most `pieceSize`, each passed to `each` as it is inflated, so
    // that a large part is never held whole; `each` returns false to stop early. False when stopped.
    bool readInPieces(const Entry& entry, qsizetype pieceSize,
                      const std::function<bool(QByteArrayView)>& each) const;

private:
    struct Handle;
    QByteArray bytes_;
    std::unique_ptr<Handle> handle_;
    QList<Entry> entries_;
    QHash<QString, qsizetype> firstByName_;
};

// The base of the three readers: the archive and text helpers they share.
class OfficeReader {
public:
    virtual ~OfficeReader() = default;

    static std::unique_ptr<OfficeArchive> extractArchive(QByteArray bytes);
    // Entry names (no directories) beginning with `prefix` and ending in ".xml", in archive order.
    static QStringList listFiles(const OfficeArchive& archive, const QString& prefix);
    static const OfficeArchive::Entry* getFile(const OfficeArchive& archive, const QString& name);
    // The entry as strict UTF-8; none when absent or not UTF-8 (the latter is logged).
    static std::optional<QString> getFileContent(const OfficeArchive& archive, const QString& name);
    // The same check, the bytes kept as UTF-8 for the readers' byte scans of large parts.
    static std::optional<QByteArray> getFileUtf8(const OfficeArchive& archive, const QString& name);
    // The entry's bytes in pieces, under the same check as getFileUtf8; `each` returns false to stop.
    enum class PieceRead { done, stopped, absent };
    static PieceRead readUtf8InPieces(const OfficeArchive& archive, const QString& name, qsizetype pieceSize,
                                      const std::function<bool(QByteArrayView)>& each);
    // Every content of the element `tag`, in order, entities decoded; a plain text search.
    static QStringList extractTagContent(const QString& xml, const QString& tag);
    // The five named and three numeric references the formats use, each decoded once.
    static QString decodeXmlEntities(QString text);

    // The largest document file read.
    static constexpr qint64 kMaxFileSize = qint64(256) * 1024 * 1024;

protected:
    // Runs `parse`; a failure other than OfficeFileException becomes one with `failure` as its
    // message, the path and the failure's text as cause.
    template <typename Parse>
    static auto guarded(const char* failure, const QString& path, Parse&& parse) -> decltype(parse()) {
        try {
            return parse();
        } catch (const OfficeFileException&) {
            throw;
        } catch (const std::exception& error) {
            rethrowAs(failure, path, error);
        }
    }
    [[noreturn]] static void rethrowAs(const char* failure, const QString& path, const std::exception& error);
    // Reads the whole file; OfficeFileException "File not found" when there is none.
    static QByteArray readWholeFile(const QString& path);
};

}  // namespace qd::tessary
