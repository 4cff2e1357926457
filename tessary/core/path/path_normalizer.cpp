#include "tessary/core/path/path_normalizer.h"

#include "tessary/core/path/unified_path_service.h"

#include <QStringList>

namespace qd::tessary {

namespace {

const QString kVirtualPrefixes[] = {QStringLiteral("workspace://"), QStringLiteral("external://"),
                                    QStringLiteral("temp://")};

QString collapseSlashes(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'/' && out.endsWith(u'/')) {
            continue;
        }
        out.append(c);
    }
    return out;
}

}  // namespace

PathNormalizer& PathNormalizer::instance() {
    static PathNormalizer normalizer;
    return normalizer;
}

QString PathNormalizer::homeDirectory() {
    if (std::optional<QString> home = UnifiedPathService::instance().homeDirectory()) {
        return *home;
    }
    for (const char* name : {"HOME", "USERPROFILE", "HOMEPATH"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

QString PathNormalizer::normalize(const QString& path) const {
    if (path.isEmpty()) {
        return path;
    }
    for (const QString& prefix : kVirtualPrefixes) {
        if (path.startsWith(prefix)) {
            return prefix + resolveRelativeComponents(toUnixStyle(path.mid(prefix.size())));
        }
    }
    return resolveRelativeComponents(normalizeSeparators(expandHomeDirectory(path)));
}

QString PathNormalizer::toUnixStyle(const QString& path) const {
    QString text = path;
    text.replace(u'\\', u'/');
    return collapseSlashes(text);
}

QString PathNormalizer::normalizeSeparators(const QString& path) const {
    QString text = path;
    text.replace(u'\\', u'/');
    if (text.startsWith(QStringLiteral("//"))) {
        return QStringLiteral("//") + collapseSlashes(text.mid(2));
    }
    return collapseSlashes(text);
}

QString PathNormalizer::expandHomeDirectory(const QString& path) const {
    if (path == u"~") {
        return homeDirectory();
    }
    if (path.startsWith(QStringLiteral("~/"))) {
        return join(homeDirectory(), path.mid(2));
    }
    return path;
}

QString PathNormalizer::resolveRelativeComponents(const QString& path) const {
    if (path.isEmpty()) {
        return path;
    }
    const bool absolute = path.startsWith(u'/') || path.startsWith(u'\\');
    const bool network = path.startsWith(QStringLiteral("\\\\")) || path.startsWith(QStringLiteral("//"));
    QStringList stack;
    for (const QString& part : toUnixStyle(path).split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".") {
            continue;
        }
        if (part == u"..") {
            if (!stack.isEmpty() && stack.last() != u"..") {
                stack.removeLast();
            } else if (!absolute) {
                stack.append(part);
            }
            continue;
        }
        stack.append(part);
    }
    QString joinedParts = stack.join(u'/');
    if (absolute) {
        joinedParts.prepend(network ? QStringLiteral("//") : QStringLiteral("/"));
    }
    return normalizeSeparators(joinedParts);
}

QString PathNormalizer::join(const QString& base, const QString& path) const {
    if (path.startsWith(u'/') || base.isEmpty()) {
        return normalize(path);
    }
    if (path.isEmpty()) {
        return normalize(base);
    }
    return normalize(base + u'/' + path);
}

}  // namespace qd::tessary
