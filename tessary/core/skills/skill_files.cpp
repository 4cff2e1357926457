#include "tessary/core/skills/skill_files.h"

#include "framework/core/worker.h"
#include "tessary/core/logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace qd::tessary {

namespace {

// A path as its root ("/", "C:" or "\\server\share") and its normalised segments.
struct SplitPath {
    QString root;
    QStringList segments;
};

SplitPath splitPath(const QString& path, bool windows) {
    SplitPath split;
    QString rest = path;
    if (windows) {
        rest.replace(u'/', u'\\');
        if (rest.startsWith(QLatin1String("\\\\"))) {
            const QStringList parts = rest.mid(2).split(u'\\', Qt::SkipEmptyParts);
            split.root = QStringLiteral("\\\\") + parts.value(0) + u'\\' + parts.value(1);
            rest = parts.mid(2).join(u'\\');
        } else if (rest.size() >= 2 && rest[1] == u':') {
            split.root = rest.left(2).toUpper();
            rest = rest.mid(2);
        } else {
            split.root = QDir::current().absolutePath().left(2).toUpper();
        }
    } else {
        if (!rest.startsWith(u'/')) {
            rest = QDir::current().absolutePath() + u'/' + rest;
        }
        split.root = QStringLiteral("/");
    }
    const QChar separator = windows ? u'\\' : u'/';
    for (const QString& segment : rest.split(separator, Qt::SkipEmptyParts)) {
        if (segment == u".") {
            continue;
        }
        if (segment == u"..") {
            if (!split.segments.isEmpty()) {
                split.segments.removeLast();
            }
            continue;
        }
        split.segments.append(segment);
    }
    return split;
}

}  // namespace

QCoro::Task<QStringList> SkillScanner::scanSkillFiles(QString directory) {
    return framework::runInWorker<QStringList>([directory] { return scanSkillFilesNow(directory); });
}

QStringList SkillScanner::scanSkillFilesNow(const QString& directory) {
    QStringList paths;
    if (!QFileInfo(directory).isDir()) {
        return paths;
    }
    if (!QFileInfo(directory).isReadable()) {
        qCCritical(lcTessary).noquote() << "Failed to scan skill files: " + directory + " cannot be listed";
        return paths;
    }
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isFile() || info.isSymLink() || info.fileName() == u"SKILL.md") {
            continue;
        }
        if (paths.size() >= kMaxFiles) {
            break;
        }
        paths.append(path);
    }
    return paths;
}

QString SkillVirtualPaths::root(const QString& skillId) {
    return QStringLiteral("skill://") + skillId + u'/';
}

bool SkillVirtualPaths::looksLikeWindowsPath(const QString& path) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return drive.match(path).hasMatch() || path.startsWith(QLatin1String("\\\\"));
}

std::optional<QString> SkillVirtualPaths::file(const QString& filePath, const QString& skillDirectory,
                                               const QString& skillId) {
    const bool windows = looksLikeWindowsPath(skillDirectory) || looksLikeWindowsPath(filePath);
    const Qt::CaseSensitivity sensitivity = windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const SplitPath directory = splitPath(skillDirectory, windows);
    const SplitPath file = splitPath(filePath, windows);
    if (directory.root.compare(file.root, sensitivity) != 0 ||
        file.segments.size() < directory.segments.size()) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < directory.segments.size(); ++i) {
        if (directory.segments[i].compare(file.segments[i], sensitivity) != 0) {
            return std::nullopt;
        }
    }
    const QStringList inside = file.segments.mid(directory.segments.size());
    return root(skillId) + inside.join(u'/');
}

}  // namespace qd::tessary
