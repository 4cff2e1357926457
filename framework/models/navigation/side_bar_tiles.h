#pragma once

#include <QString>

namespace qd::framework {

// One sidebar entry: the icon glyph, the text shown and the route key. Tapping it goes to "/"
// followed by the key; the account's permitted page keys are compared with the key too.
struct SideBarTiles {
    QString icon;
    QString label;
    QString key;

    bool operator==(const SideBarTiles&) const = default;
};

}  // namespace qd::framework
