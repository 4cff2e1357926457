#include "framework/core/text_checks.h"

#include <QRegularExpression>

namespace qd::framework {

namespace {

// \A and \z: PCRE's $ would also match before a final line break.
bool matchesWhole(const QRegularExpression& expression, const QString& text) {
    return expression.match(text).hasMatch();
}

QRegularExpression buildEmailExpression() {
    // Letters beyond ASCII that addresses may hold: the BMP outside surrogates and specials.
    const QString u = QStringLiteral("\\x{00A0}-\\x{D7FF}\\x{F900}-\\x{FDCF}\\x{FDF0}-\\x{FFEF}");
    const QString atom = QStringLiteral("[a-z\\d!#$%&'*+\\-/=?^_`{|}~%1]+").arg(u);
    const QString dotAtom = QStringLiteral("%1(?:\\.%1)*").arg(atom);
    const QString space = QStringLiteral("(?:(?:[ \\t]*\\r\\n)?[ \\t]+)?");
    const QString quoted =
        QStringLiteral(
            "\"(?:%1(?:[\\x01-\\x08\\x0b\\x0c\\x0e-\\x1f\\x7f\\x21\\x23-\\x5b\\x5d-\\x7e%2]"
            "|\\\\[\\x01-\\x09\\x0b\\x0c\\x0d-\\x7f%2]))*%1\"")
            .arg(space, u);
    // The domain is one or more labels, each followed by a dot, then a last label; labels may hold
    // dots themselves. Written that way the pattern nests quantifiers over dots and backtracks
    // exponentially on a near miss ("a@a.a.a. ... .a1"). Any such sequence of labels is exactly a
    // text that starts and ends with a label character, so the domain reads: that text, a dot and
    // the last label; same language, at most quadratic work.
    const QString labels = QStringLiteral("[a-z\\d%1](?:[a-z\\d\\-._~%1]*[a-z\\d%1])?").arg(u);
    const QString lastLabel = QStringLiteral("[a-z%1](?:[a-z\\d\\-._~%1]*[a-z%1])?").arg(u);
    return QRegularExpression(
        QStringLiteral("\\A(?:%1|%2)@%3\\.%4\\z").arg(dotAtom, quoted, labels, lastLabel));
}

}  // namespace

bool isChinese(const QString& text) {
    static const QRegularExpression expression(QStringLiteral("\\A[\\x{4E00}-\\x{9FA5}]+\\z"));
    return matchesWhole(expression, text);
}

bool isEnglish(const QString& text) {
    static const QRegularExpression expression(QStringLiteral("\\A[a-zA-Z]+\\z"));
    return matchesWhole(expression, text);
}

bool isEnAndNum(const QString& text) {
    static const QRegularExpression expression(QStringLiteral("\\A[a-zA-Z0-9]+\\z"));
    return matchesWhole(expression, text);
}

bool isMobile(const QString& text) {
    static const QRegularExpression expression(QStringLiteral("\\A1[3456789][0-9]{9}\\z"));
    return matchesWhole(expression, text);
}

bool isMobileNumber(const QString& text) {
    static const QRegularExpression expression(QStringLiteral("\\A1[0-9]{10}\\z"));
    return matchesWhole(expression, text);
}

bool isPassword(const QString& text) {
    static const QRegularExpression expression(
        QStringLiteral("\\A(?=.*[A-Za-z])(?=.*[0-9])[A-Za-z0-9]{8,}\\z"));
    return matchesWhole(expression, text);
}

bool isNumeric(const QString& text) {
    static const QRegularExpression expression(QStringLiteral("\\A-?[0-9]+\\z"));
    return matchesWhole(expression, text);
}

bool isNumber(const QString& text) {
    static const QRegularExpression expression(
        QStringLiteral("\\A[+-]?(?:NaN|Infinity|(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)\\z"));
    return matchesWhole(expression, text.trimmed());
}

bool isEmail(const QString& text) {
    // No address is longer (RFC 5321); the cap also bounds the matcher's work on hostile input.
    if (text.size() > kMaxEmailLength) {
        return false;
    }
    static const QRegularExpression expression = buildEmailExpression();
    return matchesWhole(expression, text.toLower());
}

}  // namespace qd::framework
