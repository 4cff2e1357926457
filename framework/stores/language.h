#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// One edition the application offers.
struct Language {
    // Upper case as delivered: "RES", "SCA", "QIZ".
    QString code;
    // Language code of the edition ("zh").
    QString locale;
    // Display name ("中文-科研版").
    QString name;
    // Resource path of the edition chooser's icon; empty when none.
    QString icon{};
    // One line for the edition chooser; empty when none.
    QString description{};
    // Main colour of the edition, 32-bit ARGB.
    std::optional<quint32> color{};

    QString codeLowercase() const { return code.toLower(); }

    bool operator==(const Language&) const = default;
};

}  // namespace qd::framework
