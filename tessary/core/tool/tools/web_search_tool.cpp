#include "tessary/core/tool/tools/web_search_tool.h"

#include "framework/core/uncaught_error.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/tool/tools/todo_write_tool.h"

#include <QStringList>

namespace qd::tessary {

using framework::Json;

namespace {

const Json* entry(const Json& p, const char* key) {
    if (!p.is_object()) {
        return nullptr;
    }
    const auto it = p.find(key);
    return it == p.end() ? nullptr : &*it;
}

ToolExecutionResult plainResult(QString output, QString title, Json extra) {
    ToolMetadata metadata;
    metadata.extra = std::move(extra);
    return ToolExecutionResult::success(std::move(output), std::move(title), std::move(metadata));
}

}  // namespace

WebSearchTool::WebSearchTool(BochaWebSearchClient::Settings settings) : settings_(std::move(settings)) {}

WebSearchTool::~WebSearchTool() = default;

BochaWebSearchClient& WebSearchTool::client() {
    if (!bocha_) {
        bocha_ = std::make_unique<BochaWebSearchClient>(settings_);
    }
    return *bocha_;
}

QString WebSearchTool::description() const {
    return QStringLiteral(
        "Search the web with Bocha Web Search. Use this when you need to find current information, look up "
        "documentation, or research topics online. Returns search results with titles, URLs, site names, publish "
        "dates, and summaries. Supports a freshness window (e.g. oneDay, oneWeek) for recent pages.");
}

Json WebSearchTool::inputSchema() const {
    Json freshness = params::property(
        "string", QStringLiteral("Time window for results (default: noLimit). Use oneDay/oneWeek for recent pages."));
    freshness["enum"] = Json::array({"noLimit", "oneDay", "oneWeek", "oneMonth", "oneYear"});
    return params::objectSchema(
        Json{{"query", params::property("string", QStringLiteral("The search query string"))},
             {"num_results",
              params::property("number", QStringLiteral("Number of results to return (default: 10, max: 50)"))},
             {"freshness", std::move(freshness)},
             {"timeout", params::property("number", QStringLiteral("Optional timeout in seconds (default: 30)"))}},
        Json::array({"query"}));
}

std::optional<qint64> WebSearchTool::intParam(const Json* value) {
    if (!value || !(value->is_number() || value->is_string())) {
        return std::nullopt;
    }
    return TodoWriteTool::parseInt(value);
}

bool WebSearchTool::validateParameters(const Json& p) const {
    if (!p.is_object() || !p.contains("query")) {
        return false;
    }
    const auto query = params::text(p, "query");
    if (!query || query->trimmed().isEmpty()) {
        return false;
    }
    if (const auto count = intParam(entry(p, "num_results")); count && (*count < 1 || *count > 50)) {
        return false;
    }
    if (const Json* freshness = entry(p, "freshness"); freshness && !freshness->is_null()) {
        return freshness->is_string() &&
               BochaWebSearchClient::freshnessValues().contains(framework::toQString(freshness->get<std::string>()));
    }
    return true;
}

QString WebSearchTool::composeSnippet(const std::optional<QString>& publishedDate,
                                      const std::optional<QString>& siteName, const QString& summary) {
    QStringList parts;
    if (siteName && !siteName->isEmpty()) {
        parts.append(*siteName);
    }
    if (publishedDate && !publishedDate->isEmpty()) {
        parts.append(QStringLiteral("发布时间：") + *publishedDate);
    }
    if (!summary.isEmpty()) {
        parts.append(summary);
    }
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(" · "));
}

QString WebSearchTool::formatSearchResults(const QString& query, const QList<SearchResult>& results) {
    const QString heading = QStringLiteral("# Search Results: \"") + query + u'"';
    if (results.isEmpty()) {
        return heading + QStringLiteral("\n\nNo results found.\n");
    }
    QString text = heading + QStringLiteral("\n\nFound %1 results:\n\n").arg(results.size());
    for (qsizetype i = 0; i < results.size(); ++i) {
        text += QStringLiteral("%1. **").arg(i + 1) + results[i].title + QStringLiteral("**\n   ") + results[i].snippet +
                QStringLiteral("\n   ") + results[i].url + QStringLiteral("\n\n");
    }
    return text.trimmed();
}

QCoro::Task<ToolExecutionResult> WebSearchTool::execute(Json p, ToolContext) {
    const QString query = p.is_object() && p.contains("query") ? params::textForm(p["query"]) : QString();
    qCInfo(lcTessary).noquote() << "🔍 Executing WebSearch: " + query;
    std::optional<BochaSearchException> searchFailure;
    std::exception_ptr otherFailure;
    try {
        const std::optional<QString> key = co_await client().resolveApiKey();
        if (!key || key->isEmpty()) {
            qCWarning(lcTessary) << "⛔ WebSearch API key not configured";
            co_return plainResult(
                QStringLiteral("WebSearch is not configured. An API key is required to use this tool. Provision the "
                               "\"bocha\" credential in the host app or set the BOCHA_API_KEY environment variable."),
                QStringLiteral("WebSearch Not Configured"), Json{{"error", "api_key_not_configured"}});
        }
        const int count = int(intParam(entry(p, "num_results")).value_or(10));
        const qint64 timeout = intParam(entry(p, "timeout")).value_or(30);
        const Json* freshnessValue = entry(p, "freshness");
        const QString freshness = freshnessValue && freshnessValue->is_string()
                                      ? framework::toQString(freshnessValue->get<std::string>())
                                      : QStringLiteral("noLimit");
        const QList<BochaWebResult> rows =
            co_await client().search(*key, count, freshness, query, std::chrono::seconds(timeout));
        QList<SearchResult> results;
        for (const BochaWebResult& row : rows) {
            results.append({row.title, row.url, composeSnippet(row.publishedDate, row.siteName, row.summary)});
        }
        qCInfo(lcTessary).noquote()
            << QStringLiteral("✅ WebSearch successful: \"%1\" (%2 results)").arg(query).arg(results.size());
        co_return plainResult(formatSearchResults(query, results), QStringLiteral("Search Results: \"") + query + u'"',
                              Json{{"query", query.toStdString()},
                                   {"result_count", results.size()},
                                   {"provider", "bocha"}});
    } catch (const BochaSearchException& error) {
        searchFailure = error;
    } catch (...) {
        otherFailure = std::current_exception();
    }
    if (searchFailure) {
        qCWarning(lcTessary).noquote() << "❌ WebSearch failed: " + searchFailure->message();
        co_return plainResult(searchFailure->message(), QStringLiteral("WebSearch Failed"),
                              Json{{"error", searchFailure->message().toStdString()},
                                   {"error_type", searchFailure->failureName().toStdString()},
                                   {"provider", "bocha"}});
    }
    const QString error = framework::describeError(otherFailure);
    qCWarning(lcTessary).noquote() << "❌ WebSearch failed " + error;
    co_return plainResult(QStringLiteral("Search failed: ") + error, QStringLiteral("WebSearch Failed"),
                          Json{{"error", error.toStdString()}});
}

}  // namespace qd::tessary
