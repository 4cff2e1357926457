#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace qd::framework {

// Where this installation's backend lives: host names and the default merchant are deployment
// data, not part of the program. Values come from the environment, then from a settings file, then
// from the defaults below (reserved ".invalid" hosts, so that an unconfigured build sends nothing,
// least of all a session token, to a host it does not know).
//
// Settings file (INI, the file named by QD_DEPLOYMENT_FILE, else "deployment.ini" in the
// application's configuration folder):
//   [backend]  restUrl, uploadUrl, socketUrl
//   [site]     productUrl, imageHost, formerImageHosts (host names separated by ","), cardImageUrl
//   [merchant] default, test, tenant, rows (quoted: ";" starts an INI comment)
//   [intranet] restHost, restPort, socketHost, socketPort
//   [persona]  fullName
//   [developer] pages ("1" or "true")
//   [web]      searchUrl (the web-search service), fetchAllowedHosts (host names separated by ",")
// Environment: QD_REST_URL, QD_UPLOAD_URL, QD_SOCKET_URL, QD_PRODUCT_SITE_URL, QD_IMAGE_HOST,
// QD_FORMER_IMAGE_HOSTS, QD_CARD_IMAGE_URL, QD_DEFAULT_MERCHANT,
// QD_TEST_MERCHANT, QD_DEFAULT_TENANT, QD_MERCHANT_ROWS, QD_INTRANET_REST_HOST,
// QD_INTRANET_REST_PORT, QD_INTRANET_SOCKET_HOST, QD_INTRANET_SOCKET_PORT, QD_ASSISTANT_FULL_NAME,
// QD_DEVELOPER_PAGES, QD_WEB_SEARCH_URL, QD_WEBFETCH_ALLOWED_HOSTS.
struct DeploymentSettings {
    // Production REST gateway, upload service and websocket service of the external network.
    QString restUrl = QStringLiteral("https://gateway.quillondesk.invalid/api/v1");
    QString uploadUrl = QStringLiteral("https://upload.quillondesk.invalid/api/v1");
    QString socketUrl = QStringLiteral("wss://socket.quillondesk.invalid/websocket");
    // The product web site that serves the agreement pages.
    QString productSiteUrl = QStringLiteral("https://www.quillondesk.invalid");
    // The image host that serves avatars and pictures, and the hosts of the two older image
    // services whose addresses records may still name ("," separated); such pictures are fetched
    // from the current host.
    QString imageHost = QStringLiteral("img.quillondesk.invalid");
    QString formerImageHosts =
        QStringLiteral("legacy-images-a.quillondesk.invalid,legacy-images-b.quillondesk.invalid");

    // The picture of the text cards that the local flow engine builds, on the content server.
    QString cardImageUrl = QStringLiteral("https://img.quillondesk.invalid/chat/card.png");

    // formerImageHosts as a list, blanks dropped.
    QStringList formerImageHostList() const;
    // Code of the first customer row of the merchant table.
    QString defaultMerchant;
    // Code of the merchant behind the external network's trial account.
    QString testMerchant;
    // Tenant code shared by most merchants.
    QString defaultTenant;
    // The customer rows of the merchant table: "id,name,code[,tenant]" entries separated by ";".
    QString merchantRows;

    // The backend installed inside a hospital's network: plain HTTP for REST and upload on one
    // host, plain websocket on a second host.
    QString intranetRestHost = QStringLiteral("gateway.intranet.invalid");
    int intranetRestPort = 8881;
    QString intranetSocketHost = QStringLiteral("socket.intranet.invalid");
    int intranetSocketPort = 30001;

    // The assistant persona's full name, shown in the internal environments.
    QString assistantFullName = QStringLiteral("Pemmo");

    // The web-search service of the agent's search tool (its key goes only to an https address).
    QString webSearchUrl = QStringLiteral("https://websearch.quillondesk.invalid");
    // Hosts the agent's page fetcher may reach although they resolve to internal addresses
    // ("," separated); empty: public addresses only.
    QString webFetchAllowedHosts;

    // "1" or "true" adds the developer pages (the date picker demo at "/dev/pickers").
    QString developerPages;
    bool showsDeveloperPages() const;

    // A value that is not an absolute address with a host and the expected scheme (http/https;
    // ws/wss for the socket) is ignored with a warning. Trailing slashes are dropped. A host that is
    // not a bare host name and a port outside 1..65535 are ignored the same way.
    static DeploymentSettings load(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QString& filePath = defaultFilePath());
    // QD_DEPLOYMENT_FILE, else "deployment.ini" in the configuration folder when it exists, else empty.
    static QString defaultFilePath();

    bool operator==(const DeploymentSettings&) const = default;
};

}  // namespace qd::framework
