#include "tessary/core/office/office_file_handler.h"

#include "tessary/core/office/office_content.h"
#include "tessary/core/office/office_file_exception.h"
#include "tessary/core/office/readers/docx_reader.h"
#include "tessary/core/office/readers/pptx_reader.h"
#include "tessary/core/office/readers/xlsx_reader.h"

#include <algorithm>

namespace qd::tessary {

namespace {

QString extensionOf(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? QString() : path.mid(dot);
}

[[noreturn]] void failTextTooLong() {
    throw OfficeFileException(QStringLiteral("Extracted text exceeds %1 characters, the limit")
                                  .arg(OfficeFileHandler::kMaxExtractedText));
}

// At least the size of the text a Word document or presentation renders to, so that the text is
// written into one buffer rather than copied each time it outgrows the last one (what is reserved
// and never written costs no memory). A workbook writes its own.
qint64 renderedSizeBound(const QString& path, const OfficeContent& content) {
    qint64 size = 128 + path.size();
    if (const auto* docx = dynamic_cast<const DocxContent*>(&content)) {
        if (docx->properties && docx->properties->title) {
            size += docx->properties->title->size() + 8;
        }
        for (const DocxParagraph& paragraph : docx->paragraphs) {
            size += paragraph.text.size() + 4 +
                    (paragraph.isHeading ? std::max(0, paragraph.headingLevel.value_or(0)) : 0);
        }
    } else if (const auto* pptx = dynamic_cast<const PptxContent*>(&content)) {
        for (const PptxSlide& slide : pptx->slides) {
            size += 64;
            for (const PptxTextShape& shape : slide.shapes) {
                size += shape.text.size() + 1;
            }
            if (slide.notes) {
                size += 2 * slide.notes->size();
            }
        }
    }
    return size;
}

class TextBudget {
public:
    explicit TextBudget(QString& text) : text_(text) {}
    TextBudget& operator<<(const QString& piece) {
        ensureRoom(piece.size());
        text_ += piece;
        return *this;
    }
    // Fails before a piece of `size` characters is even made when it cannot fit.
    void ensureRoom(qint64 size) const {
        if (size > OfficeFileHandler::kMaxExtractedText - text_.size()) {
            failTextTooLong();
        }
    }

private:
    QString& text_;
};

}  // namespace

OfficeFileType officeFileTypeFromExtension(QString extension) {
    extension = extension.toLower().remove(u'.');
    if (extension == u"docx") {
        return OfficeFileType::docx;
    }
    if (extension == u"xlsx") {
        return OfficeFileType::xlsx;
    }
    if (extension == u"pptx") {
        return OfficeFileType::pptx;
    }
    return OfficeFileType::unknown;
}

OfficeFileType officeFileTypeFromPath(const QString& path) {
    const QString extension = extensionOf(path);
    return extension.isEmpty() ? OfficeFileType::unknown : officeFileTypeFromExtension(extension);
}

QString officeFileTypeName(OfficeFileType type) {
    switch (type) {
        case OfficeFileType::docx:
            return QStringLiteral("docx");
        case OfficeFileType::xlsx:
            return QStringLiteral("xlsx");
        case OfficeFileType::pptx:
            return QStringLiteral("pptx");
        case OfficeFileType::unknown:
            break;
    }
    return QStringLiteral("unknown");
}

std::unique_ptr<OfficeContent> OfficeFileHandler::readFile(const QString& path) const {
    switch (officeFileTypeFromPath(path)) {
        case OfficeFileType::docx:
            return std::make_unique<DocxContent>(DocxReader().readFile(path));
        case OfficeFileType::xlsx:
            return std::make_unique<XlsxContent>(XlsxReader().readFile(path));
        case OfficeFileType::pptx:
            return std::make_unique<PptxContent>(PptxReader().readFile(path));
        case OfficeFileType::unknown:
            break;
    }
    throw UnsupportedOfficeFileTypeException(QStringLiteral("Unsupported Office file type: ") + extensionOf(path));
}

QString OfficeFileHandler::extractForAI(const QString& path) const {
    return renderForAI(path, *readFile(path));
}

QString OfficeFileHandler::renderForAI(const QString& path, const OfficeContent& content) {
    QString text;
    text.reserve(qsizetype(
        std::min<qint64>(renderedSizeBound(path, content), OfficeFileHandler::kMaxExtractedText + 1)));
    TextBudget out(text);
    const auto line = [&](const QString& piece) { out << piece << QStringLiteral("\n"); };
    line(QStringLiteral("# Office File Content"));
    line(QStringLiteral("File: ") + path);
    if (const auto* docx = dynamic_cast<const DocxContent*>(&content)) {
        line(QStringLiteral("Type: docx"));
        line(QString());
        if (docx->properties && docx->properties->title) {
            line(QStringLiteral("## ") + *docx->properties->title);
            line(QString());
        }
        for (const DocxParagraph& paragraph : docx->paragraphs) {
            if (paragraph.isHeading && paragraph.headingLevel) {
                // (a style may name any level: "Heading2000000000" must not make its marks first)
                out.ensureRoom(qint64(std::max(0, *paragraph.headingLevel)) + 1 + paragraph.text.size());
                line(QString(std::max(0, *paragraph.headingLevel), u'#') + u' ' + paragraph.text);
            } else {
                line(paragraph.text);
            }
            line(QString());
        }
    } else if (const auto* xlsx = dynamic_cast<const XlsxContent*>(&content)) {
        line(QStringLiteral("Type: xlsx"));
        line(QString());
        for (const XlsxSheet& sheet : xlsx->sheets) {
            line(QStringLiteral("## Sheet: ") + sheet.name);
            line(QString());
            line(QStringLiteral("```"));
            // Written in place, a large grid's text is not copied; cells may share one long text,
            // so a grid whose text cannot fit is refused before it is built (UTF-8 takes at most
            // three bytes a character).
            const qsizetype textBytes = sheet.rows.plainTextBytes();
            if (textBytes > 3 * (OfficeFileHandler::kMaxExtractedText - text.size())) {
                failTextTooLong();
            }
            sheet.rows.appendPlainText(text, textBytes);
            if (text.size() > OfficeFileHandler::kMaxExtractedText) {
                failTextTooLong();
            }
            line(QString());
            line(QStringLiteral("```"));
            if (sheet.cutNote) {
                line(*sheet.cutNote);
            }
            line(QString());
        }
    } else if (const auto* pptx = dynamic_cast<const PptxContent*>(&content)) {
        line(QStringLiteral("Type: pptx"));
        line(QString());
        for (qsizetype i = 0; i < pptx->slides.size(); ++i) {
            const PptxSlide& slide = pptx->slides[i];
            line(QStringLiteral("## Slide %1").arg(i + 1));
            line(QString());
            line(slide.toPlainText());
            if (slide.notes && !slide.notes->isEmpty()) {
                line(QString());
                line(QStringLiteral("> Speaker Notes: ") + *slide.notes);
            }
            line(QString());
        }
    }
    return text;
}

}  // namespace qd::tessary
