#include "framework/router/route_pattern.h"

#include <QUrl>

namespace qd::framework {

RoutePattern::RoutePattern(const QString& pattern) : text_(pattern) {
    const QStringList parts = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    segments_.reserve(std::size_t(parts.size()));
    for (const QString& part : parts) {
        if (part.startsWith(QLatin1Char(':')) && part.size() > 1) {
            segments_.push_back({part.mid(1), true});
        } else {
            segments_.push_back({part, false});
        }
    }
}

QStringList RoutePattern::parameterNames() const {
    QStringList names;
    for (const Segment& segment : segments_) {
        if (segment.isParameter) {
            names << segment.text;
        }
    }
    return names;
}

int RoutePattern::matchAt(const QStringList& segments, int offset,
                          QHash<QString, QString>& parameters) const {
    const int count = int(segments_.size());
    if (offset + count > segments.size()) {
        return -1;
    }
    QHash<QString, QString> found;
    for (int i = 0; i < count; ++i) {
        const Segment& segment = segments_[std::size_t(i)];
        const QString& actual = segments.at(offset + i);
        if (segment.isParameter) {
            found.insert(segment.text, actual);
        } else if (segment.text != actual) {
            return -1;
        }
    }
    parameters.insert(found);
    return count;
}

QString RoutePattern::fill(const QHash<QString, QString>& parameters) const {
    QString out;
    for (const Segment& segment : segments_) {
        out += QLatin1Char('/');
        if (segment.isParameter && parameters.contains(segment.text)) {
            out += QString::fromUtf8(QUrl::toPercentEncoding(parameters.value(segment.text)));
        } else if (segment.isParameter) {
            out += QLatin1Char(':') + segment.text;
        } else {
            out += segment.text;
        }
    }
    if (!text_.startsWith(QLatin1Char('/')) && !out.isEmpty()) {
        out.remove(0, 1);
    }
    return out.isEmpty() && text_.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : out;
}

QString RoutePattern::join(const QString& parent, const QString& child) {
    if (child.startsWith(QLatin1Char('/')) || parent.isEmpty()) {
        return child;
    }
    if (parent.endsWith(QLatin1Char('/'))) {
        return parent + child;
    }
    return parent + QLatin1Char('/') + child;
}

QStringList RoutePattern::splitPath(const QString& path) {
    QStringList segments;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        segments << QUrl::fromPercentEncoding(part.toUtf8());
    }
    return segments;
}

}  // namespace qd::framework
