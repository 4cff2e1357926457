#pragma once

#include "client/routes/screen_args.h"

#include <QWidget>

namespace qd::client {

// Stands in for a screen whose area is not built yet: shows the screen's name, the location and
// the arguments the route read, so navigation can be followed and checked.
class PlaceholderPage final : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderPage(ScreenArgs args, QWidget* parent = nullptr);

    const ScreenArgs& args() const { return args_; }
    // "key: value" lines of the arguments in key order.
    static QString describe(const QVariantMap& values);

private:
    ScreenArgs args_;
};

}  // namespace qd::client
