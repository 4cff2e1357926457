#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace qd::framework {

// The path of one route: literal segments and parameters (a segment starting with ':'), each a
// whole segment. A pattern starting with '/' is absolute; a child's pattern is relative to its
// parent ("detail/:tabIndex" under "/subject").
class RoutePattern {
public:
    RoutePattern() = default;
    explicit RoutePattern(const QString& pattern);

    const QString& text() const { return text_; }
    QStringList parameterNames() const;
    int segmentCount() const { return int(segments_.size()); }

    // Matches the pattern against `segments` starting at `offset`; on success adds the parameter
    // values to `parameters` and returns the number of segments consumed, else returns -1 and
    // leaves `parameters` alone. A parameter matches any one non-empty segment.
    int matchAt(const QStringList& segments, int offset, QHash<QString, QString>& parameters) const;

    // The pattern with its parameters filled in (percent-encoded); a missing parameter is kept
    // as ":name".
    QString fill(const QHash<QString, QString>& parameters) const;

    // "/subject" + "detail/:tabIndex" → "/subject/detail/:tabIndex"; an absolute child stands
    // on its own.
    static QString join(const QString& parent, const QString& child);
    // The decoded, non-empty segments of a location's path ("/a//b/" → ["a", "b"]).
    static QStringList splitPath(const QString& path);

private:
    struct Segment {
        QString text;
        bool isParameter = false;
    };

    QString text_;
    std::vector<Segment> segments_;
};

}  // namespace qd::framework
