#include "client/routes/locked_mode_guard.h"

#include <QStringList>

namespace qd::client {

namespace {

// Full route patterns a locked device may show, each with everything below it.
const QStringList kSubjectFacing{
    QStringLiteral("/subject/home"),
    QStringLiteral("/subject/resources"),
    QStringLiteral("/subject/detail"),
    QStringLiteral("/preinquiry"),
};

// Pages outside the shell that show no subject's data. The edition chooser is not among them: the
// lock is kept per edition, so choosing another edition would leave the mode.
const QStringList kAccountPages{
    QStringLiteral("/"),
    QStringLiteral("/login"),
    QStringLiteral("/error"),
};

bool isAtOrBelow(const QString& path, const QString& root) {
    if (root == QLatin1String("/")) {
        return path == root;
    }
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

}  // namespace

bool LockedModeGuard::allows(const framework::RouteState& target) {
    for (const QString& root : kSubjectFacing + kAccountPages) {
        if (isAtOrBelow(target.fullPath, root)) {
            return true;
        }
    }
    return false;
}

framework::Router::Guard LockedModeGuard::make(std::function<bool()> isLocked) {
    return [isLocked = std::move(isLocked)](const framework::RouteState& target) -> std::optional<QString> {
        if (!isLocked() || allows(target)) {
            return std::nullopt;
        }
        return homeLocation();
    };
}

}  // namespace qd::client
