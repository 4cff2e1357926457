#include "models/resource/sem_ver.h"

#include "models/resource/resource_format_error.h"
#include "models/resource/resource_logging.h"

#include <limits>

namespace qd::models {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isIdentifierChar(QChar c) {
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.' || c == u'-';
}

// Decimal digits only, at least one; nullopt on overflow.
std::optional<qint64> digitsValue(QStringView digits) {
    qint64 value = 0;
    for (QChar c : digits) {
        const int d = c.unicode() - u'0';
        if (value > (std::numeric_limits<qint64>::max() - d) / 10) {
            return std::nullopt;
        }
        value = value * 10 + d;
    }
    return value;
}

qsizetype digitRun(QStringView text, qsizetype from) {
    qsizetype end = from;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
    }
    return end;
}

// A whole number with surrounding blanks and an optional sign; nullopt otherwise or on overflow.
std::optional<qint64> wholeNumber(QStringView piece) {
    piece = piece.trimmed();
    bool negative = false;
    if (!piece.isEmpty() && (piece[0] == u'+' || piece[0] == u'-')) {
        negative = piece[0] == u'-';
        piece = piece.mid(1);
    }
    if (piece.isEmpty() || digitRun(piece, 0) != piece.size()) {
        return std::nullopt;
    }
    const auto value = digitsValue(piece);
    if (!value) {
        return std::nullopt;
    }
    return negative ? -*value : *value;
}

[[noreturn]] void failRange(QStringView text) {
    throw ResourceFormatError(QStringLiteral("Version number out of range: ") + text.toString());
}

struct Strict {
    qint64 numbers[3] = {0, 0, 0};
    QStringView preRelease;
};

// N.N.N, then optionally "-" and a pre-release, then optionally "+" and build metadata.
std::optional<Strict> readStrict(QStringView text) {
    Strict out;
    qsizetype at = 0;
    for (int i = 0; i < 3; ++i) {
        const qsizetype end = digitRun(text, at);
        if (end == at) {
            return std::nullopt;
        }
        const auto value = digitsValue(text.sliced(at, end - at));
        if (!value) {
            failRange(text);
        }
        out.numbers[i] = *value;
        at = end;
        if (i < 2) {
            if (at >= text.size() || text[at] != u'.') {
                return std::nullopt;
            }
            ++at;
        }
    }
    auto identifiers = [&](qsizetype from) {
        qsizetype end = from;
        while (end < text.size() && isIdentifierChar(text[end])) {
            ++end;
        }
        return end;
    };
    if (at < text.size() && text[at] == u'-') {
        const qsizetype end = identifiers(at + 1);
        if (end == at + 1) {
            return std::nullopt;
        }
        out.preRelease = text.sliced(at + 1, end - at - 1);
        at = end;
    }
    if (at < text.size() && text[at] == u'+') {
        const qsizetype end = identifiers(at + 1);
        if (end == at + 1) {
            return std::nullopt;
        }
        at = end;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    return out;
}

bool isNumericIdentifier(QStringView id) {
    return !id.isEmpty() && digitRun(id, 0) == id.size();
}

int sign(qsizetype v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

int compareNumericIdentifiers(QStringView a, QStringView b) {
    QStringView ta = a;
    QStringView tb = b;
    while (ta.size() > 1 && ta[0] == u'0') {
        ta = ta.mid(1);
    }
    while (tb.size() > 1 && tb[0] == u'0') {
        tb = tb.mid(1);
    }
    if (ta.size() != tb.size()) {
        return sign(ta.size() - tb.size());
    }
    if (const int c = ta.compare(tb); c != 0) {
        return sign(c);
    }
    // Equal numbers written differently ("01", "1") still differ, so equality stays that of the text.
    return sign(a.compare(b));
}

int comparePreReleases(QStringView a, QStringView b) {
    qsizetype ia = 0;
    qsizetype ib = 0;
    while (true) {
        const bool endA = ia > a.size();
        const bool endB = ib > b.size();
        if (endA || endB) {
            return endA == endB ? 0 : (endA ? -1 : 1);
        }
        qsizetype ea = a.indexOf(u'.', ia);
        qsizetype eb = b.indexOf(u'.', ib);
        if (ea < 0) {
            ea = a.size();
        }
        if (eb < 0) {
            eb = b.size();
        }
        const QStringView ida = a.sliced(ia, ea - ia);
        const QStringView idb = b.sliced(ib, eb - ib);
        const bool numA = isNumericIdentifier(ida);
        const bool numB = isNumericIdentifier(idb);
        int c = 0;
        if (numA && numB) {
            c = compareNumericIdentifiers(ida, idb);
        } else if (numA != numB) {
            c = numA ? -1 : 1;  // numeric identifiers rank below alphanumeric ones
        } else {
            c = sign(ida.compare(idb));
        }
        if (c != 0) {
            return c;
        }
        ia = ea + 1;
        ib = eb + 1;
    }
}

}  // namespace

SemVer::SemVer(qint64 major, qint64 minor, qint64 patch, std::optional<QString> preRelease)
    : major_(major), minor_(minor), patch_(patch), preRelease_(preRelease.value_or(QString())) {}

SemVer SemVer::parse(QStringView text) {
    QStringView core = text.trimmed();
    if (core.size() > 1 && (core[0] == u'v' || core[0] == u'V') && isDigit(core[1])) {
        core = core.mid(1);
    }
    if (const auto strict = readStrict(core)) {
        SemVer v(strict->numbers[0], strict->numbers[1], strict->numbers[2]);
        v.preRelease_ = strict->preRelease.toString();
        return v;
    }
    // Lenient reading of what callers have always got from loose texts: the first three pieces.
    SemVer v;
    qint64* const numbers[3] = {&v.major_, &v.minor_, &v.patch_};
    bool allWhole = true;
    qsizetype from = 0;
    for (int i = 0; from <= core.size(); ++i) {
        qsizetype end = core.indexOf(u'.', from);
        if (end < 0) {
            end = core.size();
        }
        const auto number = wholeNumber(core.sliced(from, end - from));
        allWhole = allWhole && number.has_value();
        if (i < 3 && number) {
            *numbers[i] = *number;
        }
        from = end + 1;
    }
    if (!allWhole) {
        v.unparsed_ = true;
        qCInfo(lcResource).noquote() << "Not a version, read as" << v.toString() << ":"
                                     << text.left(64).toString();
    }
    return v;
}

std::optional<SemVer> SemVer::tryParse(QStringView text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    try {
        return parse(text);
    } catch (const ResourceFormatError&) {
        return std::nullopt;
    }
}

std::optional<QString> SemVer::preRelease() const {
    if (preRelease_.isEmpty()) {
        return std::nullopt;
    }
    return preRelease_;
}

int SemVer::comparePreRelease(const SemVer& other) const {
    const bool pre = !preRelease_.isEmpty();
    const bool otherPre = !other.preRelease_.isEmpty();
    if (pre != otherPre) {
        return pre ? -1 : 1;  // a release ranks above its pre-releases
    }
    return comparePreReleases(preRelease_, other.preRelease_);
}

QString SemVer::toString() const {
    QString text = QString::number(major_) + u'.' + QString::number(minor_) + u'.' + QString::number(patch_);
    if (!preRelease_.isEmpty()) {
        text += u'-' + preRelease_;
    }
    return text;
}

}  // namespace qd::models
