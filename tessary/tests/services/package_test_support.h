#pragma once

#include "testing/zip_writer.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

// Small package fixtures of the installer tests.

namespace qd::tessary::package_test {

inline QByteArray skillDocument(const QString& name,
                                const QString& description = QStringLiteral("随访小结")) {
    return QStringLiteral("---\nname: %1\ndescription: %2\n---\n\n# %1\n\nSummarise the follow-up.\n")
        .arg(name, description)
        .toUtf8();
}

inline QByteArray pluginDocument(const QString& name, const QString& version = QStringLiteral("1.0.0")) {
    return QStringLiteral(R"({"name":"%1","version":"%2","description":"量表计分"})")
        .arg(name, version)
        .toUtf8();
}

inline QByteArray scenarioDocument(const QString& id, const QString& version) {
    return QStringLiteral(
               "---\nscenarioId: %1\nname: 随访\nversion: %2\ndescription: 随访场景\n---\n\n正文\n")
        .arg(id, version)
        .toUtf8();
}

inline QString sha256Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Every path below `root` (files, folders and links), relative, sorted.
inline QStringList treeOf(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        out << QDir(root).relativeFilePath(it.next());
    }
    out.sort();
    return out;
}

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace qd::tessary::package_test
