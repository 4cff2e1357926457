#include "tessary/tests/office/zip_builder.h"

#include "testing/zip_writer.h"

namespace qd::tessary::officetest {

QByteArray zipOf(const Parts& parts, bool stored) {
    QList<qd::test::ZipEntry> entries;
    for (const auto& [name, bytes] : parts) {
        entries.append(qd::test::ZipEntry::file(name, bytes));
    }
    return qd::test::zipArchive(entries, stored);
}

QByteArray docxOf(const QByteArray& documentXml, const QByteArray& stylesXml, const QByteArray& coreXml) {
    Parts parts{{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                {QStringLiteral("word/document.xml"),
                 "<?xml version=\"1.0\"?><w:document><w:body>" + documentXml + "</w:body></w:document>"}};
    if (!stylesXml.isEmpty()) {
        parts.append({QStringLiteral("word/styles.xml"), "<w:styles>" + stylesXml + "</w:styles>"});
    }
    if (!coreXml.isEmpty()) {
        parts.append({QStringLiteral("docProps/core.xml"), coreXml});
    }
    return zipOf(parts);
}

QByteArray xlsxOf(const QByteArray& workbookXml, const Parts& sheets, const QByteArray& sharedStringsXml) {
    Parts parts{{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                {QStringLiteral("xl/workbook.xml"), workbookXml}};
    if (!sharedStringsXml.isEmpty()) {
        parts.append({QStringLiteral("xl/sharedStrings.xml"), sharedStringsXml});
    }
    parts.append(sheets);
    return zipOf(parts);
}

QByteArray pptxOf(const Parts& slidesAndNotes) {
    Parts parts{{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                {QStringLiteral("ppt/presentation.xml"), QByteArray("<p:presentation/>")},
                {QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), QByteArray("<p:sldLayout/>")},
                {QStringLiteral("ppt/slides/_rels/slide1.xml.rels"), QByteArray("<Relationships/>")}};
    parts.append(slidesAndNotes);
    return zipOf(parts);
}

QByteArray wordParagraph(const QString& text, const QString& style) {
    QByteArray xml = "<w:p w:rsidR=\"00A1\">";
    if (!style.isEmpty()) {
        xml += "<w:pPr><w:pStyle w:val=\"" + style.toUtf8() + "\"/></w:pPr>";
    }
    xml += "<w:r><w:t xml:space=\"preserve\">" + text.toUtf8() + "</w:t></w:r></w:p>";
    return xml;
}

QByteArray workbookWithSheets(const QStringList& names) {
    QByteArray xml = "<workbook><sheets>";
    for (qsizetype i = 0; i < names.size(); ++i) {
        xml += "<sheet name=\"" + names[i].toUtf8() + "\" sheetId=\"" + QByteArray::number(i + 1) +
               "\" r:id=\"rId" + QByteArray::number(i + 1) + "\"/>";
    }
    return xml + "</sheets></workbook>";
}

}  // namespace qd::tessary::officetest
