#include "tessary/core/tool/file_walker.h"

#include "framework/core/errors.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/path_boundary.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace qd::tessary {

namespace {

struct Walk {
    FileWalker::Links links;
    const std::function<bool(const QString&)>& visit;
    const PathBoundary* boundary;
    QSet<QPair<quint64, quint64>> entered;
    bool stopped = false;

    bool enter(const struct stat& st) {
        const QPair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
        if (entered.contains(id)) {
            return false;
        }
        entered.insert(id);
        return true;
    }

    bool targetInside(const QByteArray& path) const {
        if (!boundary) {
            return false;
        }
        return boundary->contains(PathBoundary::canonicalPath(QFile::decodeName(path)));
    }

    void run(const QByteArray& dirPath) {
        DIR* dir = opendir(dirPath.constData());
        if (!dir) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            if (links == FileWalker::Links::skip) {
                throw framework::IoError(QStringLiteral("Cannot list folder: ") + reason,
                                         QFile::decodeName(dirPath));
            }
            qCWarning(lcTessary).noquote()
                << "Cannot list folder " + QFile::decodeName(dirPath) + ": " + reason;
            return;
        }
        const QByteArray prefix = dirPath.endsWith('/') ? dirPath : dirPath + '/';
        while (!stopped) {
            errno = 0;
            const dirent* entry = readdir(dir);
            if (!entry) {
                break;
            }
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) {
                continue;
            }
            const QByteArray path = prefix + name;
            unsigned char type = entry->d_type;
            struct stat st;
            if (type == DT_UNKNOWN) {
                if (lstat(path.constData(), &st) != 0) {
                    continue;
                }
                type = S_ISDIR(st.st_mode)   ? DT_DIR
                       : S_ISREG(st.st_mode) ? DT_REG
                       : S_ISLNK(st.st_mode) ? DT_LNK
                                             : 0;
            }
            if (type == DT_REG) {
                stopped = !visit(QFile::decodeName(path));
            } else if (type == DT_DIR) {
                if (links == FileWalker::Links::followInside) {
                    if (stat(path.constData(), &st) != 0 || !enter(st)) {
                        continue;
                    }
                }
                run(path);
            } else if (type == DT_LNK && links == FileWalker::Links::followInside) {
                if (stat(path.constData(), &st) != 0 || !targetInside(path)) {
                    continue;
                }
                if (S_ISDIR(st.st_mode)) {
                    if (enter(st)) {
                        run(path);
                    }
                } else if (S_ISREG(st.st_mode)) {
                    stopped = !visit(QFile::decodeName(path));
                }
            }
        }
        closedir(dir);
    }
};

}  // namespace

void FileWalker::walk(const QString& root, Links links, const std::function<bool(const QString&)>& visit,
                      const PathBoundary* boundary) {
    const QByteArray rootPath = QFile::encodeName(root);
    struct stat st;
    if (stat(rootPath.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return;
    }
    Walk walk{links, visit, boundary, {}};
    walk.enter(st);
    walk.run(rootPath);
}

QString FileWalker::relativePath(const QString& path, const QString& root) {
    const QString prefix = root.endsWith(u'/') || root.endsWith(u'\\') ? root : root + u'/';
    QString relative = path.startsWith(prefix) ? path.mid(prefix.size()) : path;
    return relative.replace(u'\\', u'/');
}

}  // namespace qd::tessary
