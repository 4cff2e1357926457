#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// Follow-up phase codes: a decimal count and a unit, W (7 days), M (28 days) or Y (364 days),
// counted from a subject's enrolment ("0W" is the enrolment day). A group keeps its codes as one
// comma-joined text.
class ResearchPhases {
public:
    ResearchPhases() = delete;

    // The trimmed code is digits followed by W, M or Y (upper case only).
    static bool isValid(const QString& code);
    // Days after enrolment; 0 for an invalid code or a count beyond 64 bits.
    static qint64 offsetDays(const QString& code);
    // Start of the phase for a subject enrolled at `baseTime` (both in ms since the epoch).
    static qint64 phaseStartTime(const QString& code, qint64 baseTime);
    // The valid codes of a group's text, upper-cased, without repeats, ordered by their day
    // offsets (equal offsets keep their order); ["0W"] when none is left.
    static QStringList parse(const std::optional<QString>& text);
};

}  // namespace qd::models
