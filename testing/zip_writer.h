#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// ZIP archives made in memory with libzip for the package tests, the stand-in's sample packages
// and the benchmarks: files, folders, and the entries an installer must refuse (links, devices,
// names of any form).

namespace qd::test {

struct ZipEntry {
    enum class Type { file, directory, symlink, device };

    QString name;
    QByteArray data;  // a link's target for symlink entries
    Type type = Type::file;

    static ZipEntry file(QString name, QByteArray data) {
        return {std::move(name), std::move(data), Type::file};
    }
    static ZipEntry directory(QString name) { return {std::move(name), {}, Type::directory}; }
    static ZipEntry symlink(QString name, QByteArray target) {
        return {std::move(name), std::move(target), Type::symlink};
    }
    static ZipEntry device(QString name) { return {std::move(name), {}, Type::device}; }
};

// Deflated unless `stored`. Unix modes are written for every entry.
QByteArray zipArchive(const QList<ZipEntry>& entries, bool stored = false);

// Writes `bytes` to `path`; throws std::runtime_error when it cannot.
void writeBytes(const QString& path, const QByteArray& bytes);

}  // namespace qd::test
