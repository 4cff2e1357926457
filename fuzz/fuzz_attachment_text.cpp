// The text of an attached file as the model gets it: the first byte chooses PDF text extraction
// or RTF stripping, and the text then goes through the summary and excerpt. Nothing may throw.

#include "fuzz/fuzz_support.h"
#include "tessary/stores/attachment_preparer.h"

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
    std::optional<QString> text;
    if (data[0] & 1) {
        text = AttachmentPreparer::readPdfText(bytes);
    } else {
        text = AttachmentPreparer::stripRtfControls(QString::fromUtf8(bytes));
    }
    if (text) {
        (void)AttachmentPreparer::buildAttachmentTextForProvider(QStringLiteral("f"), QStringLiteral("/f"),
                                                                 QStringLiteral("text/plain"), *text);
    }
    return 0;
}
