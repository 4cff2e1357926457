#include "tessary/core/tool/glob_pattern.h"

namespace qd::tessary {

QString GlobPattern::toRegularExpression(const QString& globText, bool starCrossesSlash) {
    const QString glob = QString(globText).replace(u'\\', u'/');
    const QString star = starCrossesSlash ? QStringLiteral(".*") : QStringLiteral("[^/]*");
    const QString one = starCrossesSlash ? QStringLiteral(".") : QStringLiteral("[^/]");
    QString out;
    int braces = 0;
    for (qsizetype i = 0; i < glob.size(); ++i) {
        const QChar c = glob[i];
        if (c == u'*') {
            if (i + 1 < glob.size() && glob[i + 1] == u'*') {
                const bool segmentStart = i == 0 || glob[i - 1] == u'/';
                if (segmentStart && i + 2 < glob.size() && glob[i + 2] == u'/') {
                    out += QStringLiteral("(?:.*/)?");
                    i += 2;
                } else {
                    out += QStringLiteral(".*");
                    ++i;
                }
            } else {
                out += star;
            }
        } else if (c == u'?') {
            out += one;
        } else if (c == u'[') {
            const qsizetype close = glob.indexOf(u']', i + 2);
            if (close < 0) {
                throw GlobFormatError(QStringLiteral("Unclosed character class in glob: ") + globText);
            }
            QString body = glob.mid(i + 1, close - i - 1);
            out += u'[';
            if (body.startsWith(u'!') || body.startsWith(u'^')) {
                out += u'^';
                body.remove(0, 1);
            }
            for (QChar b : body) {
                if (b == u'\\' || b == u'[' || b == u']') {
                    out += u'\\';
                }
                out += b;
            }
            out += u']';
            i = close;
        } else if (c == u'{') {
            ++braces;
            out += QStringLiteral("(?:");
        } else if (c == u'}' && braces > 0) {
            --braces;
            out += u')';
        } else if (c == u',' && braces > 0) {
            out += u'|';
        } else {
            out += QRegularExpression::escape(QString(c));
        }
    }
    if (braces > 0) {
        throw GlobFormatError(QStringLiteral("Unclosed alternatives in glob: ") + globText);
    }
    return QRegularExpression::anchoredPattern(out);
}

GlobPattern::GlobPattern(const QString& pattern, bool starCrossesSlash)
    : pattern_(QString(pattern).replace(u'\\', u'/')),
      regex_(toRegularExpression(pattern, starCrossesSlash), QRegularExpression::DotMatchesEverythingOption) {
    if (!regex_.isValid()) {
        throw GlobFormatError(
            QStringLiteral("Invalid glob pattern %1: %2").arg(pattern, regex_.errorString()));
    }
    regex_.optimize();
}

bool GlobPattern::matches(const QString& relativePath) const {
    return regex_.match(relativePath).hasMatch();
}

}  // namespace qd::tessary
