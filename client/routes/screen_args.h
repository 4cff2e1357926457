#pragma once

#include "framework/router/route_state.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace qd::client {

// What a route hands to its screen: the screen's class name, its arguments as the route read them
// from the path, the query and the extra object, and the actions the route gives it.
struct ScreenArgs {
    using Action = std::function<void(const QVariant&)>;

    QString screen;
    QVariantMap values;
    QHash<QString, Action> actions;
    framework::RouteState route;

    // Runs the named action; nothing when the route gave none.
    void run(const QString& action, const QVariant& argument = QVariant()) const {
        if (const auto it = actions.constFind(action); it != actions.cend() && *it) {
            (*it)(argument);
        }
    }
};

// Builds a screen's widget from its arguments.
using ScreenFactory = std::function<QWidget*(const ScreenArgs&)>;

}  // namespace qd::client
