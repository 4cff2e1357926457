#pragma once

#include "tessary/core/tool/tool_definition.h"
#include "tessary/core/tool/tools/bocha_web_search_client.h"

#include <memory>

namespace qd::tessary {

struct SearchResult {
    QString title;
    QString url;
    QString snippet;
};

// "websearch": searches the web through the search client and lists the usable rows as numbered
// Markdown. Every failure, a missing key included, becomes an ordinary result saying what to do.
class WebSearchTool : public ToolDefinition {
public:
    explicit WebSearchTool(BochaWebSearchClient::Settings settings);
    ~WebSearchTool() override;

    QString id() const override { return QStringLiteral("websearch"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;

    static QString formatSearchResults(const QString& query, const QList<SearchResult>& results);
    static QString composeSnippet(const std::optional<QString>& publishedDate, const std::optional<QString>& siteName,
                                  const QString& summary);
    // An integer; a real cut toward zero; decimal text; else none.
    static std::optional<qint64> intParam(const framework::Json* value);

private:
    BochaWebSearchClient& client();

    BochaWebSearchClient::Settings settings_;
    std::unique_ptr<BochaWebSearchClient> bocha_;
};

}  // namespace qd::tessary
