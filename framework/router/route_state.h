#pragma once

#include "framework/router/extra_map.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace qd::framework {

// What a route's builder gets: the location navigated to, the parameters taken from its path and
// query, and the extra object passed along with the navigation.
struct RouteState {
    // As navigated, query included ("/resource/praxis-bench?libraryId=3").
    QString location;
    // The part of the path this route matched ("/subject/detail" for the parent page of
    // "/subject/detail/2").
    QString matchedLocation;
    // The route's full pattern ("/subject/detail/:tabIndex").
    QString fullPath;
    // The route's name, empty for unnamed routes.
    QString name;
    QHash<QString, QString> pathParameters;
    // The last value of each query key. Query parameters never take part in matching.
    QHash<QString, QString> queryParameters;
    QVariant extra;

    // The path parameter read as a decimal integer (optional sign, digits only); RouteError when
    // it is missing or not such a number.
    qint64 intParameter(const QString& name) const;
    // The path parameter as text; RouteError when the route has no such parameter.
    QString textParameter(const QString& name) const;
    // The query parameter, nullopt when absent.
    std::optional<QString> query(const QString& name) const;
    ExtraMap extraMap() const { return ExtraMap(extra); }
};

}  // namespace qd::framework
