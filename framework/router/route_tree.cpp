#include "framework/router/route_tree.h"

#include <stdexcept>

namespace qd::framework {

namespace {

QString locationOf(const QStringList& segments, int count) {
    return QLatin1Char('/') + segments.mid(0, count).join(QLatin1Char('/'));
}

}  // namespace

RouteTree::RouteTree(const std::vector<Route>& routes) {
    compile(routes, QString(), roots_);
    // Names are looked up over the whole tree.
    std::vector<const Node*> pending;
    for (const Node& node : roots_) {
        pending.push_back(&node);
    }
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (!node->route->name.isEmpty()) {
            if (pathsByName_.contains(node->route->name)) {
                throw std::logic_error("duplicate route name " + node->route->name.toStdString());
            }
            pathsByName_.insert(node->route->name, node->fullPath);
        }
        for (const Node& child : node->children) {
            pending.push_back(&child);
        }
    }
}

void RouteTree::compile(const std::vector<Route>& routes, const QString& parentPath, std::vector<Node>& out) {
    out.reserve(routes.size());
    for (const Route& route : routes) {
        Node node;
        node.route = &route;
        if (route.isShell()) {
            node.fullPath = parentPath;
        } else {
            node.pattern = RoutePattern(route.path);
            node.fullPath = RoutePattern::join(parentPath, route.path);
        }
        compile(route.children, node.fullPath, node.children);
        out.push_back(std::move(node));
    }
}

bool RouteTree::matchIn(const std::vector<Node>& nodes, const QStringList& segments, int offset,
                        std::vector<Step>& steps, QHash<QString, QString>& parameters) {
    for (const Node& node : nodes) {
        if (node.route->isShell()) {
            steps.push_back({&node, locationOf(segments, offset)});
            if (matchIn(node.children, segments, offset, steps, parameters)) {
                return true;
            }
            steps.pop_back();
            continue;
        }
        QHash<QString, QString> own;
        const int consumed = node.pattern.matchAt(segments, offset, own);
        if (consumed < 0) {
            continue;
        }
        const int end = offset + consumed;
        steps.push_back({&node, locationOf(segments, end)});
        if (end == segments.size() && node.route->builder) {
            parameters.insert(own);
            return true;
        }
        if (matchIn(node.children, segments, end, steps, parameters)) {
            parameters.insert(own);
            return true;
        }
        steps.pop_back();
    }
    return false;
}

std::optional<RouteTree::Match> RouteTree::match(const QStringList& segments) const {
    Match result;
    if (!matchIn(roots_, segments, 0, result.steps, result.pathParameters)) {
        return std::nullopt;
    }
    return result;
}

std::optional<QString> RouteTree::pathOfName(const QString& name) const {
    const auto it = pathsByName_.constFind(name);
    return it == pathsByName_.cend() ? std::nullopt : std::optional<QString>(*it);
}

}  // namespace qd::framework
