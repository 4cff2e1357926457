#include "tessary/core/tool/tools/html_to_markdown.h"
#include "tessary/core/tool/tools/web_fetch_tool.h"
#include "tessary/core/tool/tools/web_search_tool.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/standin/standin_web_search.h"

#include <QHostAddress>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using test::RestGateway;
using test::RestReply;
using test::runTask;

TEST(HtmlToMarkdown, Cases) {
    const struct {
        const char* name;
        QString html;
        QString markdown;
    } cases[] = {
        {"heading and paragraph", "<h1>Title</h1><p>Fish &amp; chips</p>", "# Title\n\nFish & chips"},
        {"double entity", "&amp;lt;b&amp;gt;", "<b>"},
        {"link", "<a class=\"x\" href=\"https://e.org/a\">the link</a>", "[the link](https://e.org/a)"},
        {"image src before alt", "<img src=\"a.png\" alt=\"A\"/>", "![A](a.png)"},
        {"image alt before src", "x<img alt=\"A\" src=\"a.png\">y", "xy"},
        {"body is not bold", "<body>kept<p>para</p> and <b>bold</b></body>", "keptpara\n\n and **bold**"},
        {"blockquote is not bold", "<blockquote>quote</blockquote><b>b</b>", "quote**b**"},
        {"img and input are not italic", "<img src=\"i.png\"><input value=\"v\">text <i>it</i>", "text *it*"},
        {"pre is not a paragraph", "<pre>code</pre><p>p</p>", "codep"},
        {"scripts and styles", "<script>var a = '<b>';</script><style>b{}</style>ok", "ok"},
        {"lists and breaks", "<ul><li>a</li><li>b</li></ul>x<br/>y", "- a- b \nx\ny"},
        {"blank runs", "a\n\n\n\n\nb", "a\n\nb"},
        {"unclosed bold", "<b>one <b>two", "one two"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(htmlToMarkdown(c.html), c.markdown) << c.name;
    }
}

TEST(WebFetchTool, InternalAddressesAreRecognised) {
    for (const char* address : {"127.0.0.1", "169.254.169.254", "10.1.2.3", "172.20.0.1", "192.168.1.1", "224.0.0.1",
                                "0.0.0.0", "::1", "fe80::1", "fd00::1", "::ffff:127.0.0.1", "100.64.0.1"}) {
        EXPECT_TRUE(WebFetchTool::isInternalAddress(QHostAddress(QString::fromLatin1(address)))) << address;
    }
    for (const char* address : {"93.184.216.34", "2606:4700::1111", "8.8.8.8"}) {
        EXPECT_FALSE(WebFetchTool::isInternalAddress(QHostAddress(QString::fromLatin1(address)))) << address;
    }
}

class WebFetch : public ::testing::Test {
protected:
    WebFetch() { gateway.setBasePath(QString()); }
    ToolExecutionResult fetch(const QString& path, std::optional<int> timeout = std::nullopt,
                              QStringList allowed = {QStringLiteral("127.0.0.1")}) {
        WebFetchSettings settings;
        settings.allowedHosts = allowed;
        WebFetchTool tool(settings);
        Json params{{"url", (gateway.origin() + path).toStdString()}};
        if (timeout) {
            params["timeout"] = *timeout;
        }
        return runTask(tool.execute(params, ToolContext{}), 20000);
    }
    RestGateway gateway;
};

TEST_F(WebFetch, PageBecomesMarkdownUnderAHeader) {
    gateway.on("GET", "/page", RestReply::raw(200, "<h1>Hi</h1><p>a &amp;lt; b</p>", "text/html; charset=utf-8"));
    const ToolExecutionResult result = fetch("/page");
    const QString url = gateway.origin() + "/page";
    EXPECT_EQ(result.title, "Fetched: " + url);
    EXPECT_EQ(result.output, "# Fetched: " + url +
                                 "\n\nStatus: 200 OK\nContent-Type: [text/html; charset=utf-8]\nLength: 11 "
                                 "characters\n\n---\n\n# Hi\n\na < b");
    EXPECT_EQ(result.metadata.extra.dump(),
              R"({"url":")" + url.toStdString() + R"(","status_code":200,"content_length":11})");
    EXPECT_TRUE(gateway.requests().first().header("user-agent").startsWith("Mozilla/5.0 (compatible; Tessary/1.0; +"));
}

TEST_F(WebFetch, LoopbackIsRefusedUnlessTheDeploymentAllowsIt) {
    gateway.on("GET", "/page", RestReply::raw(200, "<p>secret</p>", "text/html"));
    const ToolExecutionResult refused = fetch("/page", std::nullopt, {});
    EXPECT_EQ(refused.title, "WebFetch Failed");
    EXPECT_TRUE(refused.output.startsWith("Failed to fetch URL: Refused to fetch an internal network address"))
        << refused.output.toStdString();
    EXPECT_EQ(gateway.requests().size(), 0);
    EXPECT_FALSE(refused.isError());
}

TEST_F(WebFetch, RedirectsAreCheckedAtEveryHop) {
    const QString port = QString::number(gateway.port());
    gateway.on("GET", "/to-localhost",
               RestReply::raw(302, "").withHeader("Location", ("http://localhost:" + port + "/page").toUtf8()));
    gateway.on("GET", "/to-metadata",
               RestReply::raw(301, "").withHeader("Location", "http://169.254.169.254/latest/meta-data/"));
    gateway.on("GET", "/hop", RestReply::raw(302, "").withHeader("Location", "/page"));
    gateway.on("GET", "/loop", RestReply::raw(302, "").withHeader("Location", "/loop"));
    gateway.on("GET", "/page", RestReply::raw(200, "<p>reached</p>", "text/html"));
    for (const char* path : {"/to-localhost", "/to-metadata"}) {
        const ToolExecutionResult result = fetch(path);
        EXPECT_TRUE(result.output.startsWith("Failed to fetch URL: Refused")) << path << result.output.toStdString();
    }
    EXPECT_EQ(gateway.requestCount("/page"), 0);
    EXPECT_TRUE(fetch("/hop").output.endsWith("reached"));
    EXPECT_EQ(fetch("/loop").output, "Failed to fetch URL: Too many redirects (more than 5)");
    EXPECT_EQ(gateway.requestCount("/loop"), 6) << "the first request and five redirects";
}

TEST_F(WebFetch, FailuresBecomeResults) {
    gateway.on("GET", "/missing", RestReply::raw(404, "<p>gone</p>", "text/html"));
    gateway.on("GET", "/slow", RestReply::raw(200, "late").delayed(3000));
    gateway.on("GET", "/huge", RestReply::raw(200, QByteArray(5 * 1024 * 1024 + 1, 'a'), "text/html"));
    gateway.on("GET", "/huge-stream",
               RestReply::streamed(200, RestReply::cut(QByteArray(5 * 1024 * 1024 + 10, 'a'), {1 << 20}), 0,
                                   "text/html"));

    const ToolExecutionResult missing = fetch("/missing");
    EXPECT_EQ(missing.output, "HTTP 404: Not Found\n<p>gone</p>");
    EXPECT_EQ(missing.metadata.extra["error_type"], "null");

    const ToolExecutionResult slow = fetch("/slow", 1);
    EXPECT_EQ(slow.output,
              "Request timeout: Failed to fetch URL within the time limit. The server may be slow or unreachable.");
    for (const char* path : {"/huge", "/huge-stream"}) {
        const ToolExecutionResult huge = fetch(path);
        EXPECT_EQ(huge.output, "Failed to fetch URL: The reply is larger than the limit of 5242880 bytes") << path;
    }
    const ToolExecutionResult badTimeout = runTask(
        WebFetchTool().execute(Json{{"url", "http://127.0.0.1:1/"}, {"timeout", 2.5}}, ToolContext{}));
    EXPECT_TRUE(badTimeout.output.startsWith("Failed to fetch URL: ")) << badTimeout.output.toStdString();
    EXPECT_TRUE(badTimeout.metadata.extra.contains("error"));
}

class WebSearch : public ::testing::Test {
protected:
    ToolExecutionResult search(const Json& params, std::optional<QString> key = QStringLiteral("sk-test")) {
        BochaWebSearchClient::Settings settings;
        settings.baseUrl = peer.baseUrl();
        settings.keyLookup = [key](QString provider) -> QCoro::Task<std::optional<QString>> {
            EXPECT_EQ(provider, "bocha");
            co_return key;
        };
        WebSearchTool tool(settings);
        return runTask(tool.execute(params, ToolContext{}), 20000);
    }
    test::StandInWebSearch peer{QStringLiteral("sk-test")};
};

TEST_F(WebSearch, RowsBecomeANumberedList) {
    const ToolExecutionResult result = search(Json{{"query", "sleep"}, {"num_results", 2.9}, {"freshness", "oneWeek"}});
    EXPECT_EQ(result.title, "Search Results: \"sleep\"");
    EXPECT_EQ(result.output,
              "# Search Results: \"sleep\"\n\nFound 2 results:\n\n1. **Sleep study**\n   Example · 发布时间：2025-01-02 · "
              "Results of the study\n   https://example.org/sleep\n\n2. **Second**\n   -\n   https://example.org/two");
    EXPECT_EQ(result.metadata.extra.dump(), R"({"query":"sleep","result_count":2,"provider":"bocha"})");
    const test::HttpRequest sent = peer.gateway().requests().first();
    EXPECT_EQ(sent.header("authorization"), "Bearer sk-test");
    EXPECT_EQ(sent.json().dump(), R"({"query":"sleep","summary":true,"freshness":"oneWeek","count":2})");
    EXPECT_FALSE(result.output.contains("sk-test"));
}

TEST_F(WebSearch, RepliesAndFailures) {
    const auto row = [](const char* url) { return Json{{"name", "n"}, {"url", url}}; };
    const struct {
        const char* name;
        RestReply reply;
        QString output;
    } cases[] = {
        {"data is the list", RestReply::json(200, Json{{"data", Json::array({row("https://a.org/x")})}}),
         "# Search Results: \"q\"\n\nFound 1 results:\n\n1. **n**\n   -\n   https://a.org/x"},
        {"items under webPages", RestReply::json(200, Json{{"webPages", {{"items", Json::array({row("https://b.org")})}}}}),
         "# Search Results: \"q\"\n\nFound 1 results:\n\n1. **n**\n   -\n   https://b.org"},
        {"unusable rows dropped",
         RestReply::json(200, Json{{"data", Json::array({row("http://plain.org"), row("https://"),
                                                          Json{{"name", 42}, {"title", "t"}, {"url", "https://c.org"}},
                                                          Json{{"name", ""}, {"url", "https://d.org"}}, "text"})}}),
         "# Search Results: \"q\"\n\nNo results found.\n"},
        {"401", RestReply::json(401, Json::object()),
         "Bocha rejected the configured credential (401/403). Check the \"bocha\" API key."},
        {"403", RestReply::json(403, Json::object()),
         "Bocha rejected the configured credential (401/403). Check the \"bocha\" API key."},
        {"404", RestReply::json(404, Json::object()), "Bocha search request failed: transport error"},
        {"429", RestReply::json(429, Json::object()), "Bocha rate limit or quota exceeded (429). Retry later."},
        {"500", RestReply::json(500, Json::object()),
         "Bocha search request failed: the service answered with HTTP status 500"},
        {"not JSON", RestReply::raw(200, "<html>"), "Bocha returned an unexpected response: response is not an object"},
        {"no list", RestReply::json(200, Json{{"data", {{"other", 1}}}}),
         "Bocha returned an unexpected response: no web result list"},
    };
    for (const auto& c : cases) {
        peer.answer(c.reply);
        const ToolExecutionResult result = search(Json{{"query", "q"}});
        EXPECT_EQ(result.output, c.output) << c.name;
        EXPECT_FALSE(result.isError()) << c.name;
    }
    peer.answer(RestReply::json(429, Json::object()));
    const ToolExecutionResult limited = search(Json{{"query", "q"}});
    EXPECT_EQ(limited.title, "WebSearch Failed");
    EXPECT_EQ(limited.metadata.extra["error_type"], "rateLimited");
}

TEST_F(WebSearch, KeysParametersAndAddresses) {
    qunsetenv("BOCHA_API_KEY");
    const ToolExecutionResult missing = search(Json{{"query", "q"}}, QStringLiteral("   "));
    EXPECT_EQ(missing.title, "WebSearch Not Configured");
    EXPECT_EQ(missing.metadata.extra.dump(), R"({"error":"api_key_not_configured"})");
    EXPECT_EQ(peer.gateway().requests().size(), 0);

    qputenv("BOCHA_API_KEY", " sk-test ");
    EXPECT_EQ(search(Json{{"query", "q"}, {"num_results", "abc"}}, std::nullopt).metadata.extra["result_count"], 2);
    EXPECT_EQ(peer.gateway().requests().last().json()["count"], 10);
    qunsetenv("BOCHA_API_KEY");

    // The key goes only to an https address (or a loopback one).
    BochaWebSearchClient::Settings insecure;
    insecure.baseUrl = QStringLiteral("http://search.example.org");
    EXPECT_THROW(runTask(BochaWebSearchClient(insecure).search("k", 5, "noLimit", "q", std::chrono::seconds(5))),
                 BochaSearchException);
    EXPECT_EQ(BochaSearchException(BochaSearchFailure::transport, QStringLiteral("x")).toString(),
              "BochaSearchException(BochaSearchFailure.transport: x)");

    WebSearchTool tool(BochaWebSearchClient::Settings{});
    EXPECT_FALSE(tool.validateParameters(Json{{"query", "q"}, {"num_results", 0}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"query", "q"}, {"num_results", 51}}));
    EXPECT_TRUE(tool.validateParameters(Json{{"query", "q"}, {"num_results", "abc"}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"query", "q"}, {"freshness", "oneday"}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"query", "  "}}));
}

}  // namespace
}  // namespace qd::tessary
