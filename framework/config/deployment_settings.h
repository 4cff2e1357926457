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
//   [site]     productUrl
//   [merchant] default
// Environment: QD_REST_URL, QD_UPLOAD_URL, QD_SOCKET_URL, QD_PRODUCT_SITE_URL, QD_DEFAULT_MERCHANT.
struct DeploymentSettings {
    // Production REST gateway, upload service and websocket service of the external network.
    QString restUrl = QStringLiteral("https://gateway.quillondesk.invalid/api/v1");
    QString uploadUrl = QStringLiteral("https://upload.quillondesk.invalid/api/v1");
    QString socketUrl = QStringLiteral("wss://socket.quillondesk.invalid/websocket");
    // The product web site that serves the agreement pages.
    QString productSiteUrl = QStringLiteral("https://www.quillondesk.invalid");
    // Code of the first customer row of the merchant table.
    QString defaultMerchant;

    // A value that is not an absolute address with a host and the expected scheme (http/https;
    // ws/wss for the socket) is ignored with a warning. Trailing slashes are dropped.
    static DeploymentSettings load(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QString& filePath = defaultFilePath());
    // QD_DEPLOYMENT_FILE, else "deployment.ini" in the configuration folder when it exists, else empty.
    static QString defaultFilePath();

    bool operator==(const DeploymentSettings&) const = default;
};

}  // namespace qd::framework
