#include "client/routes/screen_registry.h"

#include "client/routes/placeholder_page.h"

namespace qd::client {

void ScreenRegistry::add(const QString& screen, ScreenFactory factory) {
    factories_.insert(screen, std::move(factory));
}

QWidget* ScreenRegistry::build(const ScreenArgs& args) const {
    const auto it = factories_.constFind(args.screen);
    if (it != factories_.cend() && *it) {
        return (*it)(args);
    }
    return new PlaceholderPage(args);
}

}  // namespace qd::client
