#include "tessary/core/tool/vfs_path_rewriter.h"

#include "tessary/core/tool/vfs_context.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace qd::tessary::vfs_path_rewriter {

QString toVirtual(const QString& text, const VFSContext& vfs) {
    if (text.isEmpty()) {
        return text;
    }
    QStringList roots{vfs.workspaceRoot()};
    for (const ExternalDirectory& dir : vfs.getExternalDirs()) {
        roots.append(dir.hostPath);
    }
    for (const SkillDirectory& dir : vfs.getSkillDirs()) {
        roots.append(dir.hostPath);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString out = text;
    for (const QString& root : roots) {
        if (root.isEmpty() || root == u"/" || !out.contains(root)) {
            continue;
        }
        const std::optional<QString> virtualRoot = vfs.toVirtualPath(root);
        if (!virtualRoot) {
            continue;
        }
        QString withSlash = *virtualRoot;
        if (!withSlash.endsWith(u'/')) {
            withSlash += u'/';
        }
        out.replace(root + u'/', withSlash);
        out.replace(root, *virtualRoot);
    }
    return out;
}

bool containsPhysicalPaths(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"((/Users/[^/]+/)|(/home/[^/]+/)|(C:\\Users\\)|(D:\\))"));
    return pattern.match(text).hasMatch();
}

}  // namespace qd::tessary::vfs_path_rewriter
