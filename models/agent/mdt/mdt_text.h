#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::models {

// Appends "label" + text for a present field; an empty text still gives its line.
inline void appendLabelled(QStringList& lines, const QString& label, const std::optional<QString>& text) {
    if (text) {
        lines.append(label + *text);
    }
}

}  // namespace qd::models
