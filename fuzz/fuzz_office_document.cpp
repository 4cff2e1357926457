// An attached Office document: the first byte chooses the Word, workbook or presentation reader,
// the rest is the file. A failure must be an OfficeFileException; what is read renders as text.

#include "fuzz/fuzz_support.h"
#include "tessary/core/office/office_content.h"
#include "tessary/core/office/office_file_exception.h"
#include "tessary/core/office/office_file_handler.h"
#include "tessary/core/office/readers/docx_reader.h"
#include "tessary/core/office/readers/pptx_reader.h"
#include "tessary/core/office/readers/xlsx_reader.h"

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
    try {
        switch (data[0] % 3) {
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
