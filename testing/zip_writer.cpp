#include "testing/zip_writer.h"

#include <QFile>

#include <zip.h>

#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace qd::test {

QByteArray zipArchive(const QList<ZipEntry>& entries, bool stored) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        throw std::runtime_error("zip_open_from_source failed");
    }
    zip_source_keep(target);
    for (const ZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        quint32 mode = 0100644;
        if (entry.type == ZipEntry::Type::directory) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
            mode = 040755;
        } else {
            // libzip frees the copy once the archive is written; it takes no buffer for an empty
            // file (a 1-byte copy handed over for one would never be freed).
            zip_source_t* source = nullptr;
            if (entry.data.isEmpty()) {
                source = zip_source_buffer(archive, nullptr, 0, 0);
            } else {
                void* copy = std::malloc(size_t(entry.data.size()));
                std::memcpy(copy, entry.data.constData(), size_t(entry.data.size()));
                source = zip_source_buffer(archive, copy, zip_uint64_t(entry.data.size()), 1);
            }
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (entry.type == ZipEntry::Type::symlink) {
                mode = 0120777;
            } else if (entry.type == ZipEntry::Type::device) {
                mode = 020644;
            }
        }
        if (index < 0) {
            throw std::runtime_error(std::string("zip entry refused: ") + zip_strerror(archive));
        }
        zip_set_file_compression(archive, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(mode) << 16);
    }
    if (zip_close(archive) != 0) {
        throw std::runtime_error("zip_close failed");
    }
    zip_stat_t stat;
    zip_source_stat(target, &stat);
    QByteArray out(qsizetype(stat.size), Qt::Uninitialized);
    zip_source_open(target);
    zip_source_read(target, out.data(), stat.size);
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return out;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

}  // namespace qd::test
