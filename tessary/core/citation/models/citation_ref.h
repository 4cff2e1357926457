#pragma once

#include "framework/core/json.h"

#include <QString>

#include <optional>

namespace qd::tessary {

// Lines start..end (1-based, as written) of a cited file.
struct LineRange {
    qint64 start = 0;
    qint64 end = 0;

    // "L12" or "L12-30"; none when a number is missing or out of range.
    static std::optional<LineRange> parse(const QString& text);
    // "第 7 行" or "第 7-9 行"
    QString displayText() const;
    // "L7" or "L7-9"
    QString toString() const;
    framework::Json toJson() const;
    bool operator==(const LineRange&) const = default;
};

// One numbered source of a text: the file, optionally its lines, and a short excerpt.
struct CitationRef {
    qint64 index = 0;
    QString sourcePath;
    std::optional<LineRange> lineRange;
    QString excerpt;

    // The last segment of the path after "/".
    QString fileName() const;
    framework::Json toJson() const;
    bool operator==(const CitationRef&) const = default;
};

}  // namespace qd::tessary
