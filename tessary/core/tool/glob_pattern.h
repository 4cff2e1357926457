#pragma once

#include "framework/core/errors.h"

#include <QRegularExpression>
#include <QString>

namespace qd::tessary {

// A glob that is not well formed (an unclosed class, a range written backwards such as [z-a]).
class GlobFormatError : public framework::Error {
public:
    using Error::Error;
};

// Glob matching over whole relative paths with "/" separators, case-sensitive: `*` any run without
// "/", `?` one character but "/", `[...]` a class (`[!...]` negated), `{a,b}` alternatives, `**` any
// run including "/", and a whole `**/` segment zero or more folders.
class GlobPattern {
public:
    // Backslashes in `pattern` count as "/". Throws GlobFormatError.
    explicit GlobPattern(const QString& pattern, bool starCrossesSlash = false);

    bool matches(const QString& relativePath) const;
    const QString& pattern() const { return pattern_; }
    static QString toRegularExpression(const QString& pattern, bool starCrossesSlash = false);

private:
    QString pattern_;
    QRegularExpression regex_;
};

}  // namespace qd::tessary
