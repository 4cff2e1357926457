#pragma once

#include "tessary/core/office/office_content.h"
#include "tessary/core/office/office_reader.h"

namespace qd::tessary {

// Presentations: the slides in slide-number order with their text shapes and speaker notes.
class PptxReader final : public OfficeReader {
public:
    PptxContent readFile(const QString& path) const;
    // Failures other than OfficeFileException become "Failed to read PPTX file".
    PptxContent readBytes(QByteArray bytes, const QString& path) const;

    // The number in "slide<n>.xml", 0 without one.
    static int extractSlideNumber(const QString& partName);
    static QList<PptxTextShape> parseTextShapes(const QString& slideXml);
    static QString extractNotes(const QString& notesXml);
};

}  // namespace qd::tessary
