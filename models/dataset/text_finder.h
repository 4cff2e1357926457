#pragma once

#include <QString>
#include <QStringView>

namespace qd::models {

// Plain, case-exact substring search for one needle over many texts. Dataset searches run one
// keyword over hundreds of thousands of rows, so the needle is prepared once and the scan
// compares sixteen (with AVX2) or eight UTF-16 units at a time (first and last unit of the
// needle), checking the middle only where both match.
class TextFinder {
public:
    TextFinder() = default;
    explicit TextFinder(QString needle) : needle_(std::move(needle)) {}

    const QString& needle() const noexcept { return needle_; }
    // The empty needle is found in every text, the empty text included.
    bool foundIn(QStringView haystack) const { return indexIn(haystack) >= 0; }
    qsizetype indexIn(QStringView haystack, qsizetype from = 0) const;

private:
    QString needle_;
};

}  // namespace qd::models
