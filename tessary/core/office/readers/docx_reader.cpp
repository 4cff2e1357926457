#include "tessary/core/office/readers/docx_reader.h"

#include "tessary/core/office/office_file_exception.h"

#include <QRegularExpression>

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
        const std::optional<QString> document = getFileContent(*archive, QStringLiteral("word/document.xml"));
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

QList<DocxParagraph> DocxReader::parseParagraphs(const QString& documentXml, const QHash<QString, int>& styles) {
    static const QRegularExpression paragraph(QStringLiteral(R"re(<w:p[^>]*>(.*?)</w:p>)re"), kDotAll);
    static const QRegularExpression styleRef(QStringLiteral(R"re(<w:pStyle w:val="([^"]+)")re"));
    QList<DocxParagraph> paragraphs;
    for (const QRegularExpressionMatch& match : paragraph.globalMatch(documentXml)) {
        const QStringView body = match.capturedView(1);
        DocxParagraph entry;
        entry.text = extractTextRuns(body);
        if (entry.text.trimmed().isEmpty()) {
            continue;
        }
        const QRegularExpressionMatch styleMatch = styleRef.match(body);
        if (styleMatch.hasMatch()) {
            const QString styleId = styleMatch.captured(1);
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

QString DocxReader::extractTextRuns(QStringView paragraphXml) {
    static const QRegularExpression run(QStringLiteral(R"re(<w:t[^>]*>([^<]*)</w:t>)re"));
    QString text;
    for (const QRegularExpressionMatch& match : run.globalMatch(paragraphXml)) {
        text += decodeXmlEntities(match.captured(1));
    }
    return text;
}

}  // namespace qd::tessary
