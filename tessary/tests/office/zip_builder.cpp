#include "tessary/tests/office/zip_builder.h"

#include <zip.h>

#include <stdexcept>

namespace qd::tessary::officetest {

QByteArray zipOf(const Parts& parts, bool stored) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        throw std::runtime_error("zip_open_from_source failed");
    }
    zip_source_keep(target);
    for (const auto& [name, bytes] : parts) {
        // libzip frees the copy once the archive is written.
        void* copy = malloc(size_t(std::max<qsizetype>(1, bytes.size())));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), 1);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            throw std::runtime_error("zip_file_add failed");
        }
        zip_set_file_compression(archive, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive) != 0) {
        throw std::runtime_error("zip_close failed");
    }
    zip_stat_t stat;
    zip_source_stat(target, &stat);
    QByteArray out(qsizetype(stat.size), Qt::Uninitialized);
    zip_source_open(target);
    zip_source_read(target, out.data(), stat.size);
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return out;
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
