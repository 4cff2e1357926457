#pragma once

#include "tessary/core/office/office_content.h"
#include "tessary/core/office/office_reader.h"

#include <QHash>

namespace qd::tessary {

// Word documents: the non-empty paragraphs with their heading levels, and the title.
class DocxReader final : public OfficeReader {
public:
    DocxContent readFile(const QString& path) const;
    // Failures other than OfficeFileException become "Failed to read DOCX file".
    DocxContent readBytes(QByteArray bytes, const QString& path) const;

    static QHash<QString, int> parseStyles(const std::optional<QString>& stylesXml);
    // Both read the part's UTF-8 bytes as they are.
    static QList<DocxParagraph> parseParagraphs(QByteArrayView documentXml, const QHash<QString, int>& styles);
    static QString extractTextRuns(QByteArrayView paragraphXml);
};

}  // namespace qd::tessary
