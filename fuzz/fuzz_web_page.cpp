// Fetched web pages turned into Markdown for the model: any bytes, any tag soup, in bounded time.

#include "fuzz/fuzz_support.h"
#include "tessary/core/tool/tools/html_to_markdown.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) {
        return 0;
    }
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString markdown = qd::tessary::htmlToMarkdown(html);
    if (markdown != markdown.trimmed()) {
        qd::fuzz::fail("the converted page is not trimmed");
    }
    if (markdown.contains(QStringLiteral("\n\n\n"))) {
        qd::fuzz::fail("a run of blank lines survived");
    }
    return 0;
}
