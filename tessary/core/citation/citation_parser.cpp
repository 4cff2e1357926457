#include "tessary/core/citation/citation_parser.h"

#include <QRegularExpression>
#include <QStringList>

namespace qd::tessary {

using framework::Json;

namespace {

const QString kHeading = QStringLiteral("## 数据来源");

const QRegularExpression& citationRegex() {
    static const QRegularExpression regex(
        QStringLiteral("^\\[\\^(\\d+)\\]:\\s+`([^`]+)`\\s*\\|\\s*(L\\d+(?:-\\d+)?)?\\s*\\|\\s*(.+)$"),
        QRegularExpression::MultilineOption);
    return regex;
}

const QRegularExpression& inlineCitationRegex() {
    static const QRegularExpression regex(QStringLiteral("\\[\\^(\\d+)\\]"));
    return regex;
}

const QRegularExpression& definitionLineRegex() {
    static const QRegularExpression regex(QStringLiteral("^\\s*\\[\\^\\d+\\]:"));
    return regex;
}

std::optional<qint64> number(QStringView digits) {
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

}  // namespace

std::optional<LineRange> LineRange::parse(const QString& text) {
    QString rest = text;
    const qsizetype marker = rest.indexOf(u'L');
    if (marker >= 0) {
        rest.remove(marker, 1);
    }
    const QStringList pieces = rest.split(u'-');
    const auto start = number(pieces.first());
    const auto end = pieces.size() > 1 ? number(pieces[1]) : start;
    if (!start || !end) {
        return std::nullopt;
    }
    return LineRange{*start, *end};
}

QString LineRange::displayText() const {
    return start == end ? QStringLiteral("第 %1 行").arg(start) : QStringLiteral("第 %1-%2 行").arg(start).arg(end);
}

QString LineRange::toString() const {
    return start == end ? QStringLiteral("L%1").arg(start) : QStringLiteral("L%1-%2").arg(start).arg(end);
}

Json LineRange::toJson() const {
    return Json{{"start", start}, {"end", end}};
}

QString CitationRef::fileName() const {
    return sourcePath.split(u'/').last();
}

Json CitationRef::toJson() const {
    return Json{{"index", index},
                {"sourcePath", sourcePath.toStdString()},
                {"lineRange", lineRange ? lineRange->toJson() : Json()},
                {"excerpt", excerpt.toStdString()}};
}

void CitationMap::insert(CitationRef citation) {
    for (CitationRef& existing : entries_) {
        if (existing.index == citation.index) {
            existing = std::move(citation);
            return;
        }
    }
    entries_.append(std::move(citation));
}

const CitationRef* CitationMap::get(qint64 index) const {
    for (const CitationRef& citation : entries_) {
        if (citation.index == index) {
            return &citation;
        }
    }
    return nullptr;
}

CitationParseResult CitationParser::parse(const QString& text) {
    CitationMap citations = extractCitations(text);
    QString processed = injectCitationLinks(stripCitationBlock(text), citations);
    return {std::move(processed), std::move(citations)};
}

CitationMap CitationParser::extractCitations(const QString& text) {
    CitationMap citations;
    const qsizetype at = text.indexOf(kHeading);
    if (at < 0) {
        return citations;
    }
    const QString block = text.mid(at);
    auto matches = citationRegex().globalMatch(block);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const auto index = number(match.capturedView(1));
        if (!index) {
            continue;  // a number past 64 bits names no citation
        }
        std::optional<LineRange> range;
        if (match.hasCaptured(3) && !match.capturedView(3).isEmpty()) {
            range = LineRange::parse(match.captured(3));
        }
        citations.insert({*index, match.captured(2), range, match.captured(4).trimmed()});
    }
    return citations;
}

QString CitationParser::stripCitationBlock(const QString& text) {
    QStringList kept;
    bool inBlock = false;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(kHeading)) {
            inBlock = true;
            continue;
        }
        if (inBlock) {
            if (isCitationDefinitionLine(line) || trimmed.isEmpty()) {
                continue;
            }
            inBlock = false;
        }
        kept.append(line);
    }
    return kept.join(u'\n');
}

bool CitationParser::isCitationDefinitionLine(const QString& line) {
    return definitionLineRegex().match(line).hasMatch();
}

QString CitationParser::injectCitationLinks(const QString& text, const CitationMap& citations) {
    if (citations.isEmpty()) {
        return text;
    }
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    auto matches = inlineCitationRegex().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const auto index = number(match.capturedView(1));
        if (!index || citations.get(*index) == nullptr) {
            continue;
        }
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += u'[' + toSuperscript(*index) + QStringLiteral("](cite:") + QString::number(*index) + u')';
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString CitationParser::toSuperscript(qint64 number) {
    static const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString out;
    for (const QChar c : QString::number(number)) {
        out += c.isDigit() ? QChar(digits[c.unicode() - u'0']) : c;
    }
    return out;
}

}  // namespace qd::tessary
