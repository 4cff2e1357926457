#include "tessary/core/office/readers/docx_reader.h"

#include "tessary/core/office/office_file_exception.h"
#include "tessary/core/office/readers/xml_scan.h"

#include <QRegularExpression>

#include <algorithm>

namespace qd::tessary {

namespace {

constexpr auto kDotAll = QRegularExpression::DotMatchesEverythingOption;

}  // namespace

DocxContent DocxReader::readFile(const QString& path) const {
    return readBytes(readWholeFile(path), path);
}

DocxContent DocxReader::readBytes(QByteArray bytes, const QString& path) const {
    return guarded("Failed to read DOCX file", path, [&] {
        const std::unique_ptr<OfficeArchive> archive = extractArchive(std::move(bytes));
        const QHash<QString, int> styles =
            parseStyles(getFileContent(*archive, QStringLiteral("word/styles.xml")));
        DocxContent content;
        ParagraphScan scan(styles, content.paragraphs);
        const PieceRead read = readUtf8InPieces(*archive, QStringLiteral("word/document.xml"), pieceSize_,
                                                [&](QByteArrayView piece) {
                                                    scan.feed(piece);
                                                    return true;
                                                });
        if (read != PieceRead::done) {
            throw OfficeFileException(QStringLiteral("Invalid DOCX: missing word/document.xml"), path);
        }
        scan.finish();
        if (const std::optional<QString> core = getFileContent(*archive, QStringLiteral("docProps/core.xml"))) {
            DocxProperties properties;
            const QStringList titles = extractTagContent(*core, QStringLiteral("dc:title"));
            if (!titles.isEmpty()) {
                properties.title = titles.first();
            }
            content.properties = properties;
        }
        return content;
    });
}

QHash<QString, int> DocxReader::parseStyles(const std::optional<QString>& stylesXml) {
    QHash<QString, int> styles;
    if (!stylesXml) {
        return styles;
    }
    static const QRegularExpression style(QStringLiteral(R"re(<w:style[^>]*w:styleId="([^"]+)"[^>]*>(.*?)</w:style>)re"),
                                          kDotAll);
    static const QRegularExpression level(QStringLiteral(R"re(Heading\s*(\d+))re"));
    for (const QRegularExpressionMatch& match : style.globalMatch(*stylesXml)) {
        const QStringView body = match.capturedView(2);
        if (!body.contains(QLatin1String(R"re(<w:name w:val="Heading)re"))) {
            continue;
        }
        const QRegularExpressionMatch number = level.match(body);
        bool ok = false;
        const int value = number.hasMatch() ? number.capturedView(1).toInt(&ok) : 0;
        if (ok) {
            styles.insert(match.captured(1), value);
        }
    }
    return styles;
}

QList<DocxParagraph> DocxReader::parseParagraphs(QByteArrayView documentXml,
                                                 const QHash<QString, int>& styles, qsizetype pieceSize) {
    QList<DocxParagraph> paragraphs;
    ParagraphScan scan(styles, paragraphs);
    const qsizetype step = pieceSize > 0 ? pieceSize : std::max<qsizetype>(1, documentXml.size());
    for (qsizetype at = 0; at < documentXml.size(); at += step) {
        scan.feed(documentXml.sliced(at, std::min(step, documentXml.size() - at)));
    }
    scan.finish();
    return paragraphs;
}

void DocxReader::ParagraphScan::feed(QByteArrayView piece) {
    if (pending_.isEmpty()) {
        // Scanned where it lies; only what is left of it is kept.
        const qsizetype kept = scan(piece, false);
        pending_ = piece.sliced(kept).toByteArray();
        return;
    }
    pending_.append(piece);
    pending_.remove(0, scan(pending_, false));
}

void DocxReader::ParagraphScan::finish() {
    scan(pending_, true);
    pending_.clear();
}

qsizetype DocxReader::ParagraphScan::scan(QByteArrayView xml, bool last) {
    // Paragraphs are `<w:p[^>]*>(.*?)</w:p>`, each the first such match after the one before.
    // A paragraph not yet closed in `xml` is kept for the next piece, which searches on from
    // where this one stopped: a long paragraph (or a start tag that never ends) is not searched
    // again with every piece.
    constexpr std::string_view open = "<w:p";
    qsizetype position = 0;
    while (const std::optional<xmlscan::Element> element =
               xmlscan::nextElement(xml, open, "</w:p>", position, &search_)) {
        position = element->end;
        add(xml.sliced(element->bodyStart, element->bodyEnd - element->bodyStart));
    }
    if (last) {
        return xml.size();
    }
    // From the open paragraph on; else the start of a tag cut at the end.
    return search_.start >= 0 ? search_.start : std::max(position, xml.size() - qsizetype(open.size() - 1));
}

void DocxReader::ParagraphScan::add(QByteArrayView body) {
    // The style is the first `<w:pStyle w:val="([^"]+)"`.
    DocxParagraph entry;
    entry.text = extractTextRuns(body);
    if (std::all_of(entry.text.cbegin(), entry.text.cend(), [](QChar c) { return c.isSpace(); })) {
        return;
    }
    if (const auto styleValue = xmlscan::firstQuotedValue(body, R"(<w:pStyle w:val=")", false)) {
        const QString styleId = QString::fromUtf8(*styleValue);
        if (const auto it = styles_.constFind(styleId); it != styles_.constEnd()) {
            entry.isHeading = true;
            entry.headingLevel = *it;
        }
        if (styleId.startsWith(QLatin1String("Heading"))) {
            QString rest = styleId;
            rest.remove(QLatin1String("Heading"));
            bool ok = false;
            const int value = rest.toInt(&ok);
            if (ok) {
                entry.isHeading = true;
                entry.headingLevel = value;
            }
        }
    }
    paragraphs_.append(std::move(entry));
}

QString DocxReader::extractTextRuns(QByteArrayView paragraphXml) {
    // Runs are `<w:t[^>]*>([^<]*)</w:t>`, each decoded on its own and joined. Most paragraphs
    // hold one run without a reference: its bytes become the text where they lie, with no
    // joined copy in between.
    std::optional<QByteArrayView> single;
    QByteArray joined;
    bool several = false;
    xmlscan::forEachTextElement(paragraphXml, "<w:t", "</w:t>", [&](QByteArrayView run) {
        if (!several && !single && !run.contains('&')) {
            single = run;
            return true;
        }
        if (!several) {
            several = true;
            if (single) {
                joined.append(*single);
            }
        }
        xmlscan::appendDecoded(joined, run);
        return true;
    });
    if (several) {
        return QString::fromUtf8(joined);
    }
    return single ? QString::fromUtf8(*single) : QString();
}

}  // namespace qd::tessary
