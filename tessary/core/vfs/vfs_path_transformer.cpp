#include "tessary/core/vfs/vfs_path_transformer.h"

#include "tessary/core/vfs/vfs_context.h"

#include <QRegularExpression>

namespace qd::tessary {

namespace {

// Characters that continue a file or folder name, so a root followed or preceded by one of them is
// part of a longer path.
bool continuesName(QChar c) {
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' || c == u'~' || c == u'+' ||
           c == u'@' || c == u'%';
}

QString replaceRoot(const QString& text, const QString& root, const QString& replacement) {
    if (root.isEmpty() || root == u"/" || !text.contains(root)) {
        return text;
    }
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(root, from);
        if (at < 0) {
            break;
        }
        const qsizetype end = at + root.size();
        const bool startsClean = at == 0 || !(continuesName(text.at(at - 1)) || text.at(at - 1) == u'/');
        const bool endsClean = end == text.size() || text.at(end) == u'/' || !continuesName(text.at(end));
        if (!startsClean || !endsClean) {
            out += QStringView(text).mid(from, at + 1 - from);
            from = at + 1;
            continue;
        }
        out += QStringView(text).mid(from, at - from);
        out += replacement;
        from = end < text.size() && text.at(end) == u'/' ? end + 1 : end;
    }
    out += QStringView(text).mid(from);
    return out;
}

}  // namespace

bool VFSPathTransformer::containsPhysicalPaths(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"((/Users/[^/]+/)|(/home/[^/]+/)|(C:\\Users\\)|(D:\\))"));
    return pattern.match(text).hasMatch();
}

QString VFSPathTransformer::physicalToVirtual(const QString& text) const {
    QString out = replaceRoot(text, vfsContext_.workspaceRoot(), QStringLiteral("workspace://"));
    for (const VfsExternalDirectory& dir : vfsContext_.getExternalDirs()) {
        const QString replacement = QStringLiteral("external://%1/").arg(dir.id);
        out = replaceRoot(out, dir.canonicalPath, replacement);
        if (dir.physicalPath != dir.canonicalPath) {
            out = replaceRoot(out, dir.physicalPath, replacement);
        }
    }
    return out;
}

QString VFSPathTransformer::sanitize(const QString& text) const {
    return containsPhysicalPaths(text) ? physicalToVirtual(text) : text;
}

}  // namespace qd::tessary
