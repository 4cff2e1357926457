// An attached Office document: the first byte chooses the Word, workbook or presentation reader,
// the rest is the file. A failure must be an OfficeFileException; what is read renders as text.
// A fourth choice takes the rest as a Word document part, read whole and in pieces of the size the
// next byte gives: both reads must find the same paragraphs.

#include "fuzz/fuzz_support.h"
#include "tessary/core/office/office_content.h"
#include "tessary/core/office/office_file_exception.h"
#include "tessary/core/office/office_file_handler.h"
#include "tessary/core/office/readers/docx_reader.h"
#include "tessary/core/office/readers/pptx_reader.h"
#include "tessary/core/office/readers/xlsx_reader.h"

#include <cstdlib>

using namespace qd::tessary;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString path = QStringLiteral("fuzz.office");
    if (data[0] % 4 == 3) {
        if (size < 2) {
            return 0;
        }
        const QByteArrayView part(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
        const QHash<QString, int> styles{{QStringLiteral("Heading1"), 1}};
        const QList<DocxParagraph> whole = DocxReader::parseParagraphs(part, styles);
        const QList<DocxParagraph> pieces = DocxReader::parseParagraphs(part, styles, 1 + data[1]);
        if (whole.size() != pieces.size()) {
            std::abort();
        }
        for (qsizetype i = 0; i < whole.size(); ++i) {
            if (whole[i].text != pieces[i].text || whole[i].headingLevel != pieces[i].headingLevel) {
                std::abort();
            }
        }
        return 0;
    }
    try {
        switch (data[0] % 4) {
            case 0:
                (void)OfficeFileHandler::renderForAI(path, DocxReader().readBytes(bytes, path));
                break;
            case 1:
                (void)OfficeFileHandler::renderForAI(path, XlsxReader().readBytes(bytes, path));
                break;
            default:
                (void)OfficeFileHandler::renderForAI(path, PptxReader().readBytes(bytes, path));
                break;
        }
    } catch (const OfficeFileException& error) {
        (void)error.toString();
    }
    return 0;
}
