#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// A semantic version: major.minor.patch with an optional pre-release text. Versions order by
// semantic-version precedence: numbers first, a release above its pre-releases, pre-release
// identifiers split at "." with numeric ones compared as numbers (beta.2 < beta.10).
class SemVer {
public:
    SemVer() = default;  // 0.0.0
    SemVer(qint64 major, qint64 minor, qint64 patch, std::optional<QString> preRelease = std::nullopt);

    // Reads "1.2.3", "1.2.3-rc.1", "v1.2.3" and "1.2.3+build.5" (build metadata is dropped). Any
    // other text is read leniently from its first three dot-separated pieces ("1.2" is 1.2.0, a
    // piece that is no whole number counts 0); when the text is no version at all ("latest", "")
    // the result is 0.0.0 marked `isUnparsed()` and the text is logged. Fails with
    // ResourceFormatError only when a number does not fit 64 bits.
    static SemVer parse(QStringView text);
    // None for the empty text or when `parse` fails.
    static std::optional<SemVer> tryParse(QStringView text);

    qint64 major() const noexcept { return major_; }
    qint64 minor() const noexcept { return minor_; }
    qint64 patch() const noexcept { return patch_; }
    std::optional<QString> preRelease() const;
    bool hasPreRelease() const noexcept { return !preRelease_.isEmpty(); }
    // The text it was read from was no version; its numbers are the lenient reading's.
    bool isUnparsed() const noexcept { return unparsed_; }

    // Negative, zero or positive. Zero exactly when the numbers and pre-release texts are equal.
    // Inline: registries and negotiators sort by it.
    int compareTo(const SemVer& other) const {
        if (major_ != other.major_) {
            return major_ < other.major_ ? -1 : 1;
        }
        if (minor_ != other.minor_) {
            return minor_ < other.minor_ ? -1 : 1;
        }
        if (patch_ != other.patch_) {
            return patch_ < other.patch_ ? -1 : 1;
        }
        if (preRelease_.isEmpty() && other.preRelease_.isEmpty()) {
            return 0;
        }
        return comparePreRelease(other);
    }

    bool operator==(const SemVer& other) const { return compareTo(other) == 0; }
    bool operator<(const SemVer& other) const { return compareTo(other) < 0; }
    bool operator>(const SemVer& other) const { return compareTo(other) > 0; }
    bool operator<=(const SemVer& other) const { return compareTo(other) <= 0; }
    bool operator>=(const SemVer& other) const { return compareTo(other) >= 0; }

    // "1.2.3" or "1.2.3-beta.1".
    QString toString() const;

    friend size_t qHash(const SemVer& v, size_t seed = 0) noexcept {
        return qHashMulti(seed, v.major_, v.minor_, v.patch_, v.preRelease_);
    }

private:
    int comparePreRelease(const SemVer& other) const;

    qint64 major_ = 0;
    qint64 minor_ = 0;
    qint64 patch_ = 0;
    QString preRelease_;  // empty when there is none
    bool unparsed_ = false;
};

}  // namespace qd::models
