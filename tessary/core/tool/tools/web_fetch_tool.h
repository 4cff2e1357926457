#pragma once

#include "tessary/core/tool/tool_definition.h"

#include <QStringList>

#include <memory>

class QHostAddress;
class QNetworkAccessManager;
class QUrl;

namespace qd::tessary {

struct WebFetchSettings {
    // Hosts fetched even when they resolve to a loopback, link-local, private or multicast address
    // (a deployment setting; tests name 127.0.0.1).
    QStringList allowedHosts;
    // The project's public home page, named in the User-Agent.
    QString homePage = QStringLiteral("https://www.quillondesk.invalid");
    qint64 maxBodyBytes = 5 * 1024 * 1024;
    int maxRedirects = 5;
};

// "webfetch": one GET of an http(s) page, its HTML turned into rough Markdown under a short header.
// Only public addresses are fetched (checked after name resolution and at every redirect, which
// it follows itself); bodies are capped. Every failure becomes an ordinary result.
class WebFetchTool : public ToolDefinition {
public:
    explicit WebFetchTool(WebFetchSettings settings = {});
    ~WebFetchTool() override;

    QString id() const override { return QStringLiteral("webfetch"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;

    // Loopback, link-local, private, unique-local, multicast, unspecified and broadcast addresses.
    static bool isInternalAddress(const QHostAddress& address);

private:
    // Raises WebExchangeError(refused) for a scheme or target that may not be fetched.
    QCoro::Task<> checkTarget(QUrl url) const;

    WebFetchSettings settings_;
    std::unique_ptr<QNetworkAccessManager> network_;
};

}  // namespace qd::tessary
