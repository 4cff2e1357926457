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
        const std::optional<QByteArray> document = getFileUtf8(*archive, QStringLiteral("word/document.xml"));
        if (!document) {
            throw OfficeFileException(QStringLiteral("Invalid DOCX: missing word/document.xml"), path);
        }
        DocxContent content;
        content.paragraphs =
            parseParagraphs(*document, parseStyles(getFileContent(*archive, QStringLiteral("word/styles.xml"))));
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

QList<DocxParagraph> DocxReader::parseParagraphs(QByteArrayView documentXml, const QHash<QString, int>& styles) {
    // Paragraphs are `<w:p[^>]*>(.*?)</w:p>`, their style the first `<w:pStyle w:val="([^"]+)"`.
    QList<DocxParagraph> paragraphs;
    qsizetype position = 0;
    while (const std::optional<xmlscan::Element> element =
               xmlscan::nextElement(documentXml, "<w:p", "</w:p>", position)) {
        position = element->end;
        const QByteArrayView body = documentXml.sliced(element->bodyStart, element->bodyEnd - element->bodyStart);
        DocxParagraph entry;
        entry.text = extractTextRuns(body);
        if (std::all_of(entry.text.cbegin(), entry.text.cend(), [](QChar c) { return c.isSpace(); })) {
            continue;
        }
        if (const auto styleValue = xmlscan::firstQuotedValue(body, R"(<w:pStyle w:val=")", false)) {
            const QString styleId = QString::fromUtf8(*styleValue);
            if (const auto it = styles.constFind(styleId); it != styles.constEnd()) {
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
        paragraphs.append(std::move(entry));
    }
    return paragraphs;
}

QString DocxReader::extractTextRuns(QByteArrayView paragraphXml) {
    // Runs are `<w:t[^>]*>([^<]*)</w:t>`, each decoded on its own and joined.
    QByteArray text;
    xmlscan::forEachTextElement(paragraphXml, "<w:t", "</w:t>", [&](QByteArrayView run) {
        xmlscan::appendDecoded(text, run);
        return true;
    });
    return QString::fromUtf8(text);
}

}  // namespace qd::tessary
