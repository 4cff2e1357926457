#include "framework/router/route_state.h"

#include "framework/router/route_error.h"

#include <QRegularExpression>

namespace qd::framework {

qint64 RouteState::intParameter(const QString& name) const {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = textParameter(name);
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!decimal.match(text).hasMatch() || !ok) {
        throw RouteError(
            QStringLiteral("The path parameter \"%1\" of %2 must be a decimal integer, not \"%3\"")
                .arg(name, location, text));
    }
    return value;
}

QString RouteState::textParameter(const QString& name) const {
    const auto it = pathParameters.constFind(name);
    if (it == pathParameters.cend()) {
        throw RouteError(QStringLiteral("The route %1 has no path parameter \"%2\"").arg(fullPath, name));
    }
    return *it;
}

std::optional<QString> RouteState::query(const QString& name) const {
    const auto it = queryParameters.constFind(name);
    return it == queryParameters.cend() ? std::nullopt : std::optional<QString>(*it);
}

}  // namespace qd::framework
