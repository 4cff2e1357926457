#pragma once

#include <QString>

namespace qd::tessary {

// One spelling for host and virtual paths written in any separator style: backslashes become "/",
// runs of "/" collapse (a leading "//" network prefix stays), "." and ".." are applied lexically,
// a leading "~" is the user's home. Stateless; never fails.
class PathNormalizer {
public:
    static PathNormalizer& instance();

    // Virtual paths ("workspace://", "external://", "temp://") keep their scheme and have the rest
    // cleaned; anything else is a host path.
    QString normalize(const QString& path) const;
    QString resolveRelativeComponents(const QString& path) const;
    QString toUnixStyle(const QString& path) const;
    QString normalizeSeparators(const QString& path) const;
    QString expandHomeDirectory(const QString& path) const;
    // normalize of the host join; an absolute second part replaces the first.
    QString join(const QString& base, const QString& path) const;

    // The user's home: the path service's, else HOME, USERPROFILE, HOMEPATH; empty when none.
    static QString homeDirectory();

private:
    PathNormalizer() = default;
};

}  // namespace qd::tessary
