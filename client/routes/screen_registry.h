#pragma once

#include "client/routes/screen_args.h"

#include <QHash>
#include <QString>

namespace qd::client {

// Screen class name → factory. The route table asks it for every page it shows; a screen nobody has
// registered yet shows a PlaceholderPage with its route and arguments. Each area registers its
// screens here when it is wired.
class ScreenRegistry {
public:
    // Replaces an earlier factory of the same screen.
    void add(const QString& screen, ScreenFactory factory);
    bool has(const QString& screen) const { return factories_.contains(screen); }
    QWidget* build(const ScreenArgs& args) const;

private:
    QHash<QString, ScreenFactory> factories_;
};

}  // namespace qd::client
