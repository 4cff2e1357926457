#include "tessary/core/office/office_reader.h"

#include "tessary/core/logging.h"
#include "tessary/core/office/office_file_exception.h"
#include "tessary/core/office/zip_functions.h"
#include "plat/qt/app_module.h"

#include <QFile>
#include <QFileInfo>


#include <algorithm>
#include <cstring>

namespace qd::tessary {

namespace {

// libzip's calls, from the module that links it (loaded once, with the first archive).
const ZipFunctions& zipFunctions() {
    static const ZipFunctions* const functions = [] {
        const auto entry = plat::appModuleEntry<ZipFunctionsEntry>(kOfficeZipModule, kOfficeZipEntry, lcTessary,
                                                                   "ZIP archives cannot be read:");
        return entry ? entry() : nullptr;
    }();
    if (!functions) {
        throw OfficeFileException(QStringLiteral("Failed to extract ZIP archive"), std::nullopt,
                                  QStringLiteral("the ZIP module cannot be loaded"));
    }
    return *functions;
}

}  // namespace

struct OfficeArchive::Handle {
    zip_t* archive = nullptr;
    ~Handle() {
        if (archive) {
            zipFunctions().discard(archive);
        }
    }
};

namespace {

QString zipErrorText(zip_error_t* error) {
    return QString::fromUtf8(zipFunctions().errorText(error));
}

[[noreturn]] void failExtract(const QString& cause) {
    throw OfficeFileException(QStringLiteral("Failed to extract ZIP archive"), std::nullopt, cause);
}

// Length of the sequence a UTF-8 lead byte opens; 1 for anything else (judged on its own).
int sequenceLength(uchar lead) {
    return lead >= 0xF0 && lead < 0xF8   ? 4
           : lead >= 0xE0 && lead < 0xF0 ? 3
           : lead >= 0xC0 && lead < 0xE0 ? 2
                                         : 1;
}

// The strict UTF-8 check of a part that arrives in pieces. Each piece is judged up to a sequence
// it cuts off, which is judged whole once the next piece completes it: valid text cut only between
// sequences gives valid pieces, and pieces that are each valid join into valid text, so the verdict
// is the one over the whole part.
class PieceUtf8Check {
public:
    void add(QByteArrayView piece) {
        if (!valid_) {
            return;
        }
        if (carried_ > 0) {
            const qsizetype need = sequenceLength(uchar(carry_[0]));
            const qsizetype take = std::min<qsizetype>(need - carried_, piece.size());
            std::memcpy(carry_ + carried_, piece.data(), size_t(take));
            carried_ += take;
            piece = piece.sliced(take);
            if (carried_ < need) {
                return;
            }
            valid_ = QByteArrayView(carry_, carried_).isValidUtf8();
            carried_ = 0;
        }
        qsizetype cut = piece.size();
        for (qsizetype back = 1; back <= std::min<qsizetype>(3, piece.size()); ++back) {
            const uchar c = uchar(piece[piece.size() - back]);
            if ((c & 0xC0) == 0x80) {
                continue;
            }
            if (sequenceLength(c) > back) {
                cut = piece.size() - back;
            }
            break;
        }
        valid_ = valid_ && piece.first(cut).isValidUtf8();
        carried_ = piece.size() - cut;
        std::memcpy(carry_, piece.data() + cut, size_t(carried_));
    }

    // The verdict once the part has ended.
    bool valid() const { return valid_ && (carried_ == 0 || QByteArrayView(carry_, carried_).isValidUtf8()); }

private:
    char carry_[4] = {};
    qsizetype carried_ = 0;
    bool valid_ = true;
};

}  // namespace

OfficeArchive::OfficeArchive(QByteArray bytes, const ArchiveLimits& limits)
    : bytes_(std::move(bytes)), handle_(std::make_unique<Handle>()) {
    zip_error_t error;
    zipFunctions().errorInit(&error);
    zip_source_t* source = zipFunctions().sourceBufferCreate(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &error);
    if (!source) {
        const QString text = zipErrorText(&error);
        zipFunctions().errorFini(&error);
        failExtract(text);
    }
    handle_->archive = zipFunctions().openFromSource(source, ZIP_RDONLY, &error);
    if (!handle_->archive) {
        zipFunctions().sourceFree(source);
        const QString text = zipErrorText(&error);
        zipFunctions().errorFini(&error);
        failExtract(text);
    }
    zipFunctions().errorFini(&error);
    const zip_int64_t count = zipFunctions().entryCount(handle_->archive, 0);
    if (count > limits.maxEntries) {
        throw OfficeFileException(
            QStringLiteral("Archive has %1 entries; the limit is %2").arg(count).arg(limits.maxEntries));
    }
    qint64 total = 0;
    entries_.reserve(count);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zipFunctions().statInit(&stat);
        if (zipFunctions().statIndex(handle_->archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            failExtract(QString::fromUtf8(zipFunctions().archiveErrorText(handle_->archive)));
        }
        Entry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.index = zip_uint64_t(i);
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? qint64(stat.size) : 0;
        entry.compressedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : 0;
        entry.isDirectory = entry.name.endsWith(u'/');
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zipFunctions().externalAttributes(handle_->archive, zip_uint64_t(i), 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            entry.unixMode = attributes >> 16;
        }
        if (entry.size > limits.maxUncompressedTotal - total) {
            throw OfficeFileException(QStringLiteral("Archive inflates to more than %1 bytes, the limit")
                                          .arg(limits.maxUncompressedTotal));
        }
        total += entry.size;
        if (entry.size > 1024 * 1024 &&
            entry.size > limits.maxCompressionRatio * std::max<qint64>(1, entry.compressedSize)) {
            throw OfficeFileException(QStringLiteral("Archive entry %1 exceeds the compression ratio limit of %2:1")
                                          .arg(entry.name)
                                          .arg(limits.maxCompressionRatio));
        }
        // The first entry of a name wins.
        if (!firstByName_.contains(entry.name)) {
            firstByName_.insert(entry.name, entries_.size());
        }
        entries_.append(std::move(entry));
    }
}

OfficeArchive::~OfficeArchive() = default;

const OfficeArchive::Entry* OfficeArchive::find(const QString& name) const {
    const auto it = firstByName_.constFind(name);
    return it == firstByName_.constEnd() ? nullptr : &entries_[*it];
}

QByteArray OfficeArchive::read(const Entry& entry) const {
    zip_file_t* file = zipFunctions().openIndex(handle_->archive, entry.index, 0);
    if (!file) {
        throw OfficeFileException(QStringLiteral("Cannot open archive entry %1").arg(entry.name), std::nullopt,
                                  QString::fromUtf8(zipFunctions().archiveErrorText(handle_->archive)));
    }
    QByteArray out;
    out.resize(entry.size);
    qint64 filled = 0;
    while (filled < entry.size) {
        const zip_int64_t got = zipFunctions().read(file, out.data() + filled, zip_uint64_t(entry.size - filled));
        if (got < 0) {
            const QString cause = QString::fromUtf8(zipFunctions().fileErrorText(file));
            zipFunctions().close(file);
            throw OfficeFileException(QStringLiteral("Cannot inflate archive entry %1").arg(entry.name), std::nullopt,
                                      cause);
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    zipFunctions().close(file);
    out.truncate(filled);
    return out;
}

bool OfficeArchive::readInPieces(const Entry& entry, qsizetype pieceSize,
                                 const std::function<bool(QByteArrayView)>& each) const {
    zip_file_t* file = zipFunctions().openIndex(handle_->archive, entry.index, 0);
    if (!file) {
        throw OfficeFileException(QStringLiteral("Cannot open archive entry %1").arg(entry.name),
                                  std::nullopt, QString::fromUtf8(zipFunctions().archiveErrorText(handle_->archive)));
    }
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, zipFunctions().close);
    QByteArray piece(std::max<qsizetype>(1, std::min(pieceSize, entry.size)), Qt::Uninitialized);
    // Never more than the directory gives: the archive's limits were checked against it.
    for (qint64 left = entry.size; left > 0;) {
        const zip_int64_t got =
            zipFunctions().read(file, piece.data(), zip_uint64_t(std::min<qint64>(piece.size(), left)));
        if (got < 0) {
            throw OfficeFileException(QStringLiteral("Cannot inflate archive entry %1").arg(entry.name),
                                      std::nullopt, QString::fromUtf8(zipFunctions().fileErrorText(file)));
        }
        if (got == 0) {
            break;
        }
        left -= got;
        if (!each(QByteArrayView(piece.constData(), qsizetype(got)))) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<OfficeArchive> OfficeReader::extractArchive(QByteArray bytes) {
    return std::make_unique<OfficeArchive>(std::move(bytes));
}

QStringList OfficeReader::listFiles(const OfficeArchive& archive, const QString& prefix) {
    QStringList names;
    for (const OfficeArchive::Entry& entry : archive.entries()) {
        if (!entry.isDirectory && entry.name.startsWith(prefix) && entry.name.endsWith(QLatin1String(".xml"))) {
            names.append(entry.name);
        }
    }
    return names;
}

const OfficeArchive::Entry* OfficeReader::getFile(const OfficeArchive& archive, const QString& name) {
    return archive.find(name);
}

std::optional<QByteArray> OfficeReader::getFileUtf8(const OfficeArchive& archive, const QString& name) {
    const OfficeArchive::Entry* entry = getFile(archive, name);
    if (!entry) {
        return std::nullopt;
    }
    QByteArray bytes = archive.read(*entry);
    if (!QByteArrayView(bytes).isValidUtf8()) {
        qCCritical(lcTessary).noquote() << "Failed to decode file content: " + name;
        return std::nullopt;
    }
    return bytes;
}

OfficeReader::PieceRead OfficeReader::readUtf8InPieces(const OfficeArchive& archive, const QString& name,
                                                       qsizetype pieceSize,
                                                       const std::function<bool(QByteArrayView)>& each) {
    const OfficeArchive::Entry* entry = getFile(archive, name);
    if (!entry) {
        return PieceRead::absent;
    }
    PieceUtf8Check check;
    const bool finished = archive.readInPieces(*entry, pieceSize, [&](QByteArrayView piece) {
        check.add(piece);
        return each(piece);
    });
    if (!finished) {
        return PieceRead::stopped;
    }
    if (!check.valid()) {
        qCCritical(lcTessary).noquote() << "Failed to decode file content: " + name;
        return PieceRead::absent;
    }
    return PieceRead::done;
}

std::optional<QString> OfficeReader::getFileContent(const OfficeArchive& archive, const QString& name) {
    std::optional<QByteArray> bytes = getFileUtf8(archive, name);
    if (!bytes) {
        return std::nullopt;
    }
    QByteArrayView text(*bytes);
    if (text.startsWith("\xEF\xBB\xBF")) {
        text = text.sliced(3);  // a byte-order mark is not text
    }
    return QString::fromUtf8(text);
}

QStringList OfficeReader::extractTagContent(const QString& xml, const QString& tag) {
    QStringList contents;
    const QString open = u'<' + tag;
    const QString close = QStringLiteral("</") + tag + u'>';
    qsizetype position = 0;
    while (true) {
        const qsizetype start = xml.indexOf(open, position);
        if (start < 0) {
            break;
        }
        const qsizetype end = xml.indexOf(u'>', start);
        if (end < 0) {
            break;
        }
        const qsizetype closing = xml.indexOf(close, end + 1);
        if (closing < 0) {
            break;
        }
        contents.append(decodeXmlEntities(xml.mid(end + 1, closing - end - 1)));
        position = closing + close.size();
    }
    return contents;
}

QString OfficeReader::decodeXmlEntities(QString text) {
    if (!text.contains(u'&')) {
        return text;
    }
    static const std::pair<QLatin1StringView, QChar> kReferences[] = {
        {QLatin1StringView("&lt;"), u'<'},    {QLatin1StringView("&gt;"), u'>'},
        {QLatin1StringView("&quot;"), u'"'},  {QLatin1StringView("&apos;"), u'\''},
        {QLatin1StringView("&#10;"), u'\n'},  {QLatin1StringView("&#13;"), u'\r'},
        {QLatin1StringView("&#9;"), u'\t'},   {QLatin1StringView("&amp;"), u'&'},
    };
    for (const auto& [reference, character] : kReferences) {
        text.replace(reference, QString(character));
    }
    return text;
}

void OfficeReader::rethrowAs(const char* failure, const QString& path, const std::exception& error) {
    throw OfficeFileException(QString::fromUtf8(failure), path, QString::fromUtf8(error.what()));
}

QByteArray OfficeReader::readWholeFile(const QString& path) {
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        throw OfficeFileException(QStringLiteral("File not found"), path);
    }
    if (info.size() > kMaxFileSize) {
        throw OfficeFileException(QStringLiteral("File is larger than %1 bytes, the limit").arg(kMaxFileSize), path);
    }
    QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize) {
        throw OfficeFileException(QStringLiteral("File is larger than %1 bytes, the limit").arg(kMaxFileSize), path);
    }
    return bytes;
}

}  // namespace qd::tessary
