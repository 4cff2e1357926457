// Citation blocks of agent texts and written files: any text parses, and parsing the processed text
// again finds no block left to remove.

#include "fuzz/fuzz_support.h"
#include "tessary/core/citation/citation_parser.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) {
        return 0;
    }
    using namespace qd::tessary;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const CitationParseResult result = CitationParser::parse(text);
    for (const CitationRef& citation : result.citations.entries()) {
        (void)citation.toJson().dump();
        (void)citation.fileName();
        if (citation.lineRange) {
            (void)citation.lineRange->displayText();
        }
    }
    const QString stripped = CitationParser::stripCitationBlock(text);
    if (CitationParser::stripCitationBlock(stripped) != stripped) {
        qd::fuzz::fail("stripping the source block twice changed the text again");
    }
    return 0;
}
