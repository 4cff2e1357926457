#pragma once

#include "tessary/core/office/office_content.h"
#include "tessary/core/office/office_reader.h"
#include "tessary/core/office/readers/xml_scan.h"

#include <QHash>

#include <algorithm>

namespace qd::tessary {

// Word documents: the non-empty paragraphs with their heading levels, and the title.
class DocxReader final : public OfficeReader {
public:
    // The document part is inflated and scanned in pieces of this many bytes (paragraphs that
    // cross a piece's end wait for the next one); tests set it small to cut tags at piece edges.
    static constexpr qsizetype kDefaultPieceSize = 64 * 1024;
    void setPieceSize(qsizetype bytes) { pieceSize_ = std::max<qsizetype>(1, bytes); }

    DocxContent readFile(const QString& path) const;
    // Failures other than OfficeFileException become "Failed to read DOCX file".
    DocxContent readBytes(QByteArray bytes, const QString& path) const;

    static QHash<QString, int> parseStyles(const std::optional<QString>& stylesXml);
    // Both read the part's UTF-8 bytes as they are; `pieceSize` > 0 hands the part over in pieces
    // of that size, as a read does.
    static QList<DocxParagraph> parseParagraphs(QByteArrayView documentXml, const QHash<QString, int>& styles,
                                                qsizetype pieceSize = 0);
    static QString extractTextRuns(QByteArrayView paragraphXml);

private:
    // The paragraphs of the document part as it comes in pieces.
    class ParagraphScan {
    public:
        ParagraphScan(const QHash<QString, int>& styles, QList<DocxParagraph>& paragraphs)
            : styles_(styles), paragraphs_(paragraphs) {}
        void feed(QByteArrayView piece);
        // Takes what the pieces left open as the whole text would.
        void finish();

    private:
        // Adds the paragraphs found whole in `xml`; where the part to keep starts (all of it
        // is taken when `last`).
        qsizetype scan(QByteArrayView xml, bool last);
        void add(QByteArrayView body);

        const QHash<QString, int>& styles_;
        QList<DocxParagraph>& paragraphs_;
        QByteArray pending_;
        // How far the search for the kept paragraph got.
        xmlscan::ElementSearch search_;
    };

    qsizetype pieceSize_ = kDefaultPieceSize;
};

}  // namespace qd::tessary
