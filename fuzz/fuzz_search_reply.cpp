// Replies of the web-search service: any bytes decode into usable rows or a clear failure.

#include "framework/core/json_parse.h"
#include "fuzz/fuzz_support.h"
#include "tessary/core/tool/tools/bocha_web_search_client.h"
#include "tessary/core/tool/tools/web_search_tool.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qd::tessary;
    const qd::framework::Json body =
        qd::framework::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const QList<BochaWebResult> rows = BochaWebSearchClient::parseResults(body);
        QList<SearchResult> results;
        for (const BochaWebResult& row : rows) {
            if (row.title.isEmpty() || QUrl(row.url).scheme().toLower() != QStringLiteral("https")) {
                qd::fuzz::fail("an unusable row was kept");
            }
            results.append({row.title, row.url, WebSearchTool::composeSnippet(row.publishedDate, row.siteName,
                                                                               row.summary)});
        }
        (void)WebSearchTool::formatSearchResults(QStringLiteral("q"), results);
    } catch (const BochaSearchException& error) {
        if (error.failure() != BochaSearchFailure::badResponse) {
            qd::fuzz::fail("a reply body failed with something other than badResponse");
        }
    }
    return 0;
}
