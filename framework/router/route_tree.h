#pragma once

#include "framework/router/route.h"
#include "framework/router/route_pattern.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qd::framework {

// The route list compiled for matching: each node knows its parsed pattern and full path.
class RouteTree {
public:
    struct Node {
        const Route* route = nullptr;
        RoutePattern pattern;
        // Full pattern from the root ("/subject/detail/:tabIndex"); a shell's is its parent's.
        QString fullPath;
        std::vector<Node> children;
    };

    // One route on the way from the top to the matched route.
    struct Step {
        const Node* node = nullptr;
        // The path matched up to and including this route ("/subject/detail").
        QString matchedLocation;
    };

    struct Match {
        // Outermost first; the last step is the matched page route.
        std::vector<Step> steps;
        QHash<QString, QString> pathParameters;
    };

    // Keeps a pointer to `routes`, which must outlive the tree and stay unchanged.
    explicit RouteTree(const std::vector<Route>& routes);

    // Matches a location's decoded path segments: top-level routes in order, then down the
    // children; inside one parent the first child that leads to a full match wins.
    std::optional<Match> match(const QStringList& segments) const;

    // The full pattern of the route with that name, nullopt when no route has it.
    std::optional<QString> pathOfName(const QString& name) const;

private:
    static void compile(const std::vector<Route>& routes, const QString& parentPath, std::vector<Node>& out);
    static bool matchIn(const std::vector<Node>& nodes, const QStringList& segments, int offset,
                        std::vector<Step>& steps, QHash<QString, QString>& parameters);

    std::vector<Node> roots_;
    QHash<QString, QString> pathsByName_;
};

}  // namespace qd::framework
